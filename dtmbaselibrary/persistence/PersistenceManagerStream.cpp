/*
 * Writes a device's data set to a stream and reads it back, record by record in one fixed order.
 * Save and CalculatePersistSize share WriteToStream; the size run writes into a memory stream and
 * measures the result. Load goes through ReadDataSet, which lets the device judge the stored type
 * first, then takes the first-load path or the reload path depending on whether a device type is
 * already bound.
 */
#include "dtmbaselibrary/persistence/PersistenceManager.h"

#include "dtmbaselibrary/documents/DeviceType.h"
#include "dtmbaselibrary/foundation/CatchSequence.h"

// A data set is: the header, the device type, the data-set state, the modified-in-device flag, the property store and
// one text for each registered object.

namespace {

constexpr char WriteMethod[] = "CPersistenceManager::WriteToStream";
constexpr char ReadMethod[] = "CPersistenceManager::ReadFromStream";

CLocation WithoutSource(std::string_view method)
{
    return std::wstring(method.begin(), method.end());
}

} // namespace

void CPersistenceManager::Save(const com::Ptr<IStream>& stream, bool clearDirty)
{
    WriteToStream(stream, clearDirty, WriteRun::Save);
}

std::uint32_t CPersistenceManager::CalculatePersistSize()
{
    return RethrowErrors("CPersistenceManager::CalculatePersistSize", [&] {
        const com::Ptr<IStream> stream = CStreamWrapper::CreateMemoryStream();
        // Measuring saves nothing, so the dirty flags must survive it.
        WriteToStream(stream, false, WriteRun::Size);
        return GetStreamSize(stream.Get());
    });
}

// A size run tells the device nothing: nothing of the data set leaves the DTM.
void CPersistenceManager::WriteToStream(const com::Ptr<IStream>& stream, bool clearDirty, WriteRun run)
{
    // Taken before ClearDirty resets the flags, because the change signal goes out only when there
    // was something to clear.
    const bool wasModified = IsModified();
    if (run == WriteRun::Save)
        NotifyDevice(WriteMethod, DtmEvent::BeforeSave);
    // The error is held back rather than thrown at once, so that the device gets AfterSave to
    // match BeforeSave even when the save fails.
    CBaseException error = CollectErrors(WithoutSource(WriteMethod), [&] {
        WriteRecords(CStreamWrapper(stream));
        // Only now, or a save that fails half-way would make unsaved changes look saved.
        if (clearDirty)
            ClearDirty();
        if (clearDirty && wasModified)
            Dtm().notification.SignalParameterChanged();
    });
    if (run == WriteRun::Save)
        NotifyDevice(WriteMethod, DtmEvent::AfterSave);
    if (error.IsSet())
        error.Rethrow(WriteMethod);
}

void CPersistenceManager::WriteRecords(CStreamWrapper stream) const
{
    // ReadDataSet and ReadValues consume the records in exactly this order. A new record needs its
    // own StorageVersion and a matching read under a version test, or older data sets would be
    // read out of step.
    CStorageHeader(static_cast<std::uint32_t>(m_objects.size())).Write(stream);
    stream.WriteString(Dtm().deviceType.GetXML());
    stream.WriteDWORD(static_cast<std::uint32_t>(Dtm().status.GetDataSetState()));
    stream.WriteDWORD(Dtm().status.IsModifiedInDevice() ? 1 : 0);
    m_properties.Save(stream);
    for (const IPersistence* object : m_objects)
        stream.WriteString(object->GetXML());
}

void CPersistenceManager::ClearDirty()
{
    Dtm().deviceType.ClearDirty();
    m_properties.ClearDirty();
    for (IPersistence* object : m_objects)
        object->ClearDirty();
    m_modified = false;
}

void CPersistenceManager::Load(const com::Ptr<IStream>& stream)
{
    // As in a save, the device hears AfterLoad whether or not the reading worked, and the caller
    // gets the error after that.
    CBaseException error =
        CollectErrors(WithoutSource(ReadMethod), [&] { ReadDataSet(CStreamWrapper(stream, ObjectRecords::Refuse)); });
    NotifyDevice(ReadMethod, DtmEvent::AfterLoad);
    if (error.IsSet())
        error.Rethrow(ReadMethod);
}

void CPersistenceManager::ReadDataSet(CStreamWrapper stream)
{
    stream.FindInitialReadPosition();
    const CStorageHeader header = CStorageHeader::Read(stream);

    CDeviceType storedType;
    storedType.LoadFromXML(stream.ReadString());
    // A refused type ends the load here, before ReadValues overwrites the state, the properties or
    // the objects.
    if (!Device().Callback_AcceptDeviceType(storedType))
        throw CBaseException(ReadMethod, ErrorCode::DeviceTypeNotSupported);

    if (Dtm().deviceType.IsBound()) {
        ReadValues(stream, header);
        // A reload replaces the values of a DTM that already has its type, so the result counts as
        // modified.
        m_modified = true;
    } else {
        ReadFirstTime(stream, header, storedType);
    }
}

void CPersistenceManager::ReadFirstTime(CStreamWrapper& stream, const CStorageHeader& header, CDeviceType& storedType)
{
    if (Dtm().status.GetState() == DtmState::Zombie)
        throw CBaseException(ReadMethod, ErrorCode::RejectedByStateMachine, L"Reload in state Zombie not allowed!");

    InitializeDevice(storedType);
    storedType.CopyTo(Dtm().deviceType);
    try {
        ReadValues(stream, header);
    } catch (...) {
        // Without a device type the next load is a first load again, and keeps nothing of this one.
        CDeviceType().CopyTo(Dtm().deviceType);
        throw;
    }
    m_modified = storedType.IsDirty();
}

void CPersistenceManager::ReadValues(CStreamWrapper& stream, const CStorageHeader& header)
{
    NotifyDevice(ReadMethod, DtmEvent::BeforeLoad);
    // Each test guards a record that older versions lack. A version 2 data set has the state but
    // neither the flag nor the property store, so its object records follow directly after the
    // state. A headerless one goes straight to them.
    if (header.GetVersion() >= StorageVersion::DataSetState)
        Dtm().status.SetDataSetState(static_cast<DataSetState>(stream.ReadDWORD()));
    if (header.GetVersion() >= StorageVersion::ModifiedInDevice)
        Dtm().status.SetIsModifiedInDevice(stream.ReadDWORD() != 0);
    if (header.GetVersion() >= StorageVersion::PropertyStore)
        m_properties.Load(stream);
    // The shorter side ends the loop. With five registered objects and a header count of 3,
    // objects 0 to 2 are read and the last two keep what they hold; surplus records stay unread.
    for (size_t index = 0; index < m_objects.size() && header.HasObject(index); ++index)
        m_objects[index]->LoadFromXML(stream.ReadString());
}
