/*
 * Gives the parent DTM a COM sink that lives on a thread of its own and forwards each event to a
 * weakly held target. The constructor starts Run and waits until the sink is registered, and
 * GetSinkForThread then fetches it for the calling thread. The destructor only signals stop; Run
 * withdraws the sink and keeps pumping messages for a limited time, until the proxy is destroyed.
 * The events and the registered sink are in a State shared by both sides.
 */
#include "dtmbaselibrary/communication/SinkThread.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/GIT.h"
#include "dtmbaselibrary/foundation/MessagePump.h"
#include "platform/com/Apartment.h"
#include "platform/com/Automation.h"
#include "platform/idl/TypeLibraries.h"
#include "platform/threading/Event.h"
#include "platform/threading/Thread.h"

namespace {

constexpr DWORD StartTimeoutMilliseconds = 10'000;
constexpr DWORD ReleaseTimeoutMilliseconds = 10'000;

class CCommunicationEventsProxy final : public com::ComObject<com::Dual<IFdtCommunicationEvents, FdtLibrary, IDispatch>,
                                                              com::Dual<IFdtCommunicationEvents2, FdtLibrary>> {
public:
    CCommunicationEventsProxy(std::weak_ptr<ICommunicationEvents> target, std::shared_ptr<win::Event> destroyed)
        : m_target(std::move(target)), m_destroyed(std::move(destroyed))
    {}
    // Runs when the last reference is released, and ends the final wait in Run.
    ~CCommunicationEventsProxy() override { m_destroyed->Set(); }

    HRESULT STDMETHODCALLTYPE OnAbort(BSTR reference) override
    {
        return Forward(&ICommunicationEvents::OnAbort, reference);
    }

    HRESULT STDMETHODCALLTYPE OnConnectResponse(BSTR invokeId, BSTR response) override
    {
        return Forward(&ICommunicationEvents::OnConnectResponse, invokeId, response);
    }

    HRESULT STDMETHODCALLTYPE OnConnectResponseWithVersion(BSTR invokeId, BSTR version, BSTR response) override
    {
        return Forward(&ICommunicationEvents::OnConnectResponseWithVersion, invokeId, version, response);
    }

    HRESULT STDMETHODCALLTYPE OnDisconnectResponse(BSTR invokeId, BSTR response) override
    {
        return Forward(&ICommunicationEvents::OnDisconnectResponse, invokeId, response);
    }

    HRESULT STDMETHODCALLTYPE OnTransactionResponse(BSTR invokeId, BSTR response) override
    {
        return Forward(&ICommunicationEvents::OnTransactionResponse, invokeId, response);
    }

private:
    template <class Event, class... Texts>
    HRESULT Forward(Event event, Texts... texts) const noexcept
    {
        // The locked pointer keeps the target alive during the call. If it is already gone, the
        // event is dropped and the caller still gets S_OK.
        if (const std::shared_ptr<ICommunicationEvents> target = m_target.lock())
            LogErrors(L"", "", [&] { (*target.*event)(com::ToString(texts)...); });
        return S_OK;
    }

    std::weak_ptr<ICommunicationEvents> m_target;
    std::shared_ptr<win::Event> m_destroyed;
};

} // namespace

// Owned jointly by CSinkThread and its thread, since either may end first.
struct CSinkThread::State {
    win::Event started;
    win::Event stop;
    CGlobalInterface<IFdtCommunicationEvents> sink;
};

CSinkThread::CSinkThread(std::weak_ptr<ICommunicationEvents> target, const std::wstring& tag)
    : m_state(std::make_shared<State>())
{
    const win::Thread thread =
        win::Thread::Start([state = m_state, target = std::move(target), tag] { Run(*state, target, tag); });
    // Three cases fail: no thread, no signal within 10,000 ms, or a signal without a registered
    // sink.
    if (!thread || !m_state->started.Wait(StartTimeoutMilliseconds) || !m_state->sink) {
        // The destructor doesn't run when the constructor throws, so a thread that starts late has
        // to be told to stop here.
        m_state->stop.Set();
        throw CBaseException("CCommunicationProvider::Initialize", ErrorCode::ThreadCreationFailed);
    }
}

CSinkThread::~CSinkThread()
{
    m_state->stop.Set();
}

com::Ptr<IFdtCommunicationEvents> CSinkThread::GetSinkForThread() const
{
    return m_state->sink.Get();
}

void CSinkThread::Run(State& state, const std::weak_ptr<ICommunicationEvents>& target, const std::wstring& tag)
{
    // Declared first and so destroyed last, after the other locals of this thread.
    const com::Apartment apartment;
    // Shared with the proxy, which may outlive this function if the parent holds it beyond the
    // release timeout.
    const auto destroyed = std::make_shared<win::Event>();
    const bool registered =
        LogErrors(tag, "", [&] { state.sink.Reset(com::Make<CCommunicationEventsProxy>(target, destroyed).Get()); });
    // Set after a failure as well, so that the constructor learns of it at once and doesn't sit
    // out its timeout.
    state.started.Set();
    if (!registered)
        return;

    // Messages are pumped during the wait so that calls from other apartments can get in.
    WaitWithMessagePump(state.stop.Get());
    // Withdraws our own registration. The proxy then lives only as long as someone else still
    // refers to it.
    state.sink.Reset();
    // The parent's release has to come in through this apartment too, so this wait also pumps, for
    // at most 10,000 ms.
    WaitWithMessagePump(destroyed->Get(), ReleaseTimeoutMilliseconds);
}
