/*
 * Runs the DTMs in a simulated frame and checks their identity, how they take or refuse edits and
 * parameter documents, and what they read back from a saved data set. Values arrive in two ways:
 * as single items from a page, which count once Apply has stored them, or as a whole XML document
 * through SetParameters. Many tests keep the saved bytes or the tag of a new DTM, try a change,
 * and compare, or load the saved bytes into a second DTM. The last test loads a copy of one DLL by
 * hand to read the log it writes.
 */
#include "testbench/frame/ComCalls.h"
#include "testbench/plant/Plant.h"
#include "tests/support/Folders.h"
#include "tests/support/foundation/Matchers.h"
#include "tests/support/foundation/TempFolder.h"
#include "tests/system/DtmModules.h"

namespace testbench {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Texts = std::vector<std::wstring>;

// What a new DTM of one kind must report. The lists, except for the ids, are compared whole, so a
// missing value, an extra one or a changed order fails the test.
struct Device {
    const wchar_t* progId;
    Texts names;     // of the DTM and its device type
    Texts ids;       // of the device type and its data set format
    Texts protocols; // each with its communication type
    // Agrees with the last channel's name, whose numbers start at 0: slots 0 to 23 with channels 0
    // to 7 make 24 * 8 = 192, and slots without channels make 24.
    long channelCount;
    const wchar_t* lastChannel;
    const wchar_t* viewProgId;
    Texts identification;
    Texts controls; // id and tag
    Texts values;   // of a new DTM, without its tag
};

// Has to stay above Devices. Both are built at start-up in the order of their definition, and
// Devices copies from this list.
const Texts HeadValues = {L"Vormo Hart Communication DTM", L"TIREL S.A.", L"192.168.15.1", L"1234", L"192.168.15.2"};

Texts With(Texts texts, const wchar_t* last)
{
    texts.push_back(last);
    return texts;
}

const Device Devices[] = {
    {prog_id::Ketlar,
     {L"Vormo Hart Communication DTM", L"Vormo Profinet Device"},
     {L"D1704A3B-C2F5-4A56-B3DC-6F1B07F28354", L"304727B0-3406-4AFD-8A8E-7B996950040F"},
     {HartProtocolId, L"supported"},
     192,
     L"Rack 0 Slot 23 Channel 7",
     L"KetlarGUI.ParameterView",
     {HartProtocolId, L"genericSupport", L"HART", L"A030"},
     {L"1", L"deviceTag", L"2", L"IPAddress", L"3", L"PortNumber", L"5", L"IPAddressPrimary", L"6", L"deviceName", L"7",
      L"deviceManufacturerId"},
     With(HeadValues, L"")},
    {prog_id::Ostrin,
     {L"Vormo Hart Communication DTM", L"Vormo Redundant Profinet Device"},
     {L"6E42413D-D5C9-4DB8-8FE5-301103CBC444", L"E3D807FD-F328-44FB-A9CC-48605ED0A460"},
     {HartProtocolId, L"supported"},
     192,
     L"Rack 0 Slot 23 Channel 7",
     L"OstrinGUI.ParameterView",
     {HartProtocolId, L"genericSupport", L"HART", L"A030"},
     {L"1", L"deviceTag", L"2", L"IPAddress", L"3", L"PortNumber", L"4", L"IPAddressPrimary", L"5",
      L"IPAddressSecondary", L"6", L"deviceName", L"7", L"deviceManufacturerId"},
     With(HeadValues, L"192.168.15.3")},
    {prog_id::Brunmak,
     {L"Vormo PROFIBUS Communication DTM", L"Vormo PROFIBUS Master"},
     {L"451FB919-655D-48FC-BAD7-4C726A3EF296", L"5F0D1AC7-E803-4B79-9FC6-2AB8CAA3B4B8"},
     {ProfibusProtocolId, L"supported"},
     24,
     L"Rack 0 Slot 23",
     L"BrunmakGUI.ParameterView",
     {HartProtocolId, L"specificSupport", L"HART", L"A030"},
     {L"1", L"deviceTag", L"2", L"IPAddress", L"3", L"PortNumber", L"4", L"deviceName", L"5", L"deviceManufacturerId"},
     {L"Vormo PROFIBUS Communication DTM", L"TIREL S.A.", L"192.168.15.1", L"1234"}},
    {prog_id::Halvex,
     {L"ZB9021 PROFIBUS Gateway DTM", L"ZB9021 PROFIBUS Remote"},
     {L"6D19026F-C6C5-4CD8-909C-D12D2FBC9BF7", L"7E6D735C-A466-4243-80C5-BE778CA677C8"},
     {HartProtocolId, L"supported", ProfibusProtocolId, L"required"},
     192,
     L"Rack 0 Slot 23 Channel 7",
     L"HalvexGUI.ParameterView",
     {ProfibusProtocolId, L"specificSupport", L"protocol_DP", L"0BB0"},
     {L"1", L"deviceTag", L"2", L"deviceAddress", L"3", L"deviceName", L"4", L"deviceManufacturerId"},
     {L"0", L"ZB9021 PROFIBUS Gateway DTM", L"TIREL S.A."}},
};

// Reads from the data set that a page sees, not from the frame's parameters. The tag is put
// between apostrophes in the XPath, so it must not contain one. With "PortNumber" and "modified"
// the query is //ControlData[@tag='PortNumber']/@modified.
std::wstring Shown(const Dtm& dtm, const std::wstring& tag, const std::wstring& attribute = L"value")
{
    return ValueOf(dtm.Item(L"CompleteDataSet"), L"//ControlData[@tag='" + tag + L"']/@" + attribute);
}

TEST(Devices, EachHasItsIdentityChannelsAndPage)
{
    for (const Device& device : Devices) {
        SCOPED_TRACE(testing::PrintToString(device.progId));
        Frame frame;
        Dtm dtm(frame, device.progId);
        dtm.StartNew();
        const std::wstring information = dtm.Information();
        EXPECT_EQ(ValuesAt(information, L"//fdt:VersionInformation/@name"), device.names);
        for (const std::wstring& id : device.ids)
            EXPECT_THAT(information, HasText(id));
        EXPECT_EQ(ValuesAt(information, L"//@busCategory | //@communicationType"), device.protocols);
        // The question names one protocol, the first in the device's list, even where the device
        // has two.
        EXPECT_EQ(ValuesAt(AskText(dtm.As<IDtm>().Get(), &IDtmInformation2::GetDeviceIdentificationInformation,
                                   DeviceTypeDocument(information), device.protocols[0]),
                           L"//@*"),
                  device.identification);

        EXPECT_EQ(dtm.ChannelCount(), device.channelCount);
        // Channels are numbered from 1, so the count is also the number of the last one. Asking by
        // number and by name must give the same object, not just equal ones.
        EXPECT_EQ(dtm.Channel(device.channelCount).Get(), dtm.Channel(device.lastChannel).Get());
        EXPECT_EQ(dtm.ViewProgId(1), device.viewProgId);
        EXPECT_EQ(ValuesAt(dtm.Item(L"LayoutDescription"), L"//@controlId | //@tag"), device.controls);
        EXPECT_EQ(Shown(dtm, L"deviceTag"), device.names[1]);
        EXPECT_EQ(ValuesAt(dtm.Item(L"CompleteDataSet"), L"//ControlData[@tag!='deviceTag']/@value"), device.values);
        EXPECT_THROW(dtm.Item(L"completeDataSet"), std::runtime_error);
    }
}

TEST(Devices, AnEditCountsOnlyOnceItIsAppliedAndThenSurvivesSaving)
{
    Frame frame;
    Dtm dtm(frame, prog_id::Ostrin);
    dtm.StartNew();
    const Bytes untouched = dtm.Save();
    // There are two ways to drop an edit that isn't applied yet: cancelling it, or reading the
    // layout again. After either, Apply must find nothing to store, and the device name it is
    // offered must not change the saved bytes.
    for (const bool cancel : {true, false}) {
        dtm.SetItem(L"IPAddressSecondary", L"127.0.0.9");
        EXPECT_THAT(ValuesAt(dtm.Item(L"CompleteDataSet"), L"//*[@modified='1']/@tag"),
                    ElementsAre(L"IPAddressSecondary"));
        cancel ? void(dtm.SetItem(L"CancelChanges", L"")) : void(dtm.Item(L"LayoutDescription"));
        EXPECT_TRUE(dtm.Apply({{L"deviceName", L"ignored"}}));
        EXPECT_EQ(dtm.Save(), untouched);
    }

    // 0x4D2 is 4 * 256 + 13 * 16 + 2 = 1234, the port that a new data set already has. The text
    // must still come back as it was typed, not as the number it stands for.
    EXPECT_TRUE(dtm.Apply({{L"IPAddressSecondary", L"127.0.0.9"}, {L"PortNumber", L"0x4D2"}}));
    EXPECT_EQ(ValueOf(dtm.Status(), L"//@dataSetState"), L"validModified");
    Dtm loaded(frame, prog_id::Ostrin);
    loaded.StartFrom(dtm.Save());
    EXPECT_EQ(Shown(loaded, L"IPAddressSecondary") + L" " + Shown(loaded, L"PortNumber"), L"127.0.0.9 0x4D2");
}

// Texts that read like the form in which a stored text may hold its value.
TEST(Devices, ATagFromTheFrameComesBackFromTheSavedDataSetAsItWasSet)
{
    for (const DtmModule& module : DtmModules) {
        // SetValue takes these as plain text, so the angle brackets are part of the tag and not of
        // the document. The second tag holds the five characters &amp; and must come back with all
        // five, not as a single ampersand. The third must keep its inner blanks.
        for (const wchar_t* tag :
             {L"<StringObject>A</StringObject>", L"<Tag><StringObject>A &amp; B</StringObject></Tag>",
              L"<StringObject> A </StringObject>"}) {
            SCOPED_TRACE(testing::PrintToString(module) + " " + testing::PrintToString(tag));
            Frame frame;
            Dtm dtm(frame, module.progId);
            dtm.StartNew();
            const xml::Document parameters = xml::Document::Parse(dtm.Parameters());
            parameters.Select(L"//DtmDevice/@fdt:tag").SetValue(tag);
            ASSERT_TRUE(dtm.SetParameters(parameters.Xml()));

            Dtm loaded(frame, module.progId);
            loaded.StartFrom(dtm.Save());
            EXPECT_EQ(ValueOf(loaded.Status(), L"//@tag"), tag);
            EXPECT_EQ(ValueOf(loaded.Parameters(), L"//DtmDevice/@fdt:tag"), tag);
        }
    }
}

// Such a text with a blank at either end would come back without it, so the DTM takes none.
TEST(Devices, ATextThatTheSavedDataSetCouldNotGiveBackIsRefused)
{
    const std::wstring texts[] = {L" <StringObject>A</StringObject>", L"<StringObject>A</StringObject>\n"};
    for (const std::wstring& text : texts) {
        for (const DtmModule& module : DtmModules) {
            SCOPED_TRACE(testing::PrintToString(module) + " " + testing::PrintToString(text));
            Frame frame;
            Dtm dtm(frame, module.progId);
            dtm.StartNew();
            // Saved first, so that IsDirty below speaks for the refused document and not for the
            // new data set.
            dtm.Save();
            const std::wstring tag = ValueOf(dtm.Status(), L"//@tag");
            const xml::Document parameters = xml::Document::Parse(dtm.Parameters());
            parameters.Select(L"//DtmDevice/@fdt:tag").SetValue(text);

            EXPECT_FALSE(dtm.SetParameters(parameters.Xml()));
            EXPECT_EQ(frame.ErrorMessages().size(), 2U);
            EXPECT_EQ(ValueOf(dtm.Status(), L"//@tag"), tag);
            EXPECT_FALSE(dtm.IsDirty());
        }
        // The same text from the page's side, as an address. It needs just one device, so it
        // stands outside the loop over the modules.
        Frame frame;
        Dtm dtm(frame, prog_id::Brunmak);
        dtm.StartNew();
        const Bytes untouched = dtm.Save();
        EXPECT_FALSE(dtm.Apply({{L"IPAddress", text}}));
        EXPECT_EQ(dtm.Save(), untouched);
    }
}

// The frame's document takes an attribute of at most ten million bytes, and this tag is one byte more. A tag that the
// page takes must come back in a parameter document that the DTM itself takes again.
TEST(Devices, ATagFromThePageComesBackInParametersThatTheDtmTakesAgain)
{
    // The character takes three bytes in UTF-8, so the tag has 3,333,334 * 3 = 10,000,002 bytes.
    // One character fewer would give 9,999,999 and stay within the limit.
    const std::wstring tag(3'333'334, L'\u4e2d');
    Frame frame;
    Dtm dtm(frame, prog_id::Brunmak);
    dtm.StartNew();
    const std::wstring old = ValueOf(dtm.Status(), L"//@tag");
    const Bytes untouched = dtm.Save();

    // The DTM may take the tag or refuse it. If it takes it, its own parameters must be accepted
    // again without an error message; if not, the data set must be unchanged.
    if (dtm.Apply({{L"deviceTag", tag}})) {
        EXPECT_TRUE(dtm.SetParameters(dtm.Parameters()));
        EXPECT_THAT(frame.ErrorMessages(), IsEmpty());
    } else {
        EXPECT_EQ(dtm.Save(), untouched);
    }
    dtm.Apply({{L"deviceTag", old}}); // so that the frame can read the state in which it closes the DTM
}

TEST(Devices, AnAddressFromThePageComesBackFromTheSavedDataSetAsItWasSet)
{
    const std::wstring address = L"<StringObject>127.0.0.1</StringObject>";
    Frame frame;
    Dtm dtm(frame, prog_id::Brunmak);
    dtm.StartNew();
    ASSERT_TRUE(dtm.Apply({{L"IPAddress", address}}));

    Dtm loaded(frame, prog_id::Brunmak);
    loaded.StartFrom(dtm.Save());
    EXPECT_EQ(Shown(loaded, L"IPAddress"), address);
}

TEST(Devices, OneInvalidValueKeepsAllEditsFromBeingStored)
{
    // A port has 16 bits, so 70000 lies above the highest one, 65535. PROFIBUS stations in normal
    // operation have addresses up to 125, so 126 is the first one too high.
    const struct {
        const wchar_t *progId, *item, *value;
    } cases[] = {
        {prog_id::Ketlar, L"PortNumber", L"70000"},
        {prog_id::Brunmak, L"PortNumber", L""},
        {prog_id::Halvex, L"deviceAddress", L"126"},
        {prog_id::Halvex, L"deviceAddress", L"x"},
    };
    for (const auto& invalid : cases) {
        Frame frame;
        Dtm dtm(frame, invalid.progId);
        dtm.StartNew();
        const Bytes untouched = dtm.Save();
        // The tag is a good value and comes first, yet it must not be stored without the other.
        // The bad value stays marked as modified, so the page's input isn't lost.
        EXPECT_FALSE(dtm.Apply({{L"deviceTag", L"edited"}, {invalid.item, invalid.value}}));
        EXPECT_EQ(dtm.Save(), untouched);
        EXPECT_EQ(Shown(dtm, invalid.item, L"modified"), L"1");
    }
}

TEST(Devices, TheProfibusHeadTakesTagAndAddressFromTheFrameTogetherOrNotAtAll)
{
    Frame frame;
    Dtm dtm(frame, prog_id::Halvex);
    dtm.StartNew();
    dtm.Item(L"LayoutDescription");
    // Starts from the DTM's current parameters and changes just the tag and the address, so
    // nothing else in the document can be the reason for a refusal.
    const auto offer = [&](const wchar_t* tag, const wchar_t* address) {
        const xml::Document document = xml::Document::Parse(dtm.Parameters());
        document.Select(L"//DtmDevice/@fdt:tag").SetValue(tag);
        document.Select(L"//@busAddress").SetValue(address);
        return dtm.SetParameters(document.Xml());
    };
    EXPECT_TRUE(offer(L"{RIO}", L"17"));
    // Each refused address must take its tag down with it. If the tag were stored before the
    // address is checked, the last line would find "other" in place of "{RIO}".
    for (const wchar_t* address : {L"256", L"x", L""})
        EXPECT_FALSE(offer(L"other", address));

    // A page that was open all the while doesn't write the old values back.
    EXPECT_TRUE(dtm.Apply({}));
    EXPECT_THAT(ValuesAt(dtm.Parameters(), L"//DtmDevice/@fdt:tag | //@busAddress"), ElementsAre(L"{RIO}", L"17"));
}

// Parameter documents that differ from the plain one only in how they write their names, and some that name no tag.
TEST(Devices, ReadTheFramesParametersByNamespaceWhateverThePrefixes)
{
    const std::wstring open = L"xmlns='x-schema:DTMParameterSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'";
    // Only the elements get the prefix. In XML an attribute without a prefix belongs to no
    // namespace, whatever the default one is.
    const auto bus = [](const std::wstring& prefix, const wchar_t* address) {
        return L"<" + prefix + L"BusInformation><" + prefix + L"MasterSlaveBus busAddress='" + address +
               L"' busMasterConfigurationPart=''/></" + prefix + L"BusInformation>";
    };
    // The inner elements inherit the vendor's namespace, so the address 99 is a decoy. A reader
    // that goes by local names alone would take it in place of 7.
    const std::wstring vendorBus = L"<Extra xmlns='urn:vendor'>" + bus(L"", L"99") + L"</Extra>";
    const std::wstring plain = L"<FDT " + open + L"><DtmDevice fdt:tag='NEW'>" + bus(L"", L"7") + L"</DtmDevice></FDT>";
    // In order: the usual prefixes; a prefix on the elements; "fdt" bound to a vendor while "f" is
    // the FDT's; and a vendor's device and bus ahead of the real ones. All of them mean the tag
    // NEW and the address 7.
    const std::wstring taken[] = {
        plain,
        L"<p:FDT xmlns:p='x-schema:DTMParameterSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'>"
        L"<p:DtmDevice fdt:tag='NEW'>" +
            bus(L"p:", L"7") + L"</p:DtmDevice></p:FDT>",
        L"<FDT xmlns='x-schema:DTMParameterSchema.xml' xmlns:f='x-schema:FDTDataTypesSchema.xml'>"
        L"<DtmDevice xmlns:fdt='urn:vendor' fdt:tag='VENDOR' f:tag='NEW'>" +
            bus(L"", L"7") + L"</DtmDevice></FDT>",
        L"<FDT " + open + L"><DtmDevice xmlns='urn:vendor' fdt:tag='VENDOR'>" + bus(L"", L"99") +
            L"</DtmDevice><DtmDevice fdt:tag='NEW'>" + vendorBus + L"<v:BusInformation xmlns:v='urn:vendor'/>" +
            bus(L"", L"7") + L"</DtmDevice></FDT>",
    };
    // The first has no tag at all, the second one without a namespace, the third one in a vendor's
    // namespace. The bus address 7 is good in each, but it must not be stored without a tag.
    const std::wstring untagged[] = {
        L"<FDT " + open + L"><DtmDevice>" + bus(L"", L"7") + L"</DtmDevice></FDT>",
        L"<p:FDT xmlns:p='x-schema:DTMParameterSchema.xml'><p:DtmDevice tag='NEW'>" + bus(L"p:", L"7") +
            L"</p:DtmDevice></p:FDT>",
        L"<FDT " + open + L"><DtmDevice xmlns:fdt='urn:vendor' fdt:tag='VENDOR'>" + bus(L"", L"7") +
            L"</DtmDevice></FDT>",
    };
    for (const wchar_t* progId : {prog_id::Ketlar, prog_id::Ostrin, prog_id::Brunmak, prog_id::Halvex}) {
        SCOPED_TRACE(testing::PrintToString(progId));
        const bool hasAddress = std::wstring(progId) == prog_id::Halvex;
        const auto stored = [&](const Dtm& dtm) {
            return Shown(dtm, L"deviceTag") + L" " + (hasAddress ? Shown(dtm, L"deviceAddress") : L"-");
        };
        for (const std::wstring& document : taken) {
            SCOPED_TRACE(testing::PrintToString(document));
            Frame frame;
            Dtm dtm(frame, progId);
            dtm.StartNew();
            EXPECT_TRUE(dtm.SetParameters(document));
            EXPECT_EQ(stored(dtm), hasAddress ? L"NEW 7" : L"NEW -");
            EXPECT_THAT(frame.ErrorMessages(), IsEmpty());
        }
        for (const std::wstring& document : untagged) {
            SCOPED_TRACE(testing::PrintToString(document));
            Frame frame;
            Dtm dtm(frame, progId);
            dtm.StartNew();
            const Bytes untouched = dtm.Save();
            const std::wstring before = stored(dtm);
            EXPECT_FALSE(dtm.SetParameters(document));
            EXPECT_EQ(stored(dtm), before);
            EXPECT_THAT(frame.ErrorMessages(), ElementsAre(testing::_, L"The parameter document was not accepted"));
            EXPECT_FALSE(dtm.IsDirty());
            EXPECT_EQ(dtm.Save(), untouched);
        }
    }
}

// The frame's device type under a prefix of its own, behind one of another namespace under the FDT's usual prefix.
TEST(Devices, TakeTheirDeviceTypeByItsNamespace)
{
    for (const Device& device : Devices) {
        SCOPED_TRACE(testing::PrintToString(device.progId));
        Frame frame;
        Dtm dtm(frame, device.progId);
        // The start is taken step by step, in this order, so that InitNew can be given a document
        // made by the test.
        ASSERT_EQ(dtm.InitNewDataSet(), S_OK);
        ASSERT_TRUE(dtm.Environment());
        std::wstring document = RenamePrefix(DeviceTypeDocument(dtm.Information()), L"fdt", L"f");
        // Depends on the renaming above: without "<f:DtmDeviceType" in the text, find returns npos
        // and insert throws. The added element comes first and has the familiar prefix, so a
        // search by prefix would pick the type "other".
        document.insert(document.find(L"<f:DtmDeviceType"),
                        L"<fdt:DtmDeviceType xmlns:fdt='urn:vendor' dtmDevTypeID='other'/>");
        EXPECT_TRUE(dtm.InitNew(document));
        EXPECT_EQ(Shown(dtm, L"deviceTag"), device.names[1]);
    }
}

// Returns the log that a copy of the DLL writes beside itself.
std::string LogOfACopyWithLevel(const wchar_t* level)
{
    const wchar_t* ini = L"C:\\KetlarDTM.ini";
    const TempFolder folder;
    const std::wstring dll = folder.Write(L"it's here\\Ketlar.dll", "");
    // FALSE lets the copy replace the empty file that Write has just put in this place.
    CopyFileW((BuildFolder() / "bin" / "Ketlar.dll").c_str(), dll.c_str(), FALSE);
    WritePrivateProfileStringW(L"LOG", L"LEVEL", level, ini);

    const HMODULE module = LoadLibraryW(dll.c_str());
    {
        // The factory comes straight from the loaded copy. Creating the object through COM would
        // load the DLL that is registered, and the log would appear beside that one.
        const auto getClassObject =
            reinterpret_cast<LPFNGETCLASSOBJECT>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
        CLSID classId;
        com::Ptr<IClassFactory> factory;
        com::Ptr<IUnknown> object;
        Succeed(CLSIDFromProgID(prog_id::Ketlar, &classId));
        Succeed(getClassObject(classId, IID_PPV_ARGS(factory.GetAddressOf())));
        Succeed(factory->CreateInstance(nullptr, IID_PPV_ARGS(object.GetAddressOf())));
        Frame frame;
        Dtm(frame, object).StartNew();
    }
    // Comes after the block, because the pointers in it call into the DLL when they are released.
    FreeLibrary(module);
    DeleteFileW(ini);
    return folder.Read(L"it's here\\KetlarDTM.log");
}

TEST(Devices, TheIniFileSetsTheLevelOfTheLogBesideTheDll)
{
    const std::string trace = LogOfACopyWithLevel(L"LOG_LEVEL_TRACE");
    EXPECT_THAT(trace, HasSubstr("DTM initiated with log level: LOG_LEVEL_TRACE"));
    EXPECT_THAT(trace, HasSubstr("VormoHartIOBase::Callback_GetDTMInformation ("));
    EXPECT_THAT(
        LogOfACopyWithLevel(L"LOG_LEVEL_LIBRARY_TRACE"),
        HasSubstr("Log misconfigured with value 'LOG_LEVEL_LIBRARY_TRACE', falling back to default 'LOG_LEVEL_INFO'"));
    // A normal start logs no errors, so at this level nothing may be written.
    EXPECT_THAT(LogOfACopyWithLevel(L"LOG_LEVEL_ERROR"), IsEmpty());
}

} // namespace
} // namespace testbench
