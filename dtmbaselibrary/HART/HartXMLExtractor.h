#pragma once

#include "dtmbaselibrary/foundation/Location.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"

#include <cstdint>

// Reads the values of a HART communication request. A required one that is missing throws MissingAttribute.
class CHartXMLExtractor {
public:
    void LoadXML(const std::wstring& request);

    bool Contains(const std::wstring& query) const;
    // Empty when an optional node is missing.
    xml::Node GetNode(const std::wstring& query, Presence presence) const;

    // Hexadecimal text as it stands; empty when there is none.
    std::wstring GetByteArray() const;
    std::wstring GetCommunicationReference() const;
    // Both throw _com_error for anything but a number from 0 to 255.
    std::uint8_t GetCommandNumber() const;
    std::uint8_t GetShortAddress() const;

private:
    xml::Node Select(const CLocation& location, const std::wstring& query) const;
    std::uint8_t GetByte(const std::wstring& query) const;

    xml::Document m_document;
};
