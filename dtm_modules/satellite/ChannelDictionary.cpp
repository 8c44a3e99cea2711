/*
 * Keeps the channels in a vector in order of insertion, and beside it a map from each key to its
 * place there. Add extends both and RemoveAll empties both; no single channel can be removed, so a
 * stored place never shifts. Lookups by key or number go through Find, while enumeration gets a
 * snapshot.
 */
#include "dtm_modules/satellite/ChannelDictionary.h"

#include "dtm_modules/satellite/VariantEnumerator.h"
#include "platform/com/Automation.h"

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
        // The dictionary stores plain IUnknown pointers, so an element without IFdtChannel is
        // found only here to be unsuitable, and the call fails.
        com::Check(Find(*key).As(&channel));
        return channel.Detach();
    });
}

HRESULT CChannelDictionary::get_Count(LONG* result)
{
    return com::Return(result, [&] { return static_cast<LONG>(m_channels.size()); });
}

HRESULT CChannelDictionary::get__NewEnum(IUnknown** result)
{
    return com::Return(result, [&] {
        std::vector<com::Variant> channels;
        channels.reserve(m_channels.size());
        for (const com::Ptr<IUnknown>& channel : m_channels)
            channels.push_back(AsElement(channel.Get()));
        return com::Make<CVariantEnumerator>(std::move(channels)).Detach();
    });
}

HRESULT CChannelDictionary::Add(BSTR key, IUnknown* channel)
{
    if (!channel)
        return E_POINTER;
    return com::Guard([&] {
        const std::wstring name = com::ToString(key);
        com::Ptr<IUnknown> added(channel);
        // After the swap the old channel sits in the local pointer and is released on leaving,
        // when its place already holds the new one.
        if (const auto known = m_positions.find(name); known != m_positions.end())
            return m_channels[known->second].Swap(added);
        m_channels.push_back(std::move(added));
        m_positions.emplace(name, m_channels.size() - 1);
    });
}

HRESULT CChannelDictionary::RemoveAll()
{
    // Emptied first: releasing a channel runs foreign code, which may come back here.
    m_positions.clear();
    const auto removed = std::exchange(m_channels, {});
    return S_OK;
}

// The returned reference is into the vector, so it is good only until the next Add or RemoveAll.
const com::Ptr<IUnknown>& CChannelDictionary::Find(VARIANT& key) const
{
    com::Variant value; // scripts pass their variables by reference
    com::Check(VariantCopyInd(&value, &key));
    if (value.vt == VT_BSTR) {
        const auto found = m_positions.find(com::ToString(value.bstrVal));
        if (found == m_positions.end())
            com::Throw(E_INVALIDARG);
        return m_channels[found->second];
    }
    // Numbers of other types are converted, so a double 2.0 finds the second channel. An empty
    // variant becomes 0 and fails the range check.
    com::Check(VariantChangeType(&value, &value, 0, VT_I4));
    // With three channels, 1 to 3 are valid, while 0 and 4 give DISP_E_BADINDEX.
    if (value.lVal < 1 || std::cmp_greater(value.lVal, m_channels.size()))
        com::Throw(DISP_E_BADINDEX);
    return m_channels[value.lVal - 1];
}
