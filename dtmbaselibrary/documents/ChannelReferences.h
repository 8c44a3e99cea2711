#pragma once

#include "platform/idl/Fdt.h"
#include "platform/xml/Document.h"

// Replaces the list of channels in a parameter document. Those that its internal topology refers to are left out.
void WriteChannelReferences(const xml::Document& document, IChannelDictionaryLookup* channels);
