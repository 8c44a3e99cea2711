/*
 * Rebuilds the list of child DTMs from the frame's topology and hands out entries by index.
 * Refresh needs the container services to be set, makes and reads one entry for each system tag,
 * and publishes the list at the end.
 */
#include "dtmbaselibrary/communication/LinkedDTMList.h"

#include "dtmbaselibrary/foundation/BaseException.h"

void CLinkedDTMList::Refresh(const std::wstring& systemTag, const std::wstring& protocolId,
                             const std::wstring& busCategory)
{
    const CLocation location = "CLinkedDTMListImpl::Refresh";
    if (!m_container)
        throw CBaseException(location, ErrorCode::NotInitialized);
    // If a later step throws, the list stays empty and doesn't show the children of an earlier
    // refresh.
    Clear();

    // The frame and the children may call back into the DTM while they are asked.
    IContainerServices& container = *m_container;
    // Collected in a local list, so that a call back that reads or clears m_entries can't disturb
    // this loop.
    std::vector<std::shared_ptr<CLinkedDTM>> entries;
    for (const std::wstring& child : container.GetLinkedDTMs(systemTag, protocolId)) {
        std::unique_ptr<CBusInformation> busInformation = m_createBusInformation(busCategory);
        if (!busInformation)
            throw CBaseException(location, ErrorCode::ProtocolNotSupported, busCategory);
        auto entry = std::make_shared<CLinkedDTM>(child, std::move(busInformation), container);
        if (entry->ReadFromDTM())
            entries.push_back(std::move(entry));
    }
    m_entries = std::move(entries);
}

std::shared_ptr<CLinkedDTM> CLinkedDTMList::GetAt(long index) const
{
    // With three entries the indexes 0 to 2 are valid; -1 and 3 throw, and so does 0 on an empty
    // list.
    if (index < 0 || index >= GetCount())
        throw CBaseException("CLinkedDTMListImpl::GetAt", ErrorCode::InvalidIndex);
    return m_entries[index];
}
