/*
 * Registers a control with its DTM through whichever of two interfaces the DTM offers, and
 * unregisters it through the same one on destruction, handing back the lock result from the
 * registration.
 */
#include "parameter_view_gui/activex/ControlRegistration.h"

#include "platform/com/Automation.h"

namespace gui {

// The second query depends on m_registration, which is declared, and therefore initialized, before
// m_services.
ControlRegistration::ControlRegistration(IUnknown* dtm, const std::wstring& controlName, std::wstring invokeId,
                                         IDtmActiveXControl& control)
    : m_registration(com::Query<IDTMControlRegistration>(dtm)),
      m_services(m_registration ? nullptr : com::Query<IDTMBaseServices>(dtm)), m_invokeId(std::move(invokeId))
{
    const com::Bstr name(controlName);
    const com::Bstr id(m_invokeId);
    VARIANT_BOOL locked = VARIANT_FALSE;
    if (m_registration)
        m_registration->RegisterControl(name, id, &control, VARIANT_TRUE, &locked);
    else if (m_services)
        m_services->RegisterActiveXControl(name, id, &control, VARIANT_TRUE, &locked);
    m_hasLock = com::IsVariantTrue(locked);
}

ControlRegistration::~ControlRegistration()
{
    // An exception leaving a destructor would end the process, so failures of the DTM stop here.
    com::Guard([this] {
        const com::Bstr id(m_invokeId);
        VARIANT_BOOL ignored = VARIANT_FALSE;
        if (m_registration)
            m_registration->UnregisterControl(id, com::ToVariantBool(m_hasLock), &ignored);
        else if (m_services)
            m_services->UnregisterActiveXControl(id, com::ToVariantBool(m_hasLock), &ignored);
    });
}

} // namespace gui
