// The source of a target that has only headers or resources.
