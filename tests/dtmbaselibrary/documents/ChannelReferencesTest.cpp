/*
 * Checks how the channels of a DTM become the fdt:ChannelReferences list of its document. A test
 * fills the fake collection with paths and, where needed, pairs of mode bits and a protocols
 * document. WriteInto then removes an earlier list, adds the new one and returns the text for
 * comparison.
 */
#include "dtmbaselibrary/documents/ChannelReferences.h"

#include "tests/dtmbaselibrary/documents/FakeChannels.h"
#include "tests/support/foundation/Matchers.h"

using namespace testing;

namespace {

std::wstring Device(const std::wstring& children)
{
    return L"<FDT xmlns='x-schema:DTMParameterSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'><DtmDevice>" +
           children + L"</DtmDevice></FDT>";
}

std::wstring Protocols(const std::wstring& categories)
{
    return L"<FDT xmlns:fdt='x-schema:FDTDataTypesSchema.xml'>" + categories + L"</FDT>";
}

class ChannelReferences : public Test {
protected:
    std::wstring WriteInto(const std::wstring& children)
    {
        const xml::Document document = xml::Document::Parse(Device(children));
        RemoveChannelReferences(document);
        AddChannelReferences(document, channels.Get());
        return document.Xml();
    }

    com::Ptr<FakeChannels> channels = com::Make<FakeChannels>();
};

TEST_F(ChannelReferences, TheIdIsTheEndOfThePath)
{
    // The gap in the collection yields no reference: four paths give four ids.
    channels->AddGap();
    // The id is what follows the last slash, or the whole path without one, and it is empty after
    // a closing slash. Markup characters must come back unchanged from the written document.
    for (const wchar_t* path : {L"dtm/rack/one", L"one", L"dtm/", L"dtm/<'&\">"})
        channels->Add(path);
    EXPECT_THAT(ValuesAt(WriteInto(L""), L"//@idref"), ElementsAre(L"one", L"one", L"", L"<'&\">"));
}

TEST_F(ChannelReferences, EachChannelIsDescribedByItsOwnProtocolsAndModes)
{
    // Only busCategory is carried over; the name and the child elements are dropped.
    const std::wstring two = Protocols(L"<fdt:BusCategory busCategory='A' busCategoryName='dropped'><dropped/>"
                                       L"</fdt:BusCategory><fdt:BusCategory busCategory='&lt;B'/>");
    // The number is a set of bits: 5 is 1 + 4 and gives two modes, 2 gives moduleSlot, and 8 gives
    // none but keeps the empty ChannelModes element. An empty protocols text leaves a bare
    // reference without any channel information, even though a mode is set.
    channels->Add(L"1", {{5, two}});
    channels->Add(L"2", {{8, Protocols(L"")}});
    channels->Add(L"3", {{2, two}});
    channels->Add(L"4", {{1, L""}});

    const std::wstring categories = L"<fdt:BusCategories><fdt:BusCategory busCategory='A'/>"
                                    L"<fdt:BusCategory busCategory='&lt;B'/></fdt:BusCategories>";
    const auto reference = [](const std::wstring& id, const std::wstring& protocols, const std::wstring& modes) {
        return L"<fdt:ChannelReference idref='" + id + L"'><fdt:ChannelInformation>" + protocols +
               L"<fdt:ChannelModes>" + modes + L"</fdt:ChannelModes></fdt:ChannelInformation></fdt:ChannelReference>";
    };
    const std::wstring expected =
        reference(L"1", categories,
                  L"<fdt:ChannelMode channelMode='communication'/><fdt:ChannelMode channelMode='processValue'/>") +
        reference(L"2", L"", L"") + reference(L"3", categories, L"<fdt:ChannelMode channelMode='moduleSlot'/>") +
        L"<fdt:ChannelReference idref='4'/>";
    // The list goes in front of the children that are already there.
    EXPECT_THAT(WriteInto(L"<Other/>"),
                IsSameXml(Device(L"<fdt:ChannelReferences>" + expected + L"</fdt:ChannelReferences><Other/>")));
}

TEST_F(ChannelReferences, AChannelOfTheInternalTopologyIsLeftOut)
{
    const std::wstring topology = L"<InternalTopology><fdt:ChannelReference idref=\"it's\"/></InternalTopology>";
    channels->Add(L"it's");
    // When each channel is left out, no empty list is written either.
    EXPECT_THAT(WriteInto(topology), IsSameXml(Device(topology)));

    // Pasted between quotes into an XPath condition, this id would make it true for any reference,
    // and the channel would be taken for one of the topology.
    channels->Add(L"x' or '1'='1");
    channels->Add(L"x' or '1'='1");
    // With a topology present, the two channels of the same id give one reference; without one,
    // both are written.
    EXPECT_THAT(ValuesAt(WriteInto(topology), L"//fdt:ChannelReferences/*/@idref"), ElementsAre(L"x' or '1'='1"));
    EXPECT_THAT(ValuesAt(WriteInto(L""), L"//@idref"), ElementsAre(L"it's", L"x' or '1'='1", L"x' or '1'='1"));
}

TEST_F(ChannelReferences, WithoutChannelsAnEarlierListIsRemoved)
{
    EXPECT_THAT(WriteInto(L"<fdt:ChannelReferences/>"), IsSameXml(Device(L"")));
    // With no collection at all the earlier list must still go.
    channels = nullptr;
    EXPECT_THAT(WriteInto(L"<fdt:ChannelReferences/>"), IsSameXml(Device(L"")));
}

TEST_F(ChannelReferences, ABrokenProtocolsDocumentIsAnError)
{
    // Unlike an empty protocols text, which is allowed, a malformed one stops the writing with an
    // error.
    channels->Add(L"1", {{1, L"<FDT"}});
    EXPECT_THAT([&] { WriteInto(L""); }, ThrowsCode(ErrorCode::InvalidXmlFormat));
}

} // namespace
