#include "VormoDTMCommon/profibus_head/VormoGatewayBase.h"
#include "VormoDTMCommon/profibus_master/ProfibusOverEthernetDriver.h"
#include "VormoDTMCommon/profinet_head/HartOverEthernetDriver.h"
#include "dtmbaselibrary/foundation/LanguageSupport.h"
#include "testbench/child/ChildDocuments.h"
#include "testbench/child/ChildDtm.h"
#include "testbench/frame/ComCalls.h"
#include "testbench/parent/ScriptedParent.h"
#include "testbench/plant/Plant.h"
#include "testbench/scripted_dtm/ScriptedDtm.h"
#include "testbench/view_host/PageWindow.h"
#include "tests/support/devices/AnswerMatchers.h"
#include "tests/support/devices/InProcessDtm.h"
#include "tests/support/foundation/TempFolder.h"
#include "tests/support/soak/Soak.h"

// Mutated input from every side. Beyond what each run expects, a crash, a hang or a damaged heap fails it.
namespace testbench {
namespace {

using namespace std::chrono_literals;

const Bytes Data{0xCA, 0xFE};

class Mutated : public testing::Test {
protected:
    Mutated()
    {
        controller.StopRecording();
        frame.SetRecording(false);
    }

    // The round says whether its input was taken. A run in which all are, or none, shows nothing.
    static void Repeat(size_t brief, size_t atLength, const std::function<bool()>& round)
    {
        size_t taken = 0;
        for (size_t done = 0; done < Rounds(brief, atLength) && !HasFailure(); ++done) {
            SCOPED_TRACE(done);
            StartRound();
            taken += round() ? 1 : 0;
        }
        EXPECT_THAT(taken, testing::AllOf(testing::Gt(0U), testing::Lt(Rounds(brief, atLength))));
        std::cout << taken << " of " << Rounds(brief, atLength) << " inputs were taken\n";
    }

    Dice dice;
    TestClock clock;
    Controller controller;
    Frame frame;
};

TEST_F(Mutated, DataSets)
{
    std::vector<std::pair<const wchar_t*, Bytes>> projects;
    for (const wchar_t* progId :
         {prog_id::Brunmak, prog_id::Brunmak, prog_id::Brunmak, prog_id::Ostrin, prog_id::Halvex}) {
        Dtm dtm(frame, progId);
        dtm.StartNew();
        projects.emplace_back(progId, dtm.Save());
    }
    Repeat(24, 10'000, [&] {
        const auto& [progId, sound] = dice.Pick(projects);
        Dtm dtm(frame, progId);
        const bool taken = dtm.Load(dice.Mutate(sound)) == S_OK;
        if (!taken) {
            dtm.StartFrom(sound);
            EXPECT_EQ(dtm.Save(), sound);
        } else if (dtm.Environment() && dtm.Config()) {
            dtm.Parameters();
            EXPECT_EQ(Dtm(frame, progId).Load(dtm.Save()), S_OK) << "what was loaded must load again once it is saved";
        }
        return taken;
    });
}

TEST_F(Mutated, DocumentsFromTheFrame)
{
    Dtm dtm(frame, prog_id::Halvex);
    dtm.StartNew();
    IUnknown* object = dtm.As<IDtm>().Get();
    const com::Ptr<IFdtChannel> channel = dtm.Channel(1);
    const xml::Document parameters = xml::Document::Parse(dtm.Parameters());
    for (const xml::Node& reference : parameters.SelectAll(L"//fdt:ChannelReference"))
        reference.Parent().Remove(reference); // they would draw nearly all the changes

    using Call = std::function<bool(const std::wstring&)>;
    const std::pair<std::wstring, Call> inputs[] = {
        {parameters.Xml(), [&](auto& text) { return dtm.SetParameters(text); }},
        {AskText(channel.Get(), &IFdtChannel::GetChannelParameters, L"FDT", HartProtocolId),
         [&](auto& text) {
             return Ask(channel.Get(), &IFdtChannel::SetChannelParameters, L"FDT", HartProtocolId, text);
         }},
        {OperationPhaseDocument(L"runtime"),
         [&](auto& text) { return !AskText(object, &IDtm::GetFunctions, text).empty(); }},
        {FunctionCallDocument(1),
         [&](auto& text) { return !AskText(object, &IDtmActiveXInformation::GetActiveXProgId, text).empty(); }},
        {DeviceTypeDocument(dtm.Information()),
         [&](auto& text) {
             return !AskText(object, &IDtmInformation2::GetDeviceIdentificationInformation, text, ProfibusProtocolId)
                         .empty();
         }},
        {UserInformationDocument(UserLevel::Operator),
         [&](auto& text) {
             Dtm other(frame, prog_id::Brunmak);
             return other.InitNewDataSet() == S_OK && other.Environment() && other.InitNew() &&
                    Ask(other.As<IDtm>().Get(), &IDtm::Config, text);
         }},
    };
    Bytes stored = dtm.Save();
    Repeat(48, 20'000, [&] {
        const auto& [sound, call] = dice.Pick(inputs);
        const bool taken = call(dice.Mutate(sound));
        const Bytes before = std::exchange(stored, dtm.Save());
        EXPECT_TRUE(taken || stored == before) << "a refused document changed the data set";
        return taken;
    });
    EXPECT_EQ(Dtm(frame, prog_id::Halvex).Load(stored), S_OK);
}

TEST_F(Mutated, RequestsFromAChild)
{
    controller.AddProfinetHead(HeadA).Plug(0, 0);
    Dtm dtm(frame, prog_id::Ketlar);
    dtm.StartNew();
    Link(dtm, controller);
    const Bytes stored = dtm.Save();
    ChildDtm child(frame, dtm.Channel(1)), connecting(frame, dtm.Channel(1));
    ASSERT_THAT(child.Connect(), IsResponse());
    const std::wstring command = CommandRequest(child.Reference(), hart_command::Echo, Data);

    Repeat(200, 20'000, [&] {
        const bool connect = dice.OneIn(10);
        const Answer answer =
            connect ? connecting.Await(connecting.BeginConnect(HartProtocolId, dice.Mutate(ConnectRequest({}))))
                    : child.Await(child.BeginTransaction(dice.Mutate(command), L"DataExchangeResponse"));
        EXPECT_THAT(answer.outcome, testing::AnyOf(Outcome::Response, Outcome::CommunicationError, Outcome::Refused));
        if (connect && answer.Ok())
            connecting.Abort();
        Require<IFdtCommunication>(dtm.Channel(1).Get())->Abort(com::Bstr(dice.Mutate(AbortRequest(L"unknown"))));
        return answer.Ok();
    });
    EXPECT_THAT(child.Command(hart_command::Echo, Data), CarriesData(Data));
    EXPECT_EQ(dtm.Save(), stored);
}

TEST_F(Mutated, AnswersFromTheParent)
{
    Dtm dtm(frame, CreateInProcessDtm(std::make_shared<profibus_head::VormoGatewayBase>(clock)));
    dtm.StartNew();
    const auto parent = com::Make<ScriptedParent>();
    parent->Head().Plug(0, 0);
    LinkBelow(dtm, parent.Get(), 1);
    ChildDtm child(frame, dtm.Channel(1));

    // A connect is three answers of the parent and is not repeated, so that a spoilt one shows.
    Repeat(40, 5'000, [&] {
        parent->Spoil([&, left = dice.Below(3)](const std::wstring& text) mutable {
            return left-- == 0 ? dice.Mutate(text) : text;
        });
        const Answer answer = child.Connect();
        EXPECT_THAT(answer.outcome, testing::AnyOf(Outcome::Response, Outcome::CommunicationError));
        parent->Spoil({});
        if (!answer.Ok()) {
            EXPECT_THAT(child.Connect(), IsResponse());
        }
        EXPECT_THAT(child.Command(hart_command::Echo, Data), CarriesData(Data));
        child.Abort();
        parent->TakeTraffic();
        return answer.Ok();
    });
}

TEST_F(Mutated, RepliesFromTheController)
{
    controller.AddProfinetHead(HeadA).Plug(0, 0);
    controller.AddProfibusSlave(0, 0).Write(0, 0, Data);
    Dice serverDice;
    controller.Spoil([&](Bytes& reply) { serverDice.OneIn(2) ? serverDice.Corrupt(reply) : void(); });
    clock.SetTick(1'950ms); // shortens the wait for the rest of a reply
    profinet_head::HartOverEthernetDriver hart(clock);
    profibus_master::ProfibusOverEthernetDriver master(clock);
    hart.SetTarget({{127, 0, 0, 1}, controller.Port()});
    master.SetTarget({{127, 0, 0, 1}, controller.Port()});
    hart.SetHeadAddresses({127, 0, 0, 2}, std::nullopt);

    const Bytes identify = BuildHartRequest(Bytes{0}, HartIdentifyCommand).value();
    Repeat(200, 20'000, [&] {
        return dice.OneIn(2)
                   ? ParseHartIdentity(ParseHartReply(hart.Transact({}, identify).value_or(Bytes()))).has_value()
                   : master.ReadWithRetry({}, [] { return true; }).code == profibus_master::DriverResult::Success;
    });
    controller.Stop();
}

TEST_F(Mutated, LayoutsAndTheirDataSets)
{
    const PageContents pages[] = {ShowcasePage(), ProfinetHeadPage(), ProfibusHeadPage()};
    Repeat(12, 5'000, [&] {
        PageContents contents = dice.Pick(pages);
        std::wstring& document = dice.OneIn(2) ? contents.layout : contents.dataSet;
        document = dice.Mutate(document);
        const auto dtm = com::Make<ScriptedDtm>(contents);
        PageWindow window(dtm->progId);
        com::Guard([&] { window.Init(L"id", FunctionCallDocument(1), static_cast<IDtm*>(dtm.Get())); });
        PumpPending();
        return static_cast<bool>(xml::Document::Parse(document));
    });
}

TEST_F(Mutated, LanguageFiles)
{
    const std::wstring document = L"<l><languages><language lcid='1033' code='en'/></languages>"
                                  L"<text key='K'><locale code='en'>T</locale></text></l>";
    const Bytes binary = CConversions::to_byte_array(L"09040000"
                                                     L"010000004B000000"
                                                     L"0100000054000000");
    const TempFolder folder;
    Repeat(200, 20'000, [&] {
        CLanguageSupport texts;
        texts.AddText(L"kept", L"");
        const Bytes bytes = dice.Mutate(binary);
        const HRESULT result = com::Guard([&] {
            if (dice.OneIn(2))
                texts.SetLanguageFromString(dice.Mutate(document), L"1033", ExistingTexts::Discard);
            else
                texts.SetLanguageFromBinaryFile(folder.Write(L"texts", std::string(bytes.begin(), bytes.end())),
                                                ExistingTexts::Discard);
        });
        EXPECT_EQ(texts.HasText(L"kept"), FAILED(result));
        return SUCCEEDED(result);
    });
}

} // namespace
} // namespace testbench
