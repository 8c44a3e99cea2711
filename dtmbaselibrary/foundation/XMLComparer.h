#pragma once

#include "platform/xml/Node.h"

class CXMLComparer {
public:
    // True when both trees carry the same attributes on the same paths. Order, text and declarations don't count.
    static bool Compare(const xml::Node& a, const xml::Node& b);
};
