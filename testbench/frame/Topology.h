#pragma once

#include "platform/com/Ptr.h"
#include "platform/idl/Fdt.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace testbench {

// The frame's project: its DTMs by system tag, and which of them hang below which channel.
class Topology {
public:
    std::wstring NewSystemTag();
    void Add(const std::wstring& systemTag, com::Ptr<IDtm> dtm);
    void Remove(const std::wstring& systemTag);

    // Links a child without asking the channel. The system tag need not belong to a DTM.
    void Link(const std::wstring& channelPath, const std::wstring& systemTag);
    bool Unlink(const std::wstring& channelPath, const std::wstring& systemTag);
    std::vector<std::wstring> Children(const std::wstring& channelPath) const;

    // Asks the channel, and when it agrees changes the link and tells it so.
    [[nodiscard]] bool AddChild(IFdtChannel& channel, const std::wstring& systemTag);

    // A DTM that one DTM borrows from the frame has to be given back.
    com::Ptr<IDtm> Lend(const std::wstring& systemTag);
    bool TakeBack(const std::wstring& systemTag);
    size_t LentCount() const { return m_lent.size(); }

private:
    std::map<std::wstring, com::Ptr<IDtm>> m_dtms;
    std::multimap<std::wstring, std::wstring> m_links;
    std::multiset<std::wstring> m_lent;
    unsigned m_lastNumber = 0;
};

} // namespace testbench
