#pragma once

#include "platform/xml/Document.h"

#include <utility>

// Names and values, in the order in which they are written.
using Attributes = std::vector<std::pair<std::wstring_view, std::wstring>>;

void SetAttributes(const xml::Node& element, const Attributes& attributes);

// A new element of the neighbour's document, not yet in its tree.
xml::Node CreateElement(const xml::Node& neighbour, std::wstring_view name, std::wstring_view namespaceUri,
                        const Attributes& attributes = {});
// The same in the namespace of the FDT data types. The name includes the prefix.
xml::Node CreateFdtElement(const xml::Node& neighbour, std::wstring_view name, const Attributes& attributes = {});

// Returns the child as it stands in the tree.
xml::Node Prepend(const xml::Node& parent, const xml::Node& child);
// Removes the first match, if there is one.
void RemoveFirst(const xml::Node& node, std::wstring_view query);
