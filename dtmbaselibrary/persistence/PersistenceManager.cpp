/*
 * Tracks the lock on a DTM's data set, the objects registered for saving and whether anything has
 * changed. m_lockCount counts the DTM's own holders, while m_frameGrants records what the frame
 * has granted. The last unlock calls Flush first, so that a save is requested while the lock is
 * still held. Before SetCollaborators, locking returns false, and Dtm and Device throw.
 */
#include "dtmbaselibrary/persistence/PersistenceManager.h"

#include "dtmbaselibrary/documents/DeviceType.h"
#include "dtmbaselibrary/foundation/CatchSequence.h"

#include <algorithm>

CPersistenceManager::~CPersistenceManager()
{
    if (m_lockCount > 0 || m_frameGrants)
        GetLogger().Log(LogLevel::Error, {}, "CPersistenceManager::~CPersistenceManager", L"Missing UnlockDataSet!");
}

void CPersistenceManager::SetCollaborators(Collaborators collaborators, IDTMBaseCallback& device)
{
    m_dtm.emplace(std::move(collaborators));
    m_device = &device;
}

void CPersistenceManager::ReleaseDevice()
{
    m_device = nullptr;
    m_objects.clear();
}

void CPersistenceManager::InitializeDevice(CDeviceType& deviceType)
{
    // The flag is set before the callback runs, so a run that follows a failed one still clears
    // what that one left.
    if (std::exchange(m_deviceInitialized, true)) {
        m_objects.clear();
        m_properties = {};
        Dtm().discardFunctionsAndChannels();
        Dtm().status.SetDataSetState(DataSetState::Default);
        Dtm().status.SetIsModifiedInDevice(false);
    }
    Device().Callback_InitNew(deviceType);
}

bool CPersistenceManager::LockDataSet()
{
    if (m_lockedElsewhere || !m_dtm || m_ended)
        return false;
    // Raised before the frame is asked: a nested call then finds 1, makes it 2 and returns true.
    // If the frame refuses, only this call's own share is taken off again.
    if (m_lockCount++ > 0)
        return true;
    const bool granted = m_dtm->containerServices.LockDataSet();
    // The DTM may have ended while the frame answered. Nothing is held then, and the container services have given
    // back a lock that the frame granted after the end.
    if (m_ended)
        return false;
    m_frameGrants = granted;
    if (!granted)
        --m_lockCount;
    return granted;
}

bool CPersistenceManager::UnlockDataSet()
{
    if (m_lockedElsewhere || !m_dtm || m_lockCount == 0)
        return false;
    if (m_lockCount == 1)
        Flush();
    // The count is read anew, because the frame may have called back while it saved.
    if (m_lockCount == 0)
        return false;
    if (--m_lockCount > 0 || !std::exchange(m_frameGrants, false))
        return true;
    if (m_dtm->containerServices.UnlockDataSet())
        return true;
    // After the end the frame is not asked again, so a refusal then leaves nothing held.
    if (!m_ended) {
        // The frame still grants the lock, so this holder counts again. The count is raised, not
        // set to 1, because a nested LockDataSet may have changed it during the answer.
        m_frameGrants = true;
        ++m_lockCount;
    }
    return false;
}

void CPersistenceManager::GiveBackLock()
{
    m_ended = true;
    m_lockCount = 0;
    if (!std::exchange(m_frameGrants, false) || !m_dtm)
        return;
    GetLogger().Log(LogLevel::Warning, {}, "CPersistenceManager::GiveBackLock", L"Missing UnlockDataSet!");
    m_dtm->containerServices.UnlockDataSet();
}

void CPersistenceManager::Flush()
{
    if (!m_dtm || !IsModified())
        return;
    // Takes the lock for the save if nobody holds it. The closing UnlockDataSet then calls Flush
    // again; if something is still modified, that inner call finds the lock held, asks once more
    // and goes no deeper.
    const bool lockedHere = !IsLocked() && LockDataSet();
    if (IsLocked())
        m_dtm->notification.SignalSaveRequest();
    if (lockedHere)
        UnlockDataSet();
}

bool CPersistenceManager::IsModified() const
{
    return m_modified || (m_dtm && m_dtm->deviceType.IsDirty()) || m_properties.IsDirty() ||
           std::ranges::any_of(m_objects, &IPersistence::IsDirty);
}

void CPersistenceManager::NotifyDevice(const CLocation& location, DtmEvent event) const
{
    // Device() is called inside the guarded function, so a missing device also ends up with
    // LogErrors.
    LogErrors([&] { return location.Text(); }, location, [&] { Device().Callback_Notify(event); });
}

const CPersistenceManager::Collaborators& CPersistenceManager::Dtm() const
{
    if (!m_dtm)
        throw CBaseException("CPersistenceManager::Dtm", ErrorCode::NotInitialized);
    return *m_dtm;
}

IDTMBaseCallback& CPersistenceManager::Device() const
{
    if (!m_device)
        throw CBaseException("CPersistenceManager::Device", ErrorCode::NotInitialized);
    return *m_device;
}
