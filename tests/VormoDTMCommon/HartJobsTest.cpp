#include "VormoDTMCommon/family/HartJobs.h"

#include "testbench/child/ChildDocuments.h"
#include "testbench/child/ChildSink.h"
#include "tests/support/contracts/FakeDTMStatus.h"

namespace {

// A handler's environment whose connection list loses one connection at a chosen lookup, as an abort on another
// thread would take it.
class Environment final : public IJobEnvironment {
public:
    CConnectionList& GetConnectionList() override
    {
        if (++lookups == lookupThatLoses)
            connections.Remove(lost);
        return connections;
    }
    IDTMStatus& GetDTMStatus() override { return status; }
    void QueueFinish(std::shared_ptr<IJob> job) override { answered.push_back(std::move(job)); }
    std::wstring GetTag() const override { return status.GetTag(); }
    void OnConnectionClosed(const std::wstring&) override {}

    CConnectionList connections;
    FakeDTMStatus status;
    std::vector<std::shared_ptr<IJob>> answered;
    int lookups = 0;
    int lookupThatLoses = 0;
    std::wstring lost;
};

class Disconnect final : public CHartJobDisconnect {
public:
    using CHartJobDisconnect::CHartJobDisconnect;
};

std::shared_ptr<CConnection> Connection()
{
    const auto sink = com::Make<testbench::ChildSink>(std::make_shared<testbench::Mailbox>(), true);
    return std::make_shared<CConnection>(*sink.Get());
}

// Its own connection, aborted while the disconnect runs, is no reason to take the DTM offline under another child.
TEST(HartJobDisconnect, IsTheLastOnlyWhenNoOtherConnectionIsOpen)
{
    Environment environment;
    environment.status.state = DtmState::Online;
    const std::shared_ptr<CConnection> own = Connection();
    environment.connections.AddConnection(own);
    environment.connections.AddConnection(Connection());

    const auto job = std::make_shared<Disconnect>(environment, L"1", testbench::DisconnectRequest({}, own->GetId()));
    environment.lost = own->GetId();
    environment.lookupThatLoses = environment.lookups + 2; // the execution's own lookup finds it, the next doesn't
    job->Execute();
    EXPECT_EQ(environment.status.state, DtmState::Online);
    EXPECT_EQ(environment.answered.size(), 1U);
}

} // namespace
