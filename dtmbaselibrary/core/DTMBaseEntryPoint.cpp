/*
 * Wraps the work of the entry points so that they share one way of tracing, admitting calls and
 * handling failures. Each overload traces first and then goes through RunLogged, which logs a
 * failure and reports it as false, or RunReported, which also turns it into a COM error. Both
 * create an ActiveCall around the work; its count holds back a release that the frame asks for in
 * the middle of a call.
 */
#include "dtmbaselibrary/core/DTMBase.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"

// Admits an entry point's work, and keeps the DTM from terminating underneath it.
class CDTMBase::ActiveCall {
public:
    ActiveCall(CDTMBase& dtm, const CLocation& name) : m_dtm(dtm)
    {
        // Throws before the count goes up. The destructor doesn't run for an object whose
        // constructor threw, so the count stays balanced.
        if (!m_dtm.m_initialized)
            throw CBaseException(name, ErrorCode::NotInitialized);
        ++m_dtm.m_activeCalls;
    }
    ActiveCall(const ActiveCall&) = delete;
    ActiveCall& operator=(const ActiveCall&) = delete;
    ~ActiveCall()
    {
        // The count must drop before the pending release is looked at, or the outermost call would
        // still count as active. With one entry point nested in another it goes 1, 2, 1, 0, and a
        // waiting release is due only at 0.
        --m_dtm.m_activeCalls;
        m_dtm.FinishPendingRelease();
    }

private:
    CDTMBase& m_dtm;
};

HRESULT CDTMBase::EntryPoint(const CLocation& name, Condition condition, VARIANT_BOOL* result,
                             const std::function<bool()>& work)
{
    return EntryPoint<VARIANT_BOOL>(name, condition, result, S_OK, [&] { return com::ToVariantBool(work()); });
}

HRESULT CDTMBase::EntryPoint(const CLocation& name, Condition condition, BSTR* result, const TextWork& work)
{
    Trace(name);
    return com::Return(result, [&] {
        std::wstring text;
        RunLogged(name, condition, [&] { text = work(); });
        return com::Bstr(text).Detach();
    });
}

bool CDTMBase::EntryPoint(const CLocation& name, Condition condition, const Work& work)
{
    Trace(name);
    return RunLogged(name, condition, work);
}

HRESULT CDTMBase::ReportingEntryPoint(const CLocation& name, const Work& work)
{
    Trace(name);
    return RunReported(name, work);
}

HRESULT CDTMBase::ReportingEntryPoint(const CLocation& name, BSTR* result, const TextWork& work)
{
    Trace(name);
    return RunReported(name, result, work);
}

bool CDTMBase::RunLogged(const CLocation& name, Condition condition, const Work& work)
{
    return LogFailure(name.Unnamed(), [&] {
        // Comes before the state check, so a DTM that isn't initialized is refused with
        // NotInitialized whatever its state.
        const ActiveCall call(*this, name);
        if (condition)
            Status().VerifyCondition(*condition);
        work();
    });
}

HRESULT CDTMBase::RunReported(const CLocation& name, const Work& work)
{
    return com::Guard([&] {
        const CBaseException error = CollectErrors(name, [&] {
            const ActiveCall call(*this, name);
            work();
        });
        if (!error.IsSet())
            return S_OK;
        LogException(Callback_GetTag(), error);
        return error.SetComErrorInfo();
    });
}

HRESULT CDTMBase::RunReported(const CLocation& name, BSTR* result, const TextWork& work, std::wstring_view fallback)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    return com::Guard([&] {
        // The work overwrites the fallback only when it returns normally. After a failure the
        // caller therefore gets the fallback text together with the error code.
        std::wstring text(fallback);
        const HRESULT outcome = RunReported(name, [&] { text = work(); });
        *result = com::Bstr(text).Detach();
        return outcome;
    });
}

void CDTMBase::Log(LogLevel level, const CLocation& location, std::wstring_view message,
                   std::wstring_view details) const noexcept
{
    // The level is tested first, so a disabled level costs no call to the device's tag callback.
    // The guard is needed because an exception leaving a noexcept method would end the process.
    if (GetLogger().IsEnabled(level))
        com::Guard([&] { GetLogger().Log(level, Callback_GetTag(), location, message, details); });
}

void CDTMBase::Trace(const CLocation& name, std::wstring_view message, std::wstring_view details) const noexcept
{
    Log(LogLevel::LibraryTrace, name, message, details);
}

bool CDTMBase::LogFailure(const CLocation& location, const Work& work) const noexcept
{
    return LogErrors([this] { return Callback_GetTag(); }, location, work);
}

void CDTMBase::SignalError(const CLocation& location, ErrorCode code) const
{
    // The exception is never thrown; it is built only to get the description of the code.
    Notification().SignalError(CBaseException(location, code).GetDescription());
}
