#pragma once

#include "platform/com/Apartment.h"
#include "platform/com/Ptr.h"
#include "platform/idl/Fdt.h"
#include "testbench/frame/FrameCall.h"
#include "testbench/frame/FrameDocuments.h"
#include "testbench/frame/MessageLoop.h"
#include "testbench/frame/Topology.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testbench {

class FrameContainer;

// Shows and closes the user interfaces that DTMs ask for. Each function gives the frame's answer.
struct ViewHost {
    std::function<bool(const std::wstring& systemTag, const std::wstring& functionCall)> open;
    std::function<bool(const std::wstring& invokeId)> close;
};

// A frame application on the calling thread, which it puts into a single-threaded apartment. It accepts every request
// until it is told otherwise, and it must outlive its DTMs. Use it on that thread only.
class Frame {
public:
    explicit Frame(FdtVersion version = FdtVersion::Fdt121);
    ~Frame();

    FdtVersion Version() const { return m_version; }
    IFdtContainer* Container() const;
    Topology& Project() { return m_topology; }

    // Whether anybody else holds the container, be it through a proxy or the global interface table.
    bool IsContainerHeld() const;

    // What it offers. As FDT 1.2 it starts without IDtmEvents2 and IScanResponseEvents.
    void Offer(const IID& frameInterface);
    void Withhold(const IID& frameInterface);
    bool Offers(const IID& frameInterface) const;
    void SetSchemaPath(std::wstring path) { m_schemaPath = std::move(path); }
    void SetDialogAnswer(std::wstring answer) { m_dialogAnswer = std::move(answer); }
    void SetViewHost(ViewHost host) { m_viewHost = std::move(host); }

    // What it was told, oldest first; also the calls that it refused or failed.
    std::vector<FrameCall> Calls() const;
    std::vector<FrameCall> Calls(Call call) const;
    size_t Count(Call call) const { return Calls(call).size(); }
    std::vector<std::wstring> ErrorMessages() const;
    void ClearCalls();
    void SetRecording(bool on) { m_recording = on; }

    // Pumps until the record holds such a call, with the given first argument (a system tag or an invoke id) if any.
    std::optional<FrameCall> WaitFor(Call call, const std::optional<std::wstring>& firstArgument = {},
                                     Timeout timeout = DefaultTimeout);

    // Pumps until the scan's answer arrives through either event interface, also while nothing is recorded.
    std::optional<std::wstring> WaitForScan(const std::wstring& invokeId, Timeout timeout = DefaultTimeout);

    // How it misbehaves. A refused call does nothing and answers S_OK with VARIANT_FALSE, an empty text or no DTM.
    void Refuse(Call call) { Fail(call, S_OK); }
    void Fail(Call call, HRESULT result = E_FAIL) { m_script.results[call] = result; }
    // Fails one call of whatever kind; 1 is the next.
    void FailNthCall(size_t n, HRESULT result = E_FAIL);
    bool HasNthCallFailed() const { return m_script.callsUntilFailure == 0; }
    // Runs inside the call, before the frame answers, and may call back into the DTM.
    void OnCall(Call call, std::function<void(const FrameCall&)> action) { m_script.actions[call] = std::move(action); }
    // Forgets all of the above.
    void Behave() { m_script = {}; }

private:
    friend class Dtm;
    friend class FrameContainer;

    struct Script {
        std::map<Call, HRESULT> results;
        std::map<Call, std::function<void(const FrameCall&)>> actions;
        size_t callsUntilFailure = 0;
        HRESULT nthResult = E_FAIL;
    };

    // Records the call and plays the script. Returns the scripted result, or none when the frame is to do the work.
    std::optional<HRESULT> Receive(const FrameCall& call);
    // The events that end a request are kept until they are taken, whatever happens to the record.
    std::optional<FrameCall> TakeCompletion(Call event, const std::wstring& firstArgument);

    com::Apartment m_apartment;
    FdtVersion m_version;
    com::Ptr<FrameContainer> m_container;
    Topology m_topology;
    std::vector<IID> m_withheld;
    std::wstring m_schemaPath;
    std::wstring m_dialogAnswer;
    ViewHost m_viewHost;
    Script m_script;
    bool m_recording = true;
    // A DTM under test may wrongly call from its own threads; the record has to survive that to show it.
    mutable std::mutex m_mutex;
    std::vector<FrameCall> m_calls;
    std::map<std::pair<Call, std::wstring>, FrameCall> m_completions;
};

} // namespace testbench
