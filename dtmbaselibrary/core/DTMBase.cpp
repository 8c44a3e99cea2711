/*
 * Starts and ends the life of a DTM and hands out the parts of its implementation object. The
 * accessors all lead to the one CDTMBaseImpl made in the constructor, so they work before
 * Initialize and after Terminate.
 */
#include "dtmbaselibrary/core/DTMBase.h"

#include "dtmbaselibrary/core/DTMBaseImpl.h"
#include "dtmbaselibrary/foundation/LanguageSupport.h"

namespace {

constexpr wchar_t DefaultLanguage[] = L"1033";

} // namespace

CDTMBase::CDTMBase() : m_impl(std::make_shared<CDTMBaseImpl>()) {}

CDTMBase::~CDTMBase()
{
    // Logs with an empty source instead of through Trace, which would ask Callback_GetTag: the
    // derived device that overrides the callbacks is already destroyed here.
    GetLogger().Log(LogLevel::LibraryTrace, L"", "CDTMBase::~CDTMBase");
}

bool CDTMBase::Initialize(HMODULE module, com::SelfReference self)
{
    LogFailure("", [&] {
        m_decoupler.Create(*this);
        Callback_InitializeLogging();
        m_impl->Initialize(*this, module, m_decoupler);
        // A failure before this line makes Initialize return false. One in the language step below
        // is logged, and the result is still true.
        m_initialized = true;
        // Not before: nothing would ever give the reference back after a failure.
        m_self = std::move(self);

        std::wstring language = GetLanguageSupport().GetLanguage();
        if (language.empty())
            language = DefaultLanguage;
        Callback_SetLanguage(language);
        m_impl->SetLanguage(language);
    });
    Trace("CDTMBase::Initialize");
    return m_initialized;
}

void CDTMBase::Terminate()
{
    Trace("CDTMBase::Terminate");
    // Cleared first, so an entry point called while the implementation shuts down is already
    // refused.
    m_initialized = false;
    LogFailure("", [&] { m_impl->Terminate(); });
}

IDTMStatus& CDTMBase::Status() const
{
    return *m_impl;
}

IDTMNotification& CDTMBase::Notification() const
{
    return *m_impl;
}

IContainerServices& CDTMBase::ContainerServices() const
{
    return *m_impl;
}

IFdtInterfaceAccess& CDTMBase::InterfaceAccess() const
{
    return *m_impl;
}

CPersistenceManager& CDTMBase::GetPersistenceManager() const
{
    return m_impl->GetPersistenceManager();
}

CFunctionManager& CDTMBase::GetFunctionManager() const
{
    return m_impl->GetFunctionManager();
}

CDeviceType& CDTMBase::GetDeviceType() const
{
    return m_impl->GetDeviceType();
}
