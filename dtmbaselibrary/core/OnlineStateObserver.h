/*
 * Declares the observer that stands between the state tracker and those who must hear of a
 * transition. It owns none of its four collaborators, so they have to outlive it. Between
 * Initialize and Unregister the tracker calls OnStateTransition directly, on whichever thread
 * notifies.
 */
#pragma once

#include "dtmbaselibrary/contracts/IDTMStatus.h"
#include "dtmbaselibrary/contracts/IFdtInterfaceAccess.h"
#include "dtmbaselibrary/core/StateTracker.h"
#include "dtmbaselibrary/core/UIManager.h"
#include "dtmbaselibrary/foundation/Location.h"

// Reports the states of the communication to the frame, in the form of its FDT version, and to the user interfaces.
class COnlineStateObserver : public IStateObserver {
public:
    COnlineStateObserver(CStateTracker& tracker, IFdtInterfaceAccess& frame, IDTMStatus& status, CUIManager& uiManager)
        : m_tracker(tracker), m_frame(frame), m_status(status), m_uiManager(uiManager)
    {}

    void Initialize();
    void Unregister();

    void OnStateTransition(DtmState previous, DtmState current, const std::wstring& argument) override;

private:
    void UseIDtmEvents(DtmState previous, DtmState current);
    void UseIDtmEvents2(DtmState previous, DtmState current, const std::wstring& argument);
    std::wstring MakeTransitionDocument(DtmState previous, DtmState current, const std::wstring& argument) const;
    // Runs the call to the frame and logs its failure, so that nothing of it reaches the tracker.
    void Report(const CLocation& location, const std::function<HRESULT()>& callFrame) const;

    CStateTracker& m_tracker;
    IFdtInterfaceAccess& m_frame;
    IDTMStatus& m_status;
    CUIManager& m_uiManager;
    // Empty before Initialize and again after Unregister.
    std::vector<CStateTracker::RegistrationId> m_registrations;
};
