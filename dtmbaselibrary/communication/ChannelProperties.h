#pragma once

#include "dtmbaselibrary/foundation/Repository.h"
#include "platform/xml/Document.h"

// One channel's values in the DTM's property store, through which they are saved with the data set, and their places
// in a channel parameter document.
class CChannelProperties {
public:
    static constexpr wchar_t IdQuery[] = L"/FDT/*/@fdt:id";
    static constexpr wchar_t TagQuery[] = L"/FDT/*/@fdt:tag";

    // Only a channel that can be protected has values besides its tag.
    CChannelProperties(IRepository& store, std::wstring channelId, bool hasProtection)
        : m_store(store), m_channelId(std::move(channelId)), m_hasProtection(hasProtection)
    {}

    // Both getters throw when the value has never been stored.
    std::wstring GetTag() const;
    bool IsProtected() const;
    void SetTag(const std::wstring& tag);

    // A document that is refused changes nothing.
    void StoreFrom(const xml::Document& document);
    // Writes the id too, and only attributes that the document has.
    void LoadInto(const xml::Document& document) const;

private:
    std::wstring MakePropertyKey(const std::wstring& name) const;
    std::wstring Get(const std::wstring& name) const;
    void Set(const std::wstring& name, const std::wstring& value);

    IRepository& m_store;
    std::wstring m_channelId;
    bool m_hasProtection;
};
