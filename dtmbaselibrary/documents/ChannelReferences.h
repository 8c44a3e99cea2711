#pragma once

#include "platform/idl/Fdt.h"
#include "platform/xml/Document.h"

// Lists the channels in a parameter document, except those that its internal topology refers to.
void AddChannelReferences(const xml::Document& document, IChannelDictionaryLookup* channels);
void RemoveChannelReferences(const xml::Document& document);
