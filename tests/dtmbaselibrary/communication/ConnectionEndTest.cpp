#include "platform/com/Apartment.h"
#include "platform/threading/Event.h"
#include "testbench/frame/MessageLoop.h"
#include "tests/dtmbaselibrary/communication/OwningDtm.h"
#include "tests/dtmbaselibrary/communication/ScriptedHandler.h"

#include <thread>

namespace {

using testbench::PumpUntil;

struct Record {
    std::atomic<int> answers = 0;
    std::atomic<DWORD> lastReleaseThread = 0;
    // COM hands the caller's logical thread on to the thread that serves the call.
    GUID answeredFrom{};
    GUID abortedFrom{};
};

// Held by nobody but its connection, so that its last reference goes wherever the connection lets it go.
class Requester final : public com::ComObject<com::Dual<IFdtCommunicationEvents, FdtLibrary, IDispatch>> {
public:
    explicit Requester(std::shared_ptr<Record> record) : m_record(std::move(record)) {}

    HRESULT STDMETHODCALLTYPE OnAbort(BSTR) override
    {
        m_record->abortedFrom = com::LogicalThreadId();
        return Count();
    }
    HRESULT STDMETHODCALLTYPE OnConnectResponse(BSTR, BSTR) override
    {
        m_record->answeredFrom = com::LogicalThreadId();
        return Count();
    }
    HRESULT STDMETHODCALLTYPE OnDisconnectResponse(BSTR, BSTR) override { return Count(); }
    HRESULT STDMETHODCALLTYPE OnTransactionResponse(BSTR, BSTR) override { return Count(); }

private:
    HRESULT Count()
    {
        ++m_record->answers;
        return S_OK;
    }
    void FinalRelease() override { m_record->lastReleaseThread = GetCurrentThreadId(); }

    std::shared_ptr<Record> m_record;
};

class ConnectionEnd : public testing::Test {
protected:
    ConnectionEnd() { handler->Start(); }

    std::shared_ptr<OwningDtm> dtm = std::make_shared<OwningDtm>();
    std::unique_ptr<ScriptedHandler> handler = std::make_unique<ScriptedHandler>(dtm->status, dtm->notification);
};

// The finishing worker holds a proxy of the requester, and the interface table an entry. Whichever goes last drops
// the requester's last outside reference. The entry goes first, so that this happens in the proxy's release, which
// the requester's own thread serves: dropped on the worker by the revoke, it raced with the requester's thread
// registering the same requester for its next connect, and Wine lost the new entry.
TEST_F(ConnectionEnd, TheRequestersLastReferenceGoesInItsOwnApartmentHoweverTheConnectionEnds)
{
    const struct {
        const char* name;
        bool opens;
        std::function<void(const std::wstring& reference)> end;
    } cases[] = {
        {"disconnect", true,
         [&](const std::wstring& reference) {
             EXPECT_TRUE(handler->DisconnectRequest(L"2", L"<A communicationReference='" + reference + L"'/>", {}));
         }},
        {"abort", true, [&](const std::wstring&) { handler->AbortAllConnections(NotifyRequesters::Yes); }},
        {"failed connect", false, {}},
    };
    for (const auto& [name, opens, end] : cases) {
        SCOPED_TRACE(name);
        handler->beforeAnswer.Set([opens](const std::wstring&) {
            if (!opens)
                throw std::runtime_error("no device");
        });
        const auto record = std::make_shared<Record>();
        ASSERT_TRUE(handler->ConnectRequest(com::Make<Requester>(record).Get(), L"1", L"", L"<A/>", nullptr));
        ASSERT_TRUE(PumpUntil([&] { return record->answers == 1; }));
        if (end)
            end(handler->GetConnectionList().GetIds().at(0));

        ASSERT_TRUE(PumpUntil([&] { return record->lastReleaseThread != 0; }));
        EXPECT_EQ(record->lastReleaseThread, GetCurrentThreadId());
        EXPECT_EQ(record->answers, opens ? 2 : 1);
        EXPECT_EQ(handler->GetConnectionList().GetCount(), 0U);
    }
}

// Holds one thread up as it asks for the tag that goes with a notice, which it does while it ends a connection.
class HeldTagStatus : public FakeDTMStatus {
public:
    std::wstring GetTag() const override
    {
        if (GetCurrentThreadId() == heldThread) {
            entered.Set();
            go.Wait(Patience);
        }
        return FakeDTMStatus::GetTag();
    }

    static constexpr DWORD Patience = 10'000;
    std::atomic<DWORD> heldThread = 0;
    const win::Event entered{win::Event::Kind::ManualReset};
    const win::Event go{win::Event::Kind::ManualReset};
};

// A release may end the connections while another thread ends them too: the frame's, which lets go of the DTM inside
// an answer, or one that aborts them. The thread held up here, in the middle of it, must not find the finishing worker
// stopped by the other: the requester hears of the end from that worker, behind the answers that it has delivered, and
// the worker lets go of its proxy of the requester itself. Any other thread would race with the end of its apartment.
TEST_F(ConnectionEnd, AConnectionEndsOnTheFinishingWorkerWhileAnotherThreadStopsIt)
{
    const struct {
        const char* name;
        std::function<void(CJobHandlerBase&)> end;
    } cases[] = {
        {"a release", [](CJobHandlerBase& other) { other.Stop(NotifyRequesters::Yes); }},
        {"an abort", [](CJobHandlerBase& other) { other.AbortAllConnections(NotifyRequesters::Yes); }},
    };
    for (const auto& [name, end] : cases) {
        SCOPED_TRACE(name);
        HeldTagStatus status;
        ScriptedHandler held(status, dtm->notification);
        held.Start();
        const auto record = std::make_shared<Record>();
        ASSERT_TRUE(held.ConnectRequest(com::Make<Requester>(record).Get(), L"1", L"", L"<A/>", nullptr));
        ASSERT_TRUE(PumpUntil([&] { return record->answers == 1; }));

        std::atomic<bool> ended = false;
        std::thread other([&, end = end] {
            const com::Apartment apartment;
            status.heldThread = GetCurrentThreadId();
            end(held);
            ended = true;
        });
        EXPECT_TRUE(PumpUntil([&] { return status.entered.Wait(0); }));
        held.Stop(NotifyRequesters::Yes);
        status.go.Set();
        EXPECT_TRUE(PumpUntil([&] { return ended.load(); }));
        other.join();

        EXPECT_EQ(record->answers, 2);
        EXPECT_EQ(record->abortedFrom, record->answeredFrom) << "the notice came from the other thread";
    }
}

} // namespace
