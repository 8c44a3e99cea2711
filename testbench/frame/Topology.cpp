/*
 * Keeps the DTMs by system tag, the links from channel paths to child tags and a tally of DTMs on
 * loan. The three are separate: a link may name a tag that has no DTM, and a loan is counted by
 * tag alone. AddChild is the one operation here that also talks to a channel.
 */
#include "testbench/frame/Topology.h"

#include "testbench/frame/ComCalls.h"

#include <algorithm>

namespace testbench {

std::wstring Topology::NewSystemTag()
{
    // The first tag is DTM-1. Numbers only go up, so Remove never frees a tag for a new DTM.
    return L"DTM-" + std::to_wstring(++m_lastNumber);
}

void Topology::Add(const std::wstring& systemTag, com::Ptr<IDtm> dtm)
{
    m_dtms[systemTag] = std::move(dtm);
}

void Topology::Remove(const std::wstring& systemTag)
{
    std::erase_if(m_links, [&](const auto& link) { return link.second == systemTag; });
    // The DTM is released only when the map is whole again: its last release may call the frame.
    const auto removed = m_dtms.extract(systemTag);
}

void Topology::Link(const std::wstring& channelPath, const std::wstring& systemTag)
{
    // A repeated link is stored a second time, and Children lists it twice in the order of
    // linking. Unlink removes all copies at once.
    m_links.emplace(channelPath, systemTag);
}

bool Topology::Unlink(const std::wstring& channelPath, const std::wstring& systemTag)
{
    return std::erase_if(m_links,
                         [&](const auto& link) { return link.first == channelPath && link.second == systemTag; }) > 0;
}

std::vector<std::wstring> Topology::Children(const std::wstring& channelPath) const
{
    std::vector<std::wstring> children;
    for (auto [link, end] = m_links.equal_range(channelPath); link != end; ++link)
        children.push_back(link->second);
    return children;
}

bool Topology::AddChild(IFdtChannel& channel, const std::wstring& systemTag)
{
    // The link is made only after consent and before OnAddChild, so Children already includes the
    // new child when the channel is told.
    if (!Ask(&channel, &IFdtChannelSubTopology::ValidateAddChild, systemTag))
        return false;
    Link(AskText(&channel, &IFdtChannel::GetChannelPath), systemTag);
    Succeed(Require<IFdtChannelSubTopology>(&channel)->OnAddChild(com::Bstr(systemTag)));
    return true;
}

com::Ptr<IDtm> Topology::Lend(const std::wstring& systemTag)
{
    const auto found = m_dtms.find(systemTag);
    if (found == m_dtms.end())
        return nullptr;
    // A DTM lent twice is in here twice. Extracting by key removes a single entry, so each loan
    // needs its own TakeBack, and one too many returns false.
    m_lent.insert(systemTag);
    return found->second;
}

bool Topology::TakeBack(const std::wstring& systemTag)
{
    return !m_lent.extract(systemTag).empty();
}

} // namespace testbench
