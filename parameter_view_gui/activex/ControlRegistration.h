#pragma once

#include "platform/com/Ptr.h"
#include "platform/idl/Companion.h"

#include <string>

namespace gui {

// While this lives, the DTM sends the control its notifications, and keeps for it the data set's lock if it got it.
class ControlRegistration {
public:
    // Does nothing for a DTM that has no interface for it.
    ControlRegistration(IUnknown* dtm, const std::wstring& controlName, std::wstring invokeId,
                        IDtmActiveXControl& control);
    ControlRegistration(const ControlRegistration&) = delete;
    ControlRegistration& operator=(const ControlRegistration&) = delete;
    ~ControlRegistration();

    bool IsRegistered() const { return m_registration || m_services; }
    bool HasLock() const { return m_hasLock; }

private:
    com::Ptr<IDTMControlRegistration> m_registration;
    com::Ptr<IDTMBaseServices> m_services; // only without the other
    std::wstring m_invokeId;
    bool m_hasLock = false;
};

} // namespace gui
