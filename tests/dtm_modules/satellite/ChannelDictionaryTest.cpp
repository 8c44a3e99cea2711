/*
 * Tests the channel dictionary as a COM client sees it: one object, filled through its edit
 * interface and read through its lookup interface, by enumeration or by late-bound calls. The
 * fixture adds three channels, and the helpers turn every channel found into its path, so that
 * results compare as plain text. Reference counts show when the dictionary or an enumerator lets
 * go of a channel.
 */
#include "platform/idl/TypeLibraries.h"
#include "testbench/frame/ApartmentThread.h"
#include "testbench/frame/ComCalls.h"

#include <gmock/gmock.h>

#include <array>

namespace {

using testbench::AskText;
using testbench::ReferenceCount;
using testing::ElementsAre;

// Stands in for a real channel and is told apart by its path alone; the parameter methods are not
// implemented.
class NamedChannel final : public com::ComObject<com::Dual<IFdtChannel, FdtLibrary, IDispatch>> {
public:
    explicit NamedChannel(std::wstring path) : m_path(std::move(path)) {}

    HRESULT STDMETHODCALLTYPE GetChannelPath(BSTR* result) override
    {
        return com::Return(result, [&] { return com::Bstr(m_path).Detach(); });
    }
    HRESULT STDMETHODCALLTYPE GetChannelParameters(BSTR, BSTR, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetChannelParameters(BSTR, BSTR, BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }

private:
    std::wstring m_path;
};

std::wstring PathOf(IUnknown* channel)
{
    return AskText(channel, &IFdtChannel::GetChannelPath);
}

// Gives the path of the channel found, or "none". Success and a channel must come together: a
// success code with a null pointer fails the test.
std::wstring Find(IChannelDictionaryLookup& dictionary, VARIANT key)
{
    com::Ptr<IFdtChannel> channel;
    const HRESULT result = dictionary.get_Item(&key, channel.GetAddressOf());
    EXPECT_EQ(SUCCEEDED(result), channel.Get() != nullptr);
    return channel ? PathOf(channel.Get()) : L"none";
}

com::Ptr<IEnumVARIANT> Enumerate(IChannelDictionaryLookup& dictionary)
{
    com::Ptr<IUnknown> enumerator;
    com::Check(dictionary.get__NewEnum(enumerator.GetAddressOf()));
    return com::Query<IEnumVARIANT>(enumerator.Get());
}

std::vector<std::wstring> Rest(const com::Ptr<IEnumVARIANT>& enumerator)
{
    std::vector<std::wstring> paths;
    // Next may be given no counter because one element is asked for. It overwrites the variant
    // without releasing it, so each element is cleared before the next call. The enumerator is
    // left at its end.
    for (com::Variant element; enumerator->Next(1, &element, nullptr) == S_OK; element.Clear())
        paths.push_back(PathOf(element.pdispVal));
    return paths;
}

class ChannelDictionaryTest : public testing::Test {
protected:
    ChannelDictionaryTest()
    {
        // The keys are not in sorted order, so an enumeration shows the order of adding. The text
        // "1" is the key of the third channel, while the number 1 means the first.
        for (const std::wstring key : {L"Slot 2", L"Slot 1", L"1"})
            Add(key, L"/" + key);
    }

    com::Ptr<NamedChannel> Add(const std::wstring& key, const std::wstring& path)
    {
        auto channel = com::Make<NamedChannel>(path);
        com::Check(edit->Add(com::Bstr(key), channel.Get()));
        return channel;
    }

    com::Ptr<IChannelDictionaryLookup> lookup = com::CreateInstance<IChannelDictionaryLookup>(CLSID_ChannelDictionary);
    // Must follow the lookup pointer, from which it is queried; both lead to the same dictionary.
    com::Ptr<IChannelDictionaryEdit> edit = com::Query<IChannelDictionaryEdit>(lookup.Get());
};

TEST_F(ChannelDictionaryTest, FindsAChannelByKeyOrByIndexFromOne)
{
    com::Variant variable = com::TextVariant(L"Slot 1");
    com::Variant byReference;
    byReference.vt = VT_BYREF | VT_VARIANT;
    byReference.pvarVal = &variable;

    // Text is compared exactly and is never taken as an index: "2" and "slot 1" find nothing.
    // Numbers count from one, whether long or short: 1 gives the first channel, 3 the third, and
    // 0, 4 and -1 lie outside.
    const std::pair<com::Variant, std::wstring> cases[] = {
        {variable, L"/Slot 1"},
        {byReference, L"/Slot 1"},
        {com::TextVariant(L"1"), L"/1"},
        {com::TextVariant(L"2"), L"none"},
        {com::TextVariant(L"slot 1"), L"none"},
        {1L, L"/Slot 2"},
        {short{3}, L"/1"},
        {0L, L"none"},
        {4L, L"none"},
        {-1L, L"none"},
        {com::Variant(), L"none"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Find(*lookup.Get(), row.first), row.second) << "row " << &row - cases;
}

TEST_F(ChannelDictionaryTest, AKeyAddedAgainKeepsItsPlaceAndReleasesTheOldChannel)
{
    const auto old = Add(L"Slot 1", L"old");
    Add(L"Slot 1", L"new");

    EXPECT_THAT(Rest(Enumerate(*lookup.Get())), ElementsAre(L"/Slot 2", L"new", L"/1"));
    // Only the test's own pointer is left, so the dictionary has released the channel it replaced.
    EXPECT_EQ(ReferenceCount(*old.Get()), 1U);
}

TEST_F(ChannelDictionaryTest, RemoveAllReleasesTheChannelsButAnEnumerationGoesOn)
{
    const auto last = Add(L"last", L"/last");
    auto enumerator = Enumerate(*lookup.Get());
    ASSERT_EQ(edit->RemoveAll(), S_OK);

    // Starts at a value that no count can have, so the zero must come from the call.
    LONG count = -1;
    EXPECT_EQ(lookup->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_THAT(Rest(enumerator), ElementsAre(L"/Slot 2", L"/Slot 1", L"/1", L"/last"));
    // This drops the enumerator itself, and with it the last references to the removed channels.
    // Calling Reset through the arrow would only rewind it.
    enumerator.Reset();
    EXPECT_EQ(ReferenceCount(*last.Get()), 1U);
}

TEST_F(ChannelDictionaryTest, AnEnumeratorSkipsClonesAndStopsAtTheEnd)
{
    const auto enumerator = Enumerate(*lookup.Get());
    com::Ptr<IEnumVARIANT> clone;
    ASSERT_EQ(enumerator->Skip(1), S_OK);
    ASSERT_EQ(enumerator->Clone(clone.GetAddressOf()), S_OK);

    std::array<com::Variant, 5> elements;
    ULONG fetched = 0;
    // Five are asked for but two are left after the skip, so the call hands over both and reports
    // S_FALSE.
    EXPECT_EQ(enumerator->Next(elements.size(), elements.data(), &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2U);
    // Adding this to the position would wrap around: 3 plus ULONG_MAX is 2, a place inside the
    // list.
    EXPECT_EQ(enumerator->Skip(ULONG_MAX), S_FALSE);
    // The clone starts where it was made, behind the first element, and is not moved by what the
    // original did since.
    EXPECT_THAT(Rest(clone), ElementsAre(L"/Slot 1", L"/1"));

    enumerator->Reset();
    EXPECT_EQ(Rest(enumerator).size(), 3U);
}

TEST_F(ChannelDictionaryTest, RefusesNullPointers)
{
    com::Variant key(1L);
    com::Ptr<IFdtChannel> channel;
    EXPECT_EQ(lookup->get_Item(nullptr, channel.GetAddressOf()), E_POINTER);
    EXPECT_EQ(lookup->get_Item(&key, nullptr), E_POINTER);
    EXPECT_EQ(edit->Add(com::Bstr(L"key"), nullptr), E_POINTER);
    EXPECT_EQ(Enumerate(*lookup.Get())->Next(1, nullptr, nullptr), E_POINTER);
}

TEST_F(ChannelDictionaryTest, IsACollectionToAScript)
{
    const auto invoke = [this](DISPID member, com::Variant argument = {}) {
        // An empty argument stands for none, so the enumerator is asked for with an argument count
        // of 0.
        DISPPARAMS arguments{&argument, nullptr, argument.vt == VT_EMPTY ? 0U : 1U, 0};
        com::Variant result;
        // Late-bound callers often cannot tell a method from a property, so both flags are passed
        // together.
        com::Check(com::Query<IDispatch>(edit.Get())
                       ->Invoke(member, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &arguments, &result,
                                nullptr, nullptr));
        return result;
    };
    // The returned variant owns the channel and lives until the end of the full expression, so the
    // bare pointer stays valid inside PathOf.
    EXPECT_EQ(PathOf(invoke(DISPID_VALUE, com::TextVariant(L"Slot 1")).pdispVal), L"/Slot 1");
    EXPECT_EQ(Rest(com::Query<IEnumVARIANT>(invoke(DISPID_NEWENUM).punkVal)).size(), 3U);
}

TEST_F(ChannelDictionaryTest, ServesAnotherApartment)
{
    testbench::Marshalled<IChannelDictionaryLookup> marshalled(lookup.Get());
    testbench::ApartmentThread().Run([&] {
        // The proxy belongs to the apartment that takes it, and as a local it is released there
        // too. The enumerator obtained through it must work across the boundary as well.
        const auto proxy = marshalled.Take();
        EXPECT_EQ(Find(*proxy.Get(), com::TextVariant(L"Slot 1")), L"/Slot 1");
        EXPECT_THAT(Rest(Enumerate(*proxy.Get())), ElementsAre(L"/Slot 2", L"/Slot 1", L"/1"));
    });
}

} // namespace
