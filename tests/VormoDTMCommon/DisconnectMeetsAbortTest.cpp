#include "VormoDTMCommon/profibus_master/VormoMasterBase.h"
#include "VormoDTMCommon/profinet_head/VormoHartIOBase.h"

#include "testbench/child/ChildDocuments.h"
#include "testbench/child/ChildDtm.h"
#include "testbench/frame/ComCalls.h"
#include "testbench/plant/Plant.h"
#include "tests/support/devices/AnswerMatchers.h"
#include "tests/support/devices/InProcessDtm.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace testbench {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration_cast;
using std::chrono::microseconds;

constexpr int Rounds = 30;
constexpr int BusyThreads = 8;
// The abort decides late in its own time, so it meets a disconnect only if it begins soon after it: the delays step
// across the first of this many parts of an abort's time.
constexpr int PartsOfAnAbort = 8;
constexpr int MasterSlot = 7;

struct Kind {
    const char* name;
    std::shared_ptr<CDTMBase> (*device)();
    std::wstring channel;
    ChildOptions child;
    ChildOptions sibling;
};

template <class Device>
std::shared_ptr<CDTMBase> Make()
{
    return std::make_shared<Device>();
}

void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.name;
}

// Threads that make and drop small blocks without a pause while it lives, as the other threads of a busy frame's
// process do. On a quiet heap the few steps between what a worker decides and what it decides on take too little
// time for an abort on the frame's thread to come between.
class BusyHeap {
public:
    explicit BusyHeap(int threads)
    {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this](const std::stop_token& stop) {
                ++m_started;
                for (std::vector<std::wstring> texts; !stop.stop_requested(); texts.clear()) {
                    texts.assign(20, std::wstring(100, L'x'));
                    static_cast<volatile wchar_t&>(texts.back()[0]) = L'y'; // so that no block is left out
                }
            });
        while (m_started < threads) {
        }
    }

private:
    std::atomic<int> m_started = 0;
    std::vector<std::jthread> m_threads; // last, so that they end before the count goes
};

// A child's abort, made beforehand, so that nothing but the channel's own work lies between the moment that the test
// chooses and the abort.
class PreparedAbort {
public:
    PreparedAbort(const com::Ptr<IFdtChannel>& channel, const std::wstring& reference)
        : m_channel(Require<IFdtCommunication>(channel.Get())), m_request(AbortRequest(reference))
    {}

    void operator()() const { Succeed(m_channel->Abort(m_request)); }

private:
    com::Ptr<IFdtCommunication> m_channel;
    com::Bstr m_request;
};

void SpinFor(Clock::duration time)
{
    for (const Clock::time_point end = Clock::now() + time; Clock::now() < end;) {
    }
}

// A configured DTM around a device of this program's own, which its children find below.
struct InProcessDevice {
    explicit InProcessDevice(const std::shared_ptr<CDTMBase>& device) : dtm(frame, CreateInProcessDtm(device))
    {
        dtm.StartNew();
    }

    Frame frame;
    Dtm dtm;
};

// Two children of one channel, which talk to it straight from the frame's thread, so that the test alone decides when
// each request is made.
class DisconnectMeetsAbort : public testing::TestWithParam<Kind>, protected InProcessDevice {
protected:
    DisconnectMeetsAbort() : InProcessDevice(GetParam().device())
    {
        controller.AddProfinetHead(HeadA).Plug(5, 3);
        controller.AddProfibusSlave(MasterSlot, GetParam().child.address);
        Link(dtm, controller);
    }

    void ConnectBoth()
    {
        ASSERT_THAT(child.Connect(), IsResponse());
        ASSERT_THAT(sibling.Connect(), IsResponse());
    }

    PreparedAbort AbortOfTheSibling() const { return {dtm.Channel(GetParam().channel), sibling.Reference()}; }

    // The time of the sibling's abort on a busy heap while the child stays connected, the shortest of a few.
    void MeasureAnAbort(Clock::duration& shortest)
    {
        shortest = Clock::duration::max();
        for (int i = 0; i < 3; ++i) {
            ASSERT_NO_FATAL_FAILURE(ConnectBoth());
            const PreparedAbort abort = AbortOfTheSibling();
            {
                const BusyHeap heap(BusyThreads);
                const Clock::time_point start = Clock::now();
                abort();
                shortest = std::min(shortest, Clock::now() - start);
            }
            ASSERT_THAT(child.Disconnect(), IsResponse());
        }
    }

    // The sibling's abort comes the delay after the child's disconnect has been accepted. Both have ended on return.
    void DisconnectWhileTheSiblingAborts(Clock::duration delay)
    {
        const PreparedAbort abort = AbortOfTheSibling();
        const BusyHeap heap(BusyThreads);
        const Request disconnect = child.BeginDisconnect();
        SpinFor(delay);
        abort();
        ASSERT_THAT(child.Await(disconnect), IsResponse());
    }

    Controller controller;
    ChildDtm child{frame, dtm.Channel(GetParam().channel), GetParam().child};
    ChildDtm sibling{frame, dtm.Channel(GetParam().channel), GetParam().sibling};
};

// The child disconnects while its sibling, the only other child, aborts, a little later in each round. However the two
// meet, the DTM is offline once both have ended, and lets its communication go.
TEST_P(DisconnectMeetsAbort, LeavesTheDtmOfflineOnceBothHaveEnded)
{
    Clock::duration abortTime{};
    ASSERT_NO_FATAL_FAILURE(MeasureAnAbort(abortTime));
    for (int round = 0; round < Rounds; ++round) {
        const Clock::duration delay = abortTime / PartsOfAnAbort * round / Rounds;
        ASSERT_NO_FATAL_FAILURE(ConnectBoth());
        ASSERT_NO_FATAL_FAILURE(DisconnectWhileTheSiblingAborts(delay));
        if (const std::wstring state = dtm.State(); state != L"CommunicationSet") {
            ADD_FAILURE() << "In round " << round << " of " << Rounds << ", with the abort "
                          << duration_cast<microseconds>(delay).count()
                          << " us after the disconnect was accepted, the DTM is " << state << " with no connection";
            break;
        }
    }
    EXPECT_TRUE(dtm.ReleaseCommunication());
}

INSTANTIATE_TEST_SUITE_P(
    , DisconnectMeetsAbort,
    testing::Values(Kind{"Master",
                         Make<profibus_master::VormoMasterBase>,
                         SlotName(MasterSlot),
                         {.protocol = Protocol::Profibus, .address = 12},
                         {.protocol = Protocol::Profibus, .address = 13}},
                    Kind{"ProfinetHead", Make<profinet_head::PlainHead>, ChannelName(5, 3), {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace testbench
