#pragma once

#include "platform/idl/TypeLibraries.h"

#include <string>
#include <unordered_map>
#include <vector>

// The channels of one DTM by key, in order of insertion. The DTM fills it and hands it to the frame.
class CChannelDictionary final : public com::ComObject<com::Dual<IChannelDictionaryLookup, FdtLibrary, IDispatch>,
                                                       com::Dual<IChannelDictionaryEdit, CompanionLibrary>> {
public:
    // A text is always a key, even one of digits; a number is an index from 1.
    HRESULT STDMETHODCALLTYPE get_Item(VARIANT* key, IFdtChannel** result) override;
    HRESULT STDMETHODCALLTYPE get_Count(LONG* result) override;
    HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** result) override;

    // A key that is already there keeps its place and gets the new channel.
    HRESULT STDMETHODCALLTYPE Add(BSTR key, IUnknown* channel) override;
    HRESULT STDMETHODCALLTYPE RemoveAll() override;

private:
    const com::Ptr<IUnknown>& Find(VARIANT& key) const;

    std::vector<com::Ptr<IUnknown>> m_channels;
    std::unordered_map<std::wstring, size_t> m_positions;
};
