/*
 * Provides COM channels and a dictionary of them that answer from values held in memory. A test
 * fills FakeChannels through Add and AddGap, and the code under test then asks for the count and
 * for items by position. The channels answer with the path, flags and protocols they were made
 * with, and the remaining interface methods return E_NOTIMPL. Results pass through com::Return,
 * which gets the out pointer and a function that makes the value.
 */
#pragma once

#include "platform/com/Automation.h"
#include "platform/com/Dispatch.h"
#include "platform/idl/Companion.h"

#include <optional>
#include <vector>

struct ChannelDescription {
    long flags;
    std::wstring protocols;
};

// For an interface that is never called through IDispatch.
template <class Interface>
class Undescribed : public com::DispatchFace<Interface> {
public:
    static bool Answers(const IID& id) { return id == __uuidof(Interface); }

private:
    // Type information is what calls by name would need, so such calls are not supported here.
    com::Ptr<ITypeInfo> Describe() const override { com::Throw(E_NOTIMPL); }
};

// Offers IChannelConfiguration only when it has a description.
class FakeChannel : public com::ComObject<Undescribed<IFdtChannel>, Undescribed<IChannelConfiguration>> {
public:
    // Without a description, the fallback value-initializes the structure, so the flags are 0 and
    // not indeterminate.
    FakeChannel(std::wstring path, const std::optional<ChannelDescription>& description)
        : m_path(std::move(path)), m_configurable(description.has_value()),
          m_description(description.value_or(ChannelDescription{}))
    {}

    STDMETHODIMP GetChannelPath(BSTR* result) override { return Answer(result, m_path); }
    STDMETHODIMP GetSupportedProtocolsXML(BSTR* result) override { return Answer(result, m_description.protocols); }
    STDMETHODIMP GetChannelFlags(long* result) override
    {
        return com::Return(result, [&] { return m_description.flags; });
    }

    STDMETHODIMP GetChannelParameters(BSTR, BSTR, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetChannelParameters(BSTR, BSTR, BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP SetParameterXML(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP GetParameterXML(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP IsChannelProtected(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP GetChannelId(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetChannelId(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP GetChannelTag(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetChannelTag(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP AddSupportedProtocol(BSTR, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP ReservedSlot17(long, long, long, long, long) override { return E_NOTIMPL; }
    STDMETHODIMP ReservedSlot18(long, long) override { return E_NOTIMPL; }

private:
    static HRESULT Answer(BSTR* result, const std::wstring& text)
    {
        // Detach gives up the string, so by the COM rules the caller has to free it.
        return com::Return(result, [&] { return com::Bstr(text).Detach(); });
    }

    IUnknown* FindInterface(const IID& id) override
    {
        // Hides the configuration interface although the class implements it, so a caller sees a
        // channel that lacks it. Other identifiers go to the base class.
        return id == __uuidof(IChannelConfiguration) && !m_configurable ? nullptr : ComObject::FindInterface(id);
    }

    std::wstring m_path;
    bool m_configurable;
    ChannelDescription m_description;
};

class FakeChannels : public com::ComObject<Undescribed<IChannelDictionaryLookup>> {
public:
    void Add(const std::wstring& path, const std::optional<ChannelDescription>& description = {})
    {
        m_channels.emplace_back(com::Make<FakeChannel>(path, description));
    }
    // Stores a null pointer that still takes a position: after Add, AddGap and Add the count is 3
    // and item 2 is null.
    void AddGap() { m_channels.emplace_back(); }

    STDMETHODIMP get_Item(VARIANT* key, IFdtChannel** result) override
    {
        // Positions start at 1, so key 1 reads index 0. Key 0 becomes a huge unsigned index, which
        // at() rejects with an exception. The key is read as a long without a look at its type.
        // Detaching a copy leaves the stored pointer in place.
        return com::Return(result, [&] { return com::Ptr<IFdtChannel>(m_channels.at(key->lVal - 1)).Detach(); });
    }
    STDMETHODIMP get_Count(long* result) override
    {
        return com::Return(result, [&] { return static_cast<long>(m_channels.size()); });
    }
    STDMETHODIMP get__NewEnum(IUnknown**) override { return E_NOTIMPL; }

private:
    std::vector<com::Ptr<IFdtChannel>> m_channels;
};
