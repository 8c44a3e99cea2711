/*
 * Loads a device list as a validated document and keeps a CDtmDevice for each Device element.
 * Parse replaces the former content, and GetXML writes out the document itself, not the vector.
 */
#include "dtmbaselibrary/communication/DtmDeviceList.h"

#include "dtmbaselibrary/foundation/BaseException.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"

void CDtmDeviceList::Parse(const std::wstring& text)
{
    // Cleared before loading, so that a text that fails doesn't leave the former devices behind.
    Clear();
    const CNamespaceManager namespaces{{L"devList", L"x-schema:DTMDeviceListSchema.xml"}};
    m_document = GetXMLLoader().LoadFromString(text, Validation::On, namespaces);
    // The path matches lists written with or without the devList namespace.
    for (const xml::Node& node :
         m_document.SelectAll(L"/FDT/DeviceList/Device|/devList:FDT/devList:DeviceList/devList:Device"))
        AddDtmDevice(CDtmDevice(node));
}

std::wstring CDtmDeviceList::GetXML() const
{
    if (!m_document)
        throw CBaseException("CDtmDeviceList::GetXML", ErrorCode::NotInitialized);
    return m_document.Xml();
}

void CDtmDeviceList::AddDtmDevice(CDtmDevice device)
{
    if (!device.GetNode())
        throw CBaseException("CDtmDeviceList::AddDtmDevice", ErrorCode::InvalidArgument);
    // The document is not touched, so a node from elsewhere doesn't show up in GetXML.
    m_devices.push_back(std::move(device));
}

void CDtmDeviceList::Clear()
{
    m_devices.clear();
    m_document = {};
}
