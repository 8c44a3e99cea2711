/*
 * Turns a DTM's channel collection into one fdt:ChannelReferences element at the head of
 * DtmDevice. AddChannelReferences collects the ids already named in the document, walks the
 * channels, writes a reference for each one that is to be listed and parses the joined text once.
 * A CategoryCache lives for one such call and is handed down to WriteChannelInformation. A list
 * from an earlier filling has to be removed first with RemoveChannelReferences, because its ids
 * would count as already named.
 */
#include "dtmbaselibrary/documents/ChannelReferences.h"

#include "dtmbaselibrary/documents/Elements.h"
#include "dtmbaselibrary/foundation/StringUtilities.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "platform/idl/Companion.h"
#include "platform/xml/Escape.h"

#include <map>
#include <optional>
#include <set>

// A remote head has hundreds of channels, all alike. So their references are written as text and parsed in one go,
// and a protocols document that several of them share is read once.

namespace {

struct ChannelMode {
    long flag;
    const wchar_t* name;
};

// Flags combine: 0x5 writes communication and processValue, in the order of this table. Bits that
// aren't listed here write nothing.
constexpr ChannelMode ChannelModes[] = {{0x1, L"communication"}, {0x2, L"moduleSlot"}, {0x4, L"processValue"}};

// The fdt:BusCategories element for each protocols document.
using CategoryCache = std::map<std::wstring, std::wstring>;

// The collection counts from 1. An item that fails or comes back null is skipped, and a null
// collection or a failing count gives an empty list.
std::vector<com::Ptr<IFdtChannel>> ListChannels(IChannelDictionaryLookup* collection)
{
    std::vector<com::Ptr<IFdtChannel>> channels;
    long count = 0;
    if (!collection || FAILED(collection->get_Count(&count)))
        return channels;
    for (long position = 1; position <= count; ++position) {
        com::Variant index(position);
        com::Ptr<IFdtChannel> channel;
        if (SUCCEEDED(collection->get_Item(&index, channel.GetAddressOf())) && channel)
            channels.push_back(std::move(channel));
    }
    return channels;
}

// Only a document with an internal topology leaves channels out: those that a reference anywhere in it names, the
// ones written here included. Without one, every channel is listed, even under an id that repeats.
std::optional<std::set<std::wstring>> ReferencedIds(const xml::Document& document)
{
    // No value and an empty set differ: an empty set still makes AddChannelReferences drop
    // repeated ids.
    if (!document.Select(L"//InternalTopology"))
        return std::nullopt;
    std::set<std::wstring> ids;
    for (const xml::Node& id : document.SelectAll(L"//fdt:ChannelReference/@idref"))
        ids.insert(id.Value());
    return ids;
}

std::wstring GetChannelId(IFdtChannel& channel)
{
    com::Bstr path;
    channel.GetChannelPath(path.Put());
    return CStringUtilities::GetAfterLast(com::ToString(path), L"/");
}

std::wstring WriteBusCategories(const std::wstring& protocols)
{
    const xml::Document document =
        GetXMLLoader().LoadFromString(protocols, Validation::On, GetFdtCommonNamespaceManager());
    std::wstring text;
    for (const xml::Node& category : document.SelectAll(L"//fdt:BusCategory"))
        text +=
            L"<fdt:BusCategory busCategory='" + xml::Escape(category.Attribute(L"busCategory").value_or(L"")) + L"'/>";
    // Without a category the element itself is left out instead of being written empty.
    return text.empty() ? text : L"<fdt:BusCategories>" + text + L"</fdt:BusCategories>";
}

std::wstring WriteChannelModes(long flags)
{
    std::wstring text = L"<fdt:ChannelModes>";
    for (const ChannelMode& mode : ChannelModes) {
        if (flags & mode.flag)
            text += L"<fdt:ChannelMode channelMode='" + std::wstring(mode.name) + L"'/>";
    }
    return text + L"</fdt:ChannelModes>";
}

// Empty for a channel that doesn't describe itself.
std::wstring WriteChannelInformation(IFdtChannel& channel, CategoryCache& cache)
{
    com::Ptr<IChannelConfiguration> configuration;
    const HRESULT result = channel.QueryInterface(IID_PPV_ARGS(configuration.GetAddressOf()));
    // Only a missing interface means that the channel doesn't describe itself; other results go to
    // com::Check.
    if (result == E_NOINTERFACE)
        return {};
    com::Check(result);

    long flags = 0;
    com::Bstr answer;
    configuration->GetChannelFlags(&flags);
    configuration->GetSupportedProtocolsXML(answer.Put());
    const std::wstring protocols = com::ToString(answer);
    // Without protocols the flags aren't written either.
    if (protocols.empty())
        return {};

    // The key is the whole protocols text, so two channels with equal text cost one parse. An
    // empty result is kept too and isn't worked out again.
    const auto [categories, isNew] = cache.try_emplace(protocols);
    if (isNew)
        categories->second = WriteBusCategories(protocols);
    return L"<fdt:ChannelInformation>" + categories->second + WriteChannelModes(flags) + L"</fdt:ChannelInformation>";
}

} // namespace

void RemoveChannelReferences(const xml::Document& document)
{
    RemoveFirst(document, L"//DtmDevice/fdt:ChannelReferences");
}

void AddChannelReferences(const xml::Document& document, IChannelDictionaryLookup* channels)
{
    std::optional<std::set<std::wstring>> referenced = ReferencedIds(document);
    CategoryCache cache;
    std::wstring references;
    for (const com::Ptr<IFdtChannel>& channel : ListChannels(channels)) {
        const std::wstring id = GetChannelId(*channel.Get());
        // insert both tests and records the id. With a topology that names A, the channels A, B, B
        // give one reference to B; without a topology they give three references.
        if (referenced && !referenced->insert(id).second)
            continue;
        references += L"<fdt:ChannelReference idref='" + xml::Escape(id) + L"'>" +
                      WriteChannelInformation(*channel.Get(), cache) + L"</fdt:ChannelReference>";
    }
    if (references.empty())
        return;

    // The text is parsed on its own, so it has to declare the fdt prefix itself.
    const std::wstring list = L"<fdt:ChannelReferences xmlns:fdt='" + std::wstring(FdtNamespace::DataTypes) + L"'>" +
                              references + L"</fdt:ChannelReferences>";
    Prepend(document.Select(L"//DtmDevice"), GetXMLLoader().LoadFromString(list, Validation::Off).Root());
}
