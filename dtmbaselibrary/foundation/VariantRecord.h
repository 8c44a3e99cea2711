#pragma once

#include "platform/com/Automation.h"

// Loading an object record creates whatever class the stream names, so refuse them in a stream from outside.
enum class ObjectRecords { Load, Refuse };

// A VARIANT in a stream: its 16-bit type, then a number, an object or a text. Failures throw _com_error.
void WriteVariantRecord(IStream& stream, const VARIANT& value);
com::Variant ReadVariantRecord(IStream& stream, ObjectRecords objects);
