#pragma once

#include "testbench/controller/ControllerReply.h"
#include "testbench/controller/LoopbackServer.h"
#include "testbench/controller/ProfibusHead.h"

#include <memory>

namespace testbench {

// The PLC's controller: a TCP server on a free loopback port, with PROFINET heads and PROFIBUS slaves behind it.
// It listens from construction on, serves many DTMs at once, and answers without delay unless told otherwise.
// It shares no frame code with the drivers, so that the two check each other. Thread-safe.
//
//     Controller controller;
//     controller.AddProfinetHead(L"10.0.0.2").Plug(5, 3, {.primaryValue = 4.2F});
//     controller.FailNext(Fault::NotReady, 2);
class Controller {
public:
    static constexpr const wchar_t* Address = L"127.0.0.1";

    Controller();

    std::uint16_t Port() const { return m_port; }
    std::wstring PortText() const { return std::to_wstring(m_port); }

    // A head's address only names it inside the requests, and is never dialled. All that is added lives as long as
    // the controller.
    RemoteHead& AddProfinetHead(const std::wstring& address);
    // Two heads in front of the same instruments.
    RemoteHead& AddRedundantHeads(const std::wstring& primary, const std::wstring& secondary);
    // A redundant head that is down answers with status 6, and a plain one with a failure.
    void SetHeadDown(const std::wstring& address, bool down = true);

    ProfibusSlave& AddProfibusSlave(int masterSlot, int busAddress);
    ProfibusHead& AddProfibusHead(int masterSlot, int busAddress);

    // Spoils the next replies that the fault can affect: times of them or Always, and only of one service if given.
    void FailNext(Fault fault, int times = 1, std::optional<Service> only = std::nullopt);
    bool HasFaultsLeft() const { return !m_faults->IsEmpty(); }
    void ClearFaults() { m_faults->Clear(); }
    void SetLateness(std::chrono::milliseconds lateness) { m_lateness = lateness; }
    void SetErrorByte(std::uint8_t error) { m_errorByte = error; }

    // Every reply passes through this, on the server's thread.
    void Spoil(std::function<void(Bytes&)> spoil);

    // Keeps requests in flight: they are still received and recorded, but their replies wait. With a service, from the
    // next request of that service on, so that the exchanges before it can run.
    void HoldReplies(std::optional<Service> from = std::nullopt);
    void ReleaseReplies();

    // Stop drops all connections and refuses new ones until Start, which listens on the same port again.
    void Stop();
    void Start();

    std::vector<ControllerRequest> Requests() const;
    void ClearRequests();
    // For long runs. The counts go on.
    void StopRecording() { m_recording = false; }
    // Since construction or ClearRequests.
    std::size_t RequestCount() const { return m_requestCount; }
    std::size_t ConnectionCount() const { return m_connectionCount; }

private:
    struct ProfinetHead {
        std::shared_ptr<RemoteHead> channels;
        bool redundant = false;
        bool down = false;
    };

    // The instrument's answer to a connection's last write, which its reads collect.
    struct PendingAnswer {
        int slot = 0;
        int channel = 0;
        std::optional<Bytes> frame;
    };

    using Segments = std::vector<LoopbackServer::Segment>;
    static constexpr int NoService = -1;

    LoopbackServer::Session NewSession();
    std::optional<LoopbackServer::Reply> Serve(ByteView received, PendingAnswer& pending);
    void Record(const ControllerRequest& request);
    ControllerReply Route(const ControllerRequest& request, PendingAnswer& pending);
    ControllerReply ServeProfinet(const ControllerRequest& request, PendingAnswer& pending);
    ControllerReply ServeProfibus(const ControllerRequest& request);
    LoopbackServer::Reply Schedule(const ControllerRequest& request, const Bytes& reply);
    void AddSlave(int masterSlot, int busAddress, std::shared_ptr<ProfibusSlave> slave);

    const std::shared_ptr<FaultPlan> m_faults = std::make_shared<FaultPlan>();
    std::atomic<std::chrono::milliseconds> m_lateness{std::chrono::milliseconds(200)};
    std::atomic<std::uint8_t> m_errorByte = controller_error::General;
    std::atomic<bool> m_holding = false;
    std::atomic<int> m_holdingFrom = NoService;
    std::atomic<bool> m_recording = true;
    std::atomic<std::size_t> m_requestCount = 0;
    std::atomic<std::size_t> m_connectionCount = 0;
    std::atomic<std::uint16_t> m_port = 0;

    mutable std::mutex m_mutex; // guards the plant and the requests
    std::map<std::wstring, ProfinetHead> m_heads;
    std::map<std::pair<int, int>, std::shared_ptr<ProfibusSlave>> m_slaves;
    std::vector<ControllerRequest> m_requests;
    std::function<void(Bytes&)> m_spoil;

    std::mutex m_serverMutex;
    std::optional<LoopbackServer> m_server; // last, because its thread uses all of the above
};

} // namespace testbench
