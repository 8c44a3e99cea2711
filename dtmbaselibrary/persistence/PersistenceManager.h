#pragma once

#include "dtmbaselibrary/contracts/IContainerServices.h"
#include "dtmbaselibrary/contracts/IDTMBaseCallback.h"
#include "dtmbaselibrary/contracts/IDTMNotification.h"
#include "dtmbaselibrary/contracts/IDTMStatus.h"
#include "dtmbaselibrary/contracts/IPersistence.h"
#include "dtmbaselibrary/foundation/Repository.h"
#include "dtmbaselibrary/persistence/StorageHeader.h"

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// Writes and reads a DTM's data set, knows whether it has changed, and counts the DTM's locks on it.
// Use it on the frame's thread; only SetModified may be called on any.
class CPersistenceManager {
public:
    struct Collaborators {
        IDTMStatus& status;
        IDTMNotification& notification;
        IContainerServices& containerServices;
        CDeviceType& deviceType;
        // Removes the functions and channels that the device made in Callback_InitNew.
        std::function<void()> discardFunctionsAndChannels;
    };

    CPersistenceManager() = default;
    CPersistenceManager(const CPersistenceManager&) = delete;
    CPersistenceManager& operator=(const CPersistenceManager&) = delete;
    ~CPersistenceManager();

    void SetCollaborators(Collaborators collaborators, IDTMBaseCallback& device);
    // Lets go of the device and its objects, which may then be destroyed.
    void ReleaseDevice();

    // Runs Callback_InitNew, after discarding whatever an earlier run and a failed load have left.
    void InitializeDevice(CDeviceType& deviceType);
    // Not owned. The order of registration is the order in the data set.
    void AddPersistentObject(IPersistence& object) { m_objects.push_back(&object); }
    IRepository& GetPropertyStore() { return m_properties; }

    // Only the first lock and the last unlock reach the frame. False when it refuses, or another party holds the lock.
    // The frame may call back while it answers: a lock then shares the one being asked for, and after the last unlock
    // it asks anew.
    bool LockDataSet();
    bool UnlockDataSet();
    // For the end of the DTM: the frame gets back the lock that it still grants, whoever failed to unlock. No save is
    // asked for, as the frame may already have let go of the DTM. From then on the lock is refused, also to a request
    // that is still waiting for the frame's answer.
    void GiveBackLock();
    bool IsLocked() const { return m_lockCount > 0 && !m_lockedElsewhere; }
    void SetLockedElsewhere(bool locked) { m_lockedElsewhere = locked; }
    // Asks the frame to save, if there is anything to save.
    void Flush();

    void SetModified() { m_modified = true; }
    bool IsModified() const;

    // These three throw only CBaseException.
    void Save(const com::Ptr<IStream>& stream, bool clearDirty);
    void Load(const com::Ptr<IStream>& stream);
    std::uint32_t CalculatePersistSize();

private:
    enum class WriteRun { Save, Size };

    void WriteToStream(const com::Ptr<IStream>& stream, bool clearDirty, WriteRun run);
    void WriteRecords(CStreamWrapper stream) const;
    void ClearDirty();
    void ReadDataSet(CStreamWrapper stream);
    void ReadFirstTime(CStreamWrapper& stream, const CStorageHeader& header, CDeviceType& storedType);
    void ReadValues(CStreamWrapper& stream, const CStorageHeader& header);
    void NotifyDevice(const CLocation& location, DtmEvent event) const;

    // Both throw NotInitialized when there is none.
    const Collaborators& Dtm() const;
    IDTMBaseCallback& Device() const;

    std::optional<Collaborators> m_dtm;
    IDTMBaseCallback* m_device = nullptr;
    bool m_deviceInitialized = false;
    std::vector<IPersistence*> m_objects;
    CRepository m_properties;
    std::atomic<bool> m_modified = true;
    unsigned m_lockCount = 0;   // the DTM's own holders of the lock
    bool m_frameGrants = false; // the frame has granted the lock and not yet had it back
    bool m_ended = false;       // GiveBackLock has run
    bool m_lockedElsewhere = false;
};
