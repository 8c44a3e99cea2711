/*
 * Moves a channel's tag and protection values between parameter documents and the DTM's property
 * store. StoreFrom reads a document, checks the values and writes them to the store; LoadInto goes
 * the other way and adds the channel's id. All access to the store goes through MakePropertyKey,
 * so channels that share one store keep their values apart.
 */
#include "dtmbaselibrary/communication/ChannelProperties.h"

#include "dtmbaselibrary/foundation/BaseException.h"
#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/VariantRecord.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"

namespace {

struct Property {
    const wchar_t* name;
    const wchar_t* query;
};

constexpr Property Tag{L"tag", CChannelProperties::TagQuery};
constexpr Property Protection{L"protectedByChannelAssignment", L"/FDT/*/@protectedByChannelAssignment"};
constexpr Property FrameApplicationTag{L"frameApplicationTag", L"//@frameApplicationTag"};

std::wstring Read(const xml::Document& document, const Property& property)
{
    return CXMLUtilities::GetNodeValue(document, property.query, Presence::Optional);
}

// A value that the data set could not hold would keep the whole project from being saved.
void RequireFitsInRecord(const CLocation& location, const std::wstring& name, const std::wstring& value)
{
    if (!FitsInRecord(value))
        throw CBaseException(location, ErrorCode::InvalidXmlFormat, name);
}

} // namespace

std::wstring CChannelProperties::GetTag() const
{
    return Get(Tag.name);
}

bool CChannelProperties::IsProtected() const
{
    // A channel without protection answers false before the store is asked, so the missing value
    // can't make this throw.
    return m_hasProtection && CConversions::to_bool(Get(Protection.name));
}

void CChannelProperties::SetTag(const std::wstring& tag)
{
    RequireFitsInRecord("CChannelProperties::SetTag", Tag.name, tag);
    Set(Tag.name, tag);
}

// When one value is refused, none is taken.
void CChannelProperties::StoreFrom(const xml::Document& document)
{
    std::vector<std::pair<std::wstring, std::wstring>> values;
    if (m_hasProtection) {
        // An empty value leaves the stored one alone. The flag is converted to bool and back, so
        // the store holds one spelling for each state, whatever the document used.
        if (const std::wstring value = Read(document, Protection); !value.empty())
            values.emplace_back(Protection.name, CConversions::to_string(CConversions::to_bool(value)));
        if (const std::wstring value = Read(document, FrameApplicationTag); !value.empty())
            values.emplace_back(FrameApplicationTag.name, value);
    }
    // Taken even when empty: a document with an empty tag clears the stored one.
    values.emplace_back(Tag.name, Read(document, Tag));
    for (const auto& [name, value] : values)
        RequireFitsInRecord("CChannelProperties::StoreFrom", name, value);
    // Kept apart from the checking loop: in a single loop, the first values would already be
    // stored when a later one is refused.
    for (const auto& [name, value] : values)
        Set(name, value);
}

void CChannelProperties::LoadInto(const xml::Document& document) const
{
    CXMLUtilities::SetNodeValue(document, IdQuery, m_channelId);
    CXMLUtilities::SetNodeValue(document, Tag.query, GetTag());
    for (const Property& property : {Protection, FrameApplicationTag}) {
        // StoreFrom skips empty values, so the key may not exist, and Get would throw for it.
        if (m_hasProtection && m_store.Contains(MakePropertyKey(property.name)))
            CXMLUtilities::SetNodeValue(document, property.query, Get(property.name));
    }
}

std::wstring CChannelProperties::MakePropertyKey(const std::wstring& name) const
{
    // Channel "A" and name "tag" give "ChannelProperty::A::tag". Values are saved under these
    // keys, so another format would no longer find those in existing data sets.
    return L"ChannelProperty::" + m_channelId + L"::" + name;
}

std::wstring CChannelProperties::Get(const std::wstring& name) const
{
    return com::ToString(m_store.Get(MakePropertyKey(name)));
}

void CChannelProperties::Set(const std::wstring& name, const std::wstring& value)
{
    m_store.Set(MakePropertyKey(name), com::TextVariant(value));
}
