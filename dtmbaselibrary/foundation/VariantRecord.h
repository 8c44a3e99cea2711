#pragma once

#include "platform/com/Automation.h"

// Loading an object record creates whatever class the stream names, so refuse them in a stream from outside.
enum class ObjectRecords { Load, Refuse };

// A VARIANT in a stream: its 16-bit type, then a number, an object or a text. Failures throw _com_error.
void WriteVariantRecord(IStream& stream, const VARIANT& value);
// A longer text could never be read again, so WriteVariantRecord refuses it.
bool FitsInRecord(std::wstring_view text);
com::Variant ReadVariantRecord(IStream& stream, ObjectRecords objects);
