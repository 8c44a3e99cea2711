#pragma once

#include "platform/xml/Document.h"

// One Device element of a device list.
class CDtmDevice {
public:
    explicit CDtmDevice(xml::Node node) : m_node(std::move(node)) {}

    const xml::Node& GetNode() const { return m_node; }

private:
    xml::Node m_node;
};

// The document in which the frame has a channel assign addresses to its children.
class CDtmDeviceList {
public:
    // A text that is refused leaves the list without a document.
    void Parse(const std::wstring& text);
    // With whatever was changed in the devices' nodes.
    std::wstring GetXML() const;

    const std::vector<CDtmDevice>& GetDevices() const { return m_devices; }
    void AddDtmDevice(CDtmDevice device);
    void Clear();

private:
    xml::Document m_document;
    std::vector<CDtmDevice> m_devices;
};
