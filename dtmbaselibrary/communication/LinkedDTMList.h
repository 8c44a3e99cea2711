#pragma once

#include "dtmbaselibrary/communication/LinkedDTM.h"

#include <vector>

// The DTM's children, as the frame's topology had them at the last refresh. For the frame's thread only.
class CLinkedDTMList {
public:
    explicit CLinkedDTMList(BusInformationFactory createBusInformation)
        : m_createBusInformation(std::move(createBusInformation))
    {}

    void SetContainerServices(IContainerServices* container) { m_container = container; }

    // Leaves out a child that can't be read.
    void Refresh(const std::wstring& systemTag, const std::wstring& protocolId, const std::wstring& busCategory);
    void Clear() { m_entries.clear(); }

    long GetCount() const { return static_cast<long>(m_entries.size()); }
    // Shared, because a child that the entry calls may in turn clear the list.
    std::shared_ptr<CLinkedDTM> GetAt(long index) const;

private:
    BusInformationFactory m_createBusInformation;
    IContainerServices* m_container = nullptr;
    std::vector<std::shared_ptr<CLinkedDTM>> m_entries;
};
