#include "dtm_modules/satellite/ChannelDictionary.h"

#include "dtm_modules/satellite/VariantEnumerator.h"
#include "platform/com/Automation.h"

#include <algorithm>
#include <utility>

namespace {

// A script sees the methods of the face that it is given, and a channel's own IDispatch is not that of IFdtChannel.
com::Variant AsElement(IUnknown* channel)
{
    if (const auto face = com::Query<IFdtChannel>(channel))
        return static_cast<IDispatch*>(face.Get());
    return channel;
}

} // namespace

HRESULT CChannelDictionary::get_Item(VARIANT* key, IFdtChannel** result)
{
    return com::Return(result, [&] {
        if (!key)
            com::Throw(E_POINTER);
        com::Ptr<IFdtChannel> channel;
        com::Check(Find(*key).channel.As(&channel));
        return channel.Detach();
    });
}

HRESULT CChannelDictionary::get_Count(LONG* result)
{
    return com::Return(result, [&] { return static_cast<LONG>(m_entries.size()); });
}

HRESULT CChannelDictionary::get__NewEnum(IUnknown** result)
{
    return com::Return(result, [&] {
        std::vector<com::Variant> channels;
        channels.reserve(m_entries.size());
        for (const Entry& entry : m_entries)
            channels.push_back(AsElement(entry.channel.Get()));
        return com::Make<CVariantEnumerator>(std::move(channels)).Detach();
    });
}

HRESULT CChannelDictionary::Add(BSTR key, IUnknown* channel)
{
    if (!channel)
        return E_POINTER;
    return com::Guard([&] {
        Entry entry{com::ToString(key), channel};
        if (const auto known = std::ranges::find(m_entries, entry.key, &Entry::key); known != m_entries.end())
            std::swap(*known, entry);
        else
            m_entries.push_back(std::move(entry));
    });
}

HRESULT CChannelDictionary::RemoveAll()
{
    // Emptied first: releasing a channel runs foreign code, which may come back here.
    const std::vector<Entry> removed = std::exchange(m_entries, {});
    return S_OK;
}

const CChannelDictionary::Entry& CChannelDictionary::Find(VARIANT& key) const
{
    com::Variant value; // scripts pass their variables by reference
    com::Check(VariantCopyInd(&value, &key));
    if (value.vt == VT_BSTR) {
        const auto found = std::ranges::find(m_entries, com::ToString(value.bstrVal), &Entry::key);
        if (found == m_entries.end())
            com::Throw(E_INVALIDARG);
        return *found;
    }
    com::Check(VariantChangeType(&value, &value, 0, VT_I4));
    if (value.lVal < 1 || std::cmp_greater(value.lVal, m_entries.size()))
        com::Throw(DISP_E_BADINDEX);
    return m_entries[value.lVal - 1];
}
