#include "testbench/frame/MessageLoop.h"
#include "tests/dtmbaselibrary/communication/OwningDtm.h"
#include "tests/dtmbaselibrary/communication/ScriptedHandler.h"

namespace {

using testbench::PumpUntil;

struct Record {
    std::atomic<int> answers = 0;
    std::atomic<DWORD> lastReleaseThread = 0;
};

// Held by nobody but its connection, so that its last reference goes wherever the connection lets it go.
class Requester final : public com::ComObject<com::Dual<IFdtCommunicationEvents, FdtLibrary, IDispatch>> {
public:
    explicit Requester(std::shared_ptr<Record> record) : m_record(std::move(record)) {}

    HRESULT STDMETHODCALLTYPE OnAbort(BSTR) override { return Count(); }
    HRESULT STDMETHODCALLTYPE OnConnectResponse(BSTR, BSTR) override { return Count(); }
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

} // namespace
