#pragma once

#include "platform/xml/Document.h"

enum class Presence { Optional, Required };
enum class Insert { Itself, Copy };
enum class Position { Last, First };

// Reading and editing by query, with the framework's error codes. An empty query names the node itself.
class CXMLUtilities {
public:
    // Empty when an optional node is missing.
    static std::wstring GetNodeValue(const xml::Node& node, const std::wstring& query, Presence presence);
    static com::Variant GetNodeValueVariant(const xml::Node& node, const std::wstring& query, Presence presence);
    // The name may leave out the attribute's prefix.
    static std::wstring GetAttributeValue(const xml::Node& node, const std::wstring& query, const std::wstring& name,
                                          Presence presence);

    // Both do nothing when the query selects nothing.
    static void SetNodeValue(const xml::Node& node, const std::wstring& query, const std::wstring& value);
    static void SetAttributeValue(const xml::Node& node, const std::wstring& query, const std::wstring& name,
                                  const std::wstring& value);

    static void RemoveXMLAttribute(const xml::Node& element, const std::wstring& name);
    static void RemoveXMLElement(const xml::Node& node);
    static xml::Node ReplaceXMLElement(const xml::Node& oldNode, const xml::Node& newNode);

    // Copies the elements and attributes, under a new name if one is given. The copy is not yet in the tree.
    static xml::Node CloneNode(const xml::Node& source, const std::wstring& newName = {});

    // These return the child as it stands in the tree.
    static xml::Node InsertChildNode(const xml::Node& parent, const xml::Node& child, Insert insert = Insert::Itself,
                                     Position position = Position::Last);
    static xml::Node InsertChildNodeAt(const xml::Node& node, const std::wstring& query, const xml::Node& child,
                                       Insert insert = Insert::Itself, Position position = Position::Last);
    // Before the first child that is not named among the predecessors.
    static xml::Node InsertChildInOrder(const xml::Node& parent, const xml::Node& child,
                                        const std::vector<std::wstring_view>& predecessors);
};
