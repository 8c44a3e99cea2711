#include "testbench/child/ChildDtm.h"
#include "testbench/plant/Plant.h"
#include "tests/support/devices/AnswerMatchers.h"
#include "tests/support/system/LeftoverCheck.h"

#include <algorithm>
#include <deque>

namespace testbench {
namespace {

using testing::IsEmpty;

constexpr int MasterSlot = 2;
constexpr int BusAddress = 12; // of the PROFIBUS head, or of the slave below the master
// Each case ends within this, or has failed.
constexpr Timeout Soon = std::chrono::seconds(5);

enum class Device { Ketlar, Ostrin, Brunmak, Halvex };

std::ostream& operator<<(std::ostream& stream, Device device)
{
    constexpr const char* Names[] = {"Ketlar", "Ostrin", "Brunmak", "Halvex"};
    return stream << Names[static_cast<int>(device)];
}

const wchar_t* ProgIdOf(Device device)
{
    switch (device) {
    case Device::Ketlar: return prog_id::Ketlar;
    case Device::Ostrin: return prog_id::Ostrin;
    case Device::Brunmak: return prog_id::Brunmak;
    default: return prog_id::Halvex;
    }
}

// A DTM of one kind, communicating with the controller, and its children in the frame's apartment. The PROFIBUS head
// hangs below a master of its own.
class Rig {
public:
    Rig(Device device, FdtVersion version) : device(device), frame(version), dtm(frame, ProgIdOf(device))
    {
        switch (device) {
        case Device::Ketlar: controller.AddProfinetHead(HeadA).Plug(5, 3); break;
        case Device::Ostrin: controller.AddRedundantHeads(HeadA, HeadB).Plug(5, 3); break;
        case Device::Brunmak: controller.AddProfibusSlave(MasterSlot, BusAddress).Write(3, 1, Bytes{0x01}); break;
        case Device::Halvex: controller.AddProfibusHead(MasterSlot, BusAddress).Plug(5, 3); break;
        }
        if (device == Device::Halvex) {
            master.emplace(frame, prog_id::Brunmak);
            master->StartNew();
            Link(*master, controller);
        }
        dtm.StartNew();
        if (master)
            LinkBelow(dtm, master->Communication(SlotName(MasterSlot)).Get(), BusAddress);
        else
            Link(dtm, controller);
    }

    ChildDtm& NewChild()
    {
        if (device == Device::Brunmak)
            return children.emplace_back(frame, dtm.Channel(SlotName(MasterSlot)),
                                         ChildOptions{.protocol = Protocol::Profibus, .address = BusAddress});
        return children.emplace_back(frame, dtm.Channel(ChannelName(5, 3)));
    }

    Request Begin(ChildDtm& child) { return device == Device::Brunmak ? child.BeginRead(3, 1) : child.BeginCommand(1); }

    const Device device;
    Controller controller;
    Frame frame;
    std::optional<Dtm> master;
    Dtm dtm;
    std::deque<ChildDtm> children;
};

size_t ReleaseSignals(const Rig& rig)
{
    const std::vector<FrameCall> signals = rig.frame.Calls(Call::OnPreparedToReleaseCommunication);
    return std::ranges::count_if(signals,
                                 [&](const FrameCall& call) { return call.arguments.at(0) == rig.dtm.SystemTag(); });
}

struct Sent {
    ChildDtm* child;
    Request request;
};

// What must hold however the frame released the DTM: every request that was accepted ended once, in an answer or with
// its connection, which the child heard of once; the release was signalled once for each that was asked for; the DTM
// ended offline; and the frame gets back all that it lent. The frame may change its mind while this waits. A frame
// that ends the DTM inside the first of two signals may end it before the second release is through, whose signal
// then reaches nobody.
void ExpectAllEndedOnce(Rig& rig, const std::vector<Sent>& sent, const size_t& releasesAsked,
                        const bool& frameHoldsTheDtm, bool secondSignalMayBeLost = false)
{
    const size_t least = secondSignalMayBeLost && releasesAsked > 1 ? releasesAsked - 1 : releasesAsked;
    EXPECT_TRUE(PumpUntil([&] { return ReleaseSignals(rig) >= least; }, Soon));
    PumpFor(Timeout(100));
    EXPECT_GE(ReleaseSignals(rig), least);
    EXPECT_LE(ReleaseSignals(rig), releasesAsked);
    for (const auto& [child, request] : sent) {
        if (!request.accepted)
            continue;
        const bool answered = PumpUntil([&] { return child->IsAnswered(request); }, Timeout(500));
        EXPECT_TRUE(answered || !child->Aborts().empty()) << "request " << testing::PrintToString(request.invokeId);
    }
    for (ChildDtm& child : rig.children) {
        EXPECT_THAT(child.StrayAnswers(), IsEmpty());
        EXPECT_LE(child.Aborts().size(), 1U);
    }
    if (frameHoldsTheDtm) {
        const std::wstring state = rig.dtm.State();
        if (state != L"Configured") {
            EXPECT_EQ(state, L"CommunicationSet");
            EXPECT_TRUE(rig.dtm.ReleaseCommunication());
        }
        rig.dtm.Close();
    }
    if (rig.master)
        rig.master->Close();
    EXPECT_TRUE(PumpUntil([&] { return !rig.frame.IsContainerHeld(); }, Soon));
    for (ChildDtm& child : rig.children)
        EXPECT_TRUE(PumpUntil([&] { return !child.IsSinkHeld(); }, Soon));
    EXPECT_EQ(rig.frame.Count(Call::LockDataSet), rig.frame.Count(Call::UnlockDataSet));
    EXPECT_EQ(rig.frame.Count(Call::GetDTMForSystemTag), rig.frame.Count(Call::ReleaseDTMForSystemTag));
}

class ReleaseInside : public testing::Test {
protected:
    // A thread that the DTM left would show here: one check after all cases costs the grace only once.
    static void SetUpTestSuite()
    {
        leftovers.emplace(std::vector<std::wstring>{L"Ketlar.dll", L"Ostrin.dll", L"Brunmak.dll", L"Halvex.dll"},
                          std::chrono::seconds(20));
    }
    static void TearDownTestSuite() { leftovers.reset(); }

    static inline std::optional<LeftoverCheck> leftovers;
};

// The answer of a child in the frame's apartment, inside which the frame begins the release of the communication.
enum class Answered { Connect, Transaction, Disconnect, ReleasesAbortNotice };
// How the frame goes on once the DTM has signalled that its communication may be released.
enum class Then { FrameWaits, InsideTheSignal, LetsGoAtOnce };

std::ostream& operator<<(std::ostream& stream, Answered answered)
{
    constexpr const char* Names[] = {"connect", "transaction", "disconnect", "the abort notice of a release"};
    return stream << Names[static_cast<int>(answered)];
}

std::ostream& operator<<(std::ostream& stream, Then then)
{
    constexpr const char* Names[] = {"the frame waits", "inside the signal", "the frame lets go at once"};
    return stream << Names[static_cast<int>(then)];
}

class InAChildsAnswer : public ReleaseInside, public testing::WithParamInterface<std::tuple<Device, Answered>> {};

// The frame begins the release inside the answer, which the DTM delivers on its finishing worker.
TEST_P(InAChildsAnswer, TheFrameBeginsTheRelease)
{
    const auto [device, answered] = GetParam();
    for (const Then then : {Then::FrameWaits, Then::InsideTheSignal, Then::LetsGoAtOnce}) {
        SCOPED_TRACE(testing::Message() << then);
        Rig rig(device, FdtVersion::Fdt121);
        ChildDtm& trigger = rig.NewChild();
        ChildDtm& other = rig.NewChild();
        ASSERT_THAT(other.Connect(), IsResponse());
        if (answered != Answered::Connect) {
            ASSERT_THAT(trigger.Connect(), IsResponse());
        }

        size_t releasesAsked = 0;
        bool frameHoldsTheDtm = true;
        bool begun = false;
        bool releasing = false;
        const auto release = [&] {
            if (std::exchange(begun, true))
                return;
            releasesAsked += rig.dtm.PrepareToReleaseCommunication() ? 1 : 0;
            if (then == Then::LetsGoAtOnce) {
                rig.dtm.Release();
                frameHoldsTheDtm = false;
            }
        };
        if (then == Then::InsideTheSignal) {
            // A second signal, when the frame asked twice, may come while the frame releases the DTM at the first.
            rig.frame.OnCall(Call::OnPreparedToReleaseCommunication, [&](const FrameCall&) {
                if (std::exchange(releasing, true))
                    return;
                EXPECT_TRUE(rig.dtm.ReleaseCommunication());
                EXPECT_TRUE(rig.dtm.PrepareToRelease());
                rig.dtm.Release();
                frameHoldsTheDtm = false;
            });
        }
        std::vector<Sent> sent;
        if (answered == Answered::ReleasesAbortNotice) {
            trigger.OnAbortNotice([&](const std::wstring&) { release(); });
            sent.push_back({&other, rig.Begin(other)});
            // The first release is the frame's own, outside; the second one it asks for inside the notice.
            ASSERT_TRUE(rig.dtm.PrepareToReleaseCommunication());
            ++releasesAsked;
        } else {
            trigger.OnAnswer([&](const Answer&) { release(); });
            Request request = answered == Answered::Connect       ? trigger.BeginConnect()
                              : answered == Answered::Transaction ? rig.Begin(trigger)
                                                                  : trigger.BeginDisconnect();
            sent.push_back({&trigger, request});
            sent.push_back({&other, rig.Begin(other)});
            sent.push_back({&trigger, rig.Begin(trigger)});
        }
        EXPECT_TRUE(PumpUntil([&] { return begun; }, Soon));
        EXPECT_TRUE(PumpUntil([&] { return !other.Aborts().empty(); }, Soon)) << "the other child wasn't told";
        ExpectAllEndedOnce(rig, sent, releasesAsked, frameHoldsTheDtm,
                           answered == Answered::ReleasesAbortNotice && then == Then::InsideTheSignal);
    }
}

// How the DTM passes through the states that the frame hears of, and on which thread.
enum class Path {
    ConnectAndDisconnect, // the execute worker
    ChildAborts,          // the frame's thread
    ParentAborts,         // the PROFIBUS head's sink thread: its master's communication is released
    Release,              // the release's own thread
};
// What the frame does as it hears of the state.
enum class Action { ReleaseCommunication, PrepareToReleaseCommunication, LetGo };

std::ostream& operator<<(std::ostream& stream, Path path)
{
    constexpr const char* Names[] = {"connect and disconnect", "the child aborts", "the parent aborts", "release"};
    return stream << Names[static_cast<int>(path)];
}

std::ostream& operator<<(std::ostream& stream, Action action)
{
    constexpr const char* Names[] = {"ReleaseCommunication", "PrepareToReleaseCommunication", "lets go"};
    return stream << Names[static_cast<int>(action)];
}

// The state of a transition as FDT 1.2.1 names it; FDT 1.2 tells only of online and offline.
std::wstring HeardState(const FrameCall& call)
{
    if (call.call == Call::OnOnlineStateChanged)
        return call.arguments.at(1) == L"true" ? L"online" : L"communicationSet";
    return NewStateOf(call);
}

class InAStateNotification : public ReleaseInside, public testing::WithParamInterface<std::tuple<Device, Path>> {};

// The frame hears of each state on the thread that sets it, and releases there, or lets go of the DTM.
TEST_P(InAStateNotification, TheFrameReleasesOrLetsGo)
{
    const auto [device, path] = GetParam();
    for (const FdtVersion version : {FdtVersion::Fdt121, FdtVersion::Fdt12}) {
        const bool v12 = version == FdtVersion::Fdt12;
        // An abort, and the end of the PROFIBUS head's connection to its parent, go offline at once.
        const bool atOnce = path == Path::ParentAborts || (path == Path::ChildAborts && device != Device::Brunmak) ||
                            (path == Path::Release && device == Device::Halvex);
        std::vector<std::wstring> states;
        if (path == Path::ConnectAndDisconnect)
            states = {L"goingOnline", L"online", L"goingOffline", L"communicationSet"};
        else if (atOnce)
            states = {L"communicationSet"};
        else
            states = {L"goingOffline", L"communicationSet"};
        for (const std::wstring& heard : states) {
            if (v12 && heard != L"online" && heard != L"communicationSet")
                continue;
            for (const Action action :
                 {Action::ReleaseCommunication, Action::PrepareToReleaseCommunication, Action::LetGo}) {
                SCOPED_TRACE(testing::Message()
                             << (v12 ? "FDT 1.2, " : "FDT 1.2.1, ") << testing::PrintToString(heard) << ", " << action);
                Rig rig(device, version);
                ChildDtm& child = rig.NewChild();
                size_t releasesAsked = 0;
                bool frameHoldsTheDtm = true;
                bool done = false;
                std::vector<std::wstring> told;
                const auto act = [&](const FrameCall& call) {
                    if (call.arguments.at(0) != rig.dtm.SystemTag())
                        return;
                    told.push_back(HeardState(call));
                    if (done || told.back() != heard)
                        return;
                    done = true;
                    if (action == Action::ReleaseCommunication) {
                        rig.dtm.ReleaseCommunication();
                    } else if (action == Action::PrepareToReleaseCommunication) {
                        releasesAsked += rig.dtm.PrepareToReleaseCommunication() ? 1 : 0;
                    } else {
                        rig.dtm.Release();
                        frameHoldsTheDtm = false;
                    }
                };
                rig.frame.OnCall(v12 ? Call::OnOnlineStateChanged : Call::OnStateTransition, act);

                std::vector<Sent> sent;
                const Request connect = child.BeginConnect();
                sent.push_back({&child, connect});
                ASSERT_TRUE(PumpUntil([&] { return child.IsAnswered(connect) || done; }, Soon));
                const bool connected = PumpUntil([&] { return !child.Reference().empty(); }, Timeout(500));
                if (connected && !done) {
                    if (path == Path::ConnectAndDisconnect) {
                        sent.push_back({&child, child.BeginDisconnect()});
                    } else if (path == Path::ChildAborts) {
                        child.Abort();
                    } else if (path == Path::ParentAborts) {
                        ASSERT_TRUE(rig.master->PrepareToReleaseCommunication());
                    } else {
                        ASSERT_TRUE(rig.dtm.PrepareToReleaseCommunication());
                        ++releasesAsked;
                    }
                }
                EXPECT_TRUE(PumpUntil([&] { return done; }, Soon))
                    << "it told only of " << testing::PrintToString(told);
                if (frameHoldsTheDtm && releasesAsked == 0 && rig.dtm.State() != L"Configured") {
                    ASSERT_TRUE(rig.dtm.PrepareToReleaseCommunication());
                    ++releasesAsked;
                }
                if (path == Path::ParentAborts) {
                    EXPECT_TRUE(rig.master->WaitUntilPreparedToReleaseCommunication(Soon));
                }
                ExpectAllEndedOnce(rig, sent, releasesAsked, frameHoldsTheDtm);
            }
        }
    }
}

const auto Devices = testing::Values(Device::Ketlar, Device::Ostrin, Device::Brunmak, Device::Halvex);

const char* ShortName(Answered answered)
{
    constexpr const char* Names[] = {"Connect", "Transaction", "Disconnect", "AbortNotice"};
    return Names[static_cast<int>(answered)];
}

const char* ShortName(Path path)
{
    constexpr const char* Names[] = {"Disconnect", "ChildAborts", "ParentAborts", "Release"};
    return Names[static_cast<int>(path)];
}

template <class Param>
std::string NameOf(const testing::TestParamInfo<Param>& info)
{
    return testing::PrintToString(std::get<0>(info.param)) + "_" + ShortName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(, InAChildsAnswer,
                         testing::Combine(Devices,
                                          testing::Values(Answered::Connect, Answered::Transaction,
                                                          Answered::Disconnect, Answered::ReleasesAbortNotice)),
                         NameOf<InAChildsAnswer::ParamType>);
INSTANTIATE_TEST_SUITE_P(, InAStateNotification,
                         testing::Combine(Devices, testing::Values(Path::ConnectAndDisconnect, Path::ChildAborts,
                                                                   Path::Release)),
                         NameOf<InAStateNotification::ParamType>);
INSTANTIATE_TEST_SUITE_P(Halvex, InAStateNotification, testing::Values(std::tuple(Device::Halvex, Path::ParentAborts)),
                         NameOf<InAStateNotification::ParamType>);

} // namespace
} // namespace testbench
