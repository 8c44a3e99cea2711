/*
 * Tests how a device's data set is written to and read from a stream, how changes to it are
 * tracked, and how the lock on it is shared with the frame. Small functions build the expected
 * bytes by hand, so the stored layout is checked independently of the code that writes it. Dtm
 * plays the device: its manager calls back into it to accept a type, set up the persistent objects
 * and hear of events, while mocks stand in for the frame and its notifications. The lock tests
 * make the frame's answers call back into the manager, which must keep its count right meanwhile.
 */
#include "dtmbaselibrary/persistence/PersistenceManager.h"

#include "dtmbaselibrary/documents/DeviceType.h"
#include "dtmbaselibrary/documents/StringObject.h"
#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "tests/support/contracts/FakeDTMStatus.h"
#include "tests/support/contracts/MockContainerServices.h"
#include "tests/support/contracts/MockDTMNotification.h"
#include "tests/support/foundation/LogCapture.h"
#include "tests/support/foundation/Matchers.h"

namespace {

using testing::ElementsAre;
using testing::InSequence;
using testing::IsEmpty;
using testing::NiceMock;
using testing::Return;
using testing::StrictMock;

// Writes the low 32 bits, lowest byte first: 300 gives 2C 01 00 00.
std::string Number(size_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

// The length counts bytes, not characters, and no terminator follows: "A" gives 02 00 00 00 41 00.
std::string Text(std::wstring_view text)
{
    const size_t size = text.size() * sizeof(wchar_t);
    return Number(size) + std::string(reinterpret_cast<const char*>(text.data()), size);
}

std::string Header(unsigned version, unsigned objectCount)
{
    return Text(L"786733B6-1A38-4008-8279-35199C31106C") + Number(version) + Number(objectCount);
}

std::string Property(std::wstring_view key, VARTYPE type, const std::string& value)
{
    // A VARTYPE has two bytes, so just the first two of the four are kept: VT_I4 gives 03 00.
    return Text(key) + Number(type).substr(0, sizeof(type)) + value;
}

std::wstring TypeDocument(const std::wstring& name = L"Head")
{
    return L"<fdt:DtmDeviceType xmlns:fdt='x-schema:FDTDataTypesSchema.xml'><fdt:VersionInformation name='" + name +
           L"'/></fdt:DtmDeviceType>";
}

// A complete data set of version 4. After the type document come the data set state (3, read back
// as AllDataLoaded), the flag for changes in the device, the number of properties with one
// property, and the two objects in the order in which they were added.
std::string WholeDataSet()
{
    return Header(4, 2) + Text(TypeDocument()) + Number(3) + Number(1) + Number(1) +
           Property(L"key", VT_I4, Number(7)) + Text(L"A") + Text(L"B");
}

com::Ptr<IStream> StreamOf(const std::string& bytes, LONGLONG position = 0)
{
    com::Ptr<IStream> stream = CStreamWrapper::CreateMemoryStream();
    stream->Write(bytes.data(), bytes.size(), nullptr);
    stream->Seek({.QuadPart = position}, STREAM_SEEK_SET, nullptr);
    return stream;
}

// Can fail while it is being written. As the second object it does so after the first has already
// gone to the stream.
class BreakableObject : public CStringObject {
public:
    std::wstring GetXML() const override { return broken ? throw std::runtime_error("broken") : GetValue(); }

    bool broken = false;
};

// A device of the type "Head" with two persistent objects, and all that its persistence manager works with.
struct Dtm : IDTMBaseCallback {
    Dtm()
    {
        // The last collaborator is a callback that sets the counter back to 0. Since
        // Callback_InitNew raises it, the counter tells how often the device was set up since it
        // was last cleared.
        manager.SetCollaborators({status, notification, frame, deviceType, [this] { functionsAndChannels = 0; }},
                                 *this);
    }

    bool Callback_AcceptDeviceType(const CDeviceType& type) override { return type.GetVerInfo_Name() == L"Head"; }

    void Callback_InitNew(CDeviceType&) override
    {
        first.SetValue(L"first");
        second.SetValue(L"second");
        // The order of these two calls is the order of the objects in the stream.
        manager.AddPersistentObject(first);
        manager.AddPersistentObject(second);
        ++functionsAndChannels;
    }

    void Callback_Notify(DtmEvent event) override
    {
        // Recorded before the throw, so the list is complete even when notifications fail.
        events.push_back(event);
        if (notifyThrows)
            throw std::runtime_error("not now");
    }

    void StartNew()
    {
        CDeviceType type(TypeDocument());
        manager.InitializeDevice(type);
        // The manager works with the member deviceType, which stays unbound until this copy. A
        // save needs it bound, so the copy belongs to every new start; a load fills it by itself.
        type.CopyTo(deviceType);
    }

    std::string Save(bool clearDirty = true)
    {
        const com::Ptr<IStream> stream = CStreamWrapper::CreateMemoryStream();
        manager.Save(stream, clearDirty);
        std::string bytes(GetStreamSize(stream.Get()), '\0');
        // The write has left the position at the end, so reading has to go back to the start.
        stream->Seek({}, STREAM_SEEK_SET, nullptr);
        stream->Read(bytes.data(), bytes.size(), nullptr);
        return bytes;
    }

    FakeDTMStatus status;
    // Calls to this mock that a test does not expect are ignored. On the frame's strict mock they
    // fail the test, so a lock test also proves which calls do not reach the frame.
    NiceMock<MockDTMNotification> notification;
    StrictMock<MockContainerServices> frame;
    CDeviceType deviceType;
    CStringObject first;
    BreakableObject second;
    // Declared after the collaborators and objects it refers to, so it is destroyed before them.
    // Its destruction also logs a lock that is still held.
    CPersistenceManager manager;
    int functionsAndChannels = 0;
    std::vector<DtmEvent> events;
    bool notifyThrows = false;
};

TEST(DataSet, IsWrittenInTheStoredLayoutAndItsSizeIsKnownBeforehand)
{
    Dtm dtm;
    dtm.StartNew();
    dtm.status.dataSetState = DataSetState::InvalidModified;
    dtm.status.modifiedInDevice = true;
    dtm.manager.GetPropertyStore().Set(L"key", com::Variant(7L));
    const std::string expected = Header(4, 2) + Text(dtm.deviceType.GetXML()) + Number(2) + Number(1) + Number(1) +
                                 Property(L"key", VT_I4, Number(7)) + Text(L"first") + Text(L"second");

    // The size run must neither raise events nor clear the changes, which the next two checks
    // confirm before the real save.
    EXPECT_EQ(dtm.manager.CalculatePersistSize(), expected.size());
    EXPECT_TRUE(dtm.manager.IsModified());
    EXPECT_THAT(dtm.events, IsEmpty());
    EXPECT_EQ(dtm.Save(), expected);
    EXPECT_THAT(dtm.events, ElementsAre(DtmEvent::BeforeSave, DtmEvent::AfterSave));
}

TEST(DataSet, EveryVersionLoads)
{
    using enum DataSetState;
    const std::string type = Text(TypeDocument());
    const std::string objects = Text(L"A") + Text(L"B");
    const std::string noProperties = Number(0);
    // Version 1 has the same content as a data set without a header. Version 2 adds the state,
    // version 3 the flag for changes in the device, where 5 counts as true, and version 4 the
    // properties. A higher version is read like version 4. Objects that the stream lacks keep
    // their initial values, and surplus ones are ignored. A data set in an older layout or with
    // too few objects counts as modified right after the load.
    const struct {
        const char* name;
        std::string bytes;
        DataSetState state;
        bool modifiedInDevice;
        std::wstring values;
        bool modified;
    } cases[] = {
        {"no header", type + objects, Default, false, L"A B", true},
        {"1", Header(1, 2) + type + objects, Default, false, L"A B", true},
        {"1, fewer objects", Header(1, 1) + type + objects, Default, false, L"A second", true},
        {"2", Header(2, 2) + type + Number(1) + objects, ValidModified, false, L"A B", true},
        {"3", Header(3, 2) + type + Number(2) + Number(5) + objects, InvalidModified, true, L"A B", true},
        {"4", WholeDataSet(), AllDataLoaded, true, L"A B", false},
        {"4, no objects", Header(4, 0) + type + Number(0) + Number(0) + noProperties + objects, Default, false,
         L"first second", true},
        {"9, more objects", Header(9, 3) + type + Number(0) + Number(0) + noProperties + objects + Text(L"C"), Default,
         false, L"A B", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Dtm dtm;
        dtm.manager.Load(StreamOf(row.bytes));
        EXPECT_EQ(dtm.deviceType.GetVerInfo_Name(), L"Head");
        EXPECT_EQ(dtm.status.GetDataSetState(), row.state);
        EXPECT_EQ(dtm.status.IsModifiedInDevice(), row.modifiedInDevice);
        EXPECT_EQ(dtm.first.GetValue() + L" " + dtm.second.GetValue(), row.values);
        EXPECT_EQ(dtm.manager.IsModified(), row.modified);
        EXPECT_THAT(dtm.events, ElementsAre(DtmEvent::BeforeLoad, DtmEvent::AfterLoad));
    }
}

TEST(DataSet, IsReadFromThePositionOfTheStreamUnlessThatIsItsEnd)
{
    const std::string headerless = Text(TypeDocument()) + Text(L"A") + Text(L"B");
    // The first two streams have five foreign bytes in front and start behind them, once with and
    // once without a header. The third stands at its end, where nothing is left to read, and is
    // read from its beginning instead.
    for (const auto& stream : {StreamOf("other" + WholeDataSet(), 5), StreamOf("other" + headerless, 5),
                               StreamOf(WholeDataSet(), WholeDataSet().size())}) {
        Dtm dtm;
        dtm.manager.Load(stream);
        EXPECT_EQ(dtm.second.GetValue(), L"B");
    }
}

TEST(DataSet, ARefusedOneChangesNothing)
{
    // Completes an otherwise valid data set, so the refusal can come only from the type or the
    // state of the device.
    const std::string rest = Number(3) + Number(1) + Number(0) + Text(L"A") + Text(L"B");
    const struct {
        std::wstring type;
        DtmState state;
        ErrorCode error;
    } cases[] = {
        {TypeDocument(L"Another"), DtmState::Up, ErrorCode::DeviceTypeNotSupported},
        {L"<FDT/>", DtmState::Up, ErrorCode::InvalidXmlFormat},
        {TypeDocument(), DtmState::Zombie, ErrorCode::RejectedByStateMachine},
    };
    for (const auto& row : cases) {
        Dtm dtm;
        dtm.status.state = row.state;
        EXPECT_THAT([&] { dtm.manager.Load(StreamOf(Header(4, 2) + Text(row.type) + rest)); }, ThrowsCode(row.error));
        EXPECT_FALSE(dtm.deviceType.IsBound());
        EXPECT_EQ(dtm.functionsAndChannels, 0);
        // The stream holds the state 3, which must not reach the device before the data set is
        // accepted.
        EXPECT_EQ(dtm.status.GetDataSetState(), DataSetState::Default);
        // A refused load skips BeforeLoad but still reports AfterLoad.
        EXPECT_THAT(dtm.events, ElementsAre(DtmEvent::AfterLoad));
    }
}

TEST(DataSet, CannotNameAComClassToCreate)
{
    for (const VARTYPE type : {VT_UNKNOWN, VT_DISPATCH}) {
        const std::string nullObject(sizeof(CLSID), '\0');
        const std::string bytes = Header(4, 0) + Text(TypeDocument()) + Number(0) + Number(0) + Number(1) +
                                  Property(L"key", type, nullObject);
        // A property of an object type ends the load with an error, even though the data set
        // around it is complete.
        EXPECT_THAT([&] { Dtm().manager.Load(StreamOf(bytes)); }, ThrowsCode(ErrorCode::StreamError));
    }
}

TEST(DataSet, OneThatIsCutShortFailsAndLeavesNothingForTheNextStart)
{
    Dtm fresh;
    fresh.StartNew();
    // The saved bytes of a new device serve as the reference for every device below.
    const std::string newDataSet = fresh.Save();
    const std::string whole = WholeDataSet();

    // Cuts the data set after each possible number of bytes, from none up to one less than the
    // whole.
    for (size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        Dtm dtm;
        EXPECT_THROW(dtm.manager.Load(StreamOf(whole.substr(0, size))), CBaseException);
        // The same device is then used again, by turns for a new start and for a complete load,
        // since either may follow a failed load.
        if (size % 2 == 0) {
            dtm.StartNew();
        } else {
            dtm.manager.Load(StreamOf(newDataSet));
            EXPECT_FALSE(dtm.manager.IsModified());
        }
        // A late cut can fail after the device has been set up. The count is 1 only if that setup
        // was cleared before the next one; otherwise it would be 2.
        EXPECT_EQ(dtm.functionsAndChannels, 1);
        // Equal bytes show that no property, object or value of the failed load was left behind.
        // The assertion ends the test at the first size that differs.
        ASSERT_EQ(dtm.Save(), newDataSet);
    }
}

TEST(DataSet, AReloadKeepsTheDeviceAndLeavesTheDataSetModified)
{
    Dtm dtm;
    dtm.StartNew();
    dtm.manager.GetPropertyStore().Set(L"older", com::Variant(1L));
    // Clears the changes made so far, so the modified flag checked at the end comes from the
    // reload.
    dtm.Save();
    // In this state a first load is refused, as tested above, but a device that has been started
    // can still reload.
    dtm.status.state = DtmState::Zombie;

    dtm.manager.Load(StreamOf(WholeDataSet()));

    EXPECT_EQ(dtm.first.GetValue(), L"A");
    // A reload adds its properties to those already there instead of replacing them.
    EXPECT_TRUE(dtm.manager.GetPropertyStore().Contains(L"older"));
    EXPECT_TRUE(dtm.manager.IsModified());
}

TEST(DataSet, EachKindOfChangeCountsUntilASaveClearsItAndTellsTheFrameOnce)
{
    // Four places can hold a change: the manager's own flag, the device type, the properties and a
    // persistent object.
    const std::function<void(Dtm&)> changes[] = {
        [](Dtm& dtm) { dtm.manager.SetModified(); },
        [](Dtm& dtm) { dtm.deviceType.SetSubDeviceType(L"other"); },
        [](Dtm& dtm) { dtm.manager.GetPropertyStore().Set(L"key", com::Variant(1L)); },
        [](Dtm& dtm) { dtm.second.SetValue(L"other"); },
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(&change - changes);
        Dtm dtm;
        dtm.manager.Load(StreamOf(WholeDataSet()));
        change(dtm);
        // A save that must not clear the changes writes the data but leaves it modified.
        dtm.Save(false);
        EXPECT_TRUE(dtm.manager.IsModified());

        // The frame is told after the flags are cleared, so it already sees an unmodified data
        // set. The second save below has no change to clear and stays silent.
        EXPECT_CALL(dtm.notification, SignalParameterChanged).WillOnce([&] { EXPECT_FALSE(dtm.manager.IsModified()); });
        dtm.Save();
        dtm.Save();
    }
}

TEST(DataSet, ASaveThatFailsHalfWayLeavesTheChangesUnsaved)
{
    Dtm dtm;
    // A freshly loaded data set is unmodified, so the check after the failure speaks for the
    // changed first object. That object was written before the second failed, yet must not count
    // as saved.
    dtm.manager.Load(StreamOf(WholeDataSet()));
    dtm.first.SetValue(L"changed");
    dtm.second.broken = true;
    EXPECT_CALL(dtm.notification, SignalParameterChanged).Times(0);

    EXPECT_THAT([&] { dtm.Save(); }, ThrowsCode(ErrorCode::StandardException));

    EXPECT_TRUE(dtm.manager.IsModified());
    // The closing event comes even when the save throws, so a device can rely on the pair.
    EXPECT_EQ(dtm.events.back(), DtmEvent::AfterSave);
}

TEST(DataSet, CannotBeWrittenWithoutADeviceTypeAndSaysSoAlikeInASizeRun)
{
    // Both devices were never started and so have no type. The size run takes the same path as the
    // save, and the same function name appears in both error locations.
    const std::function<void()> writes[] = {[] { Dtm().Save(); }, [] { Dtm().manager.CalculatePersistSize(); }};
    for (const auto& write : writes) {
        SCOPED_TRACE(&write - writes);
        const CBaseException error = CollectErrors("", write);
        EXPECT_EQ(error.GetErrorCode(), ErrorCode::NotInitialized);
        EXPECT_THAT(error.GetLocation(), HasText(L"\nCPersistenceManager::WriteToStream\n"));
    }
}

TEST(DataSet, ADeviceThatFailsInItsNotificationsStopsNeitherLoadNorSave)
{
    const LogCapture log;
    Dtm dtm;
    dtm.notifyThrows = true;
    dtm.manager.Load(StreamOf(WholeDataSet()));
    // The objects loaded above come out complete although every notification threw.
    EXPECT_TRUE(dtm.Save().ends_with(Text(L"A") + Text(L"B")));
    // Two events for the load and two for the save, each logged once.
    EXPECT_EQ(log.Count(LogLevel::Error, L"not now"), 4U);
}

TEST(DataSetLock, OnlyTheOutermostReachesTheFrameWhichSavesBeforeTheUnlock)
{
    Dtm dtm;
    const InSequence sequence;
    EXPECT_CALL(dtm.frame, LockDataSet).WillOnce(Return(true));
    EXPECT_CALL(dtm.notification, SignalSaveRequest);
    EXPECT_CALL(dtm.frame, UnlockDataSet).WillOnce(Return(true));

    // The count goes to 2 with a single call to the frame. The first unlock brings it to 1 without
    // the frame, the second to 0 with a save request and then the frame's unlock. The third finds
    // nothing held and returns false.
    EXPECT_TRUE(dtm.manager.LockDataSet() && dtm.manager.LockDataSet());
    EXPECT_TRUE(dtm.manager.UnlockDataSet());
    EXPECT_TRUE(dtm.manager.IsLocked());
    EXPECT_TRUE(dtm.manager.UnlockDataSet());
    EXPECT_FALSE(dtm.manager.IsLocked());
    EXPECT_FALSE(dtm.manager.UnlockDataSet());
}

TEST(DataSetLock, ARefusalChangesNothingAndALockLeftOverIsLogged)
{
    const LogCapture log;
    {
        Dtm dtm;
        EXPECT_CALL(dtm.frame, LockDataSet).WillOnce(Return(false)).WillOnce(Return(true));
        EXPECT_CALL(dtm.frame, UnlockDataSet).WillOnce(Return(false));
        // The refused lock adds nothing to the count, so the next one asks the frame again.
        EXPECT_FALSE(dtm.manager.LockDataSet());
        EXPECT_TRUE(dtm.manager.LockDataSet());

        dtm.manager.SetLockedElsewhere(true);
        // While the data set is locked elsewhere, all three answer false even though this manager
        // holds a lock. That lock is kept and shows again once the mark is taken away.
        EXPECT_FALSE(dtm.manager.LockDataSet() || dtm.manager.UnlockDataSet() || dtm.manager.IsLocked());
        dtm.manager.SetLockedElsewhere(false);

        // The frame refuses the unlock, so the lock stays held and is still there when the device
        // ends.
        EXPECT_FALSE(dtm.manager.UnlockDataSet());
        EXPECT_TRUE(dtm.manager.IsLocked());
    }
    // Counted after the inner scope, because the entry is written when the manager is destroyed.
    EXPECT_EQ(log.Count(LogLevel::Error, L"Missing UnlockDataSet!"), 1U);
}

TEST(DataSetLock, OneTakenWhileTheFrameSavesOutlastsTheUnlock)
{
    Dtm dtm;
    EXPECT_CALL(dtm.frame, LockDataSet).WillOnce(Return(true));
    EXPECT_CALL(dtm.notification, SignalSaveRequest).WillOnce([&] { return dtm.manager.LockDataSet(); });

    dtm.manager.LockDataSet();
    // The lock taken during the save request raises the count from 1 to 2, and this unlock lowers
    // it to 1. The frame must not be asked to unlock, and its strict mock would report it.
    EXPECT_TRUE(dtm.manager.UnlockDataSet());
    EXPECT_TRUE(dtm.manager.IsLocked());
}

TEST(DataSetLock, ALockAskedForFromInsideTheFramesAnswerSharesTheFirst)
{
    for (const bool granted : {true, false}) {
        SCOPED_TRACE(granted);
        Dtm dtm;
        EXPECT_CALL(dtm.frame, LockDataSet).WillOnce([&] {
            // The inner request succeeds at once and does not reach the frame a second time,
            // though the outer one is still unanswered.
            EXPECT_TRUE(dtm.manager.LockDataSet());
            return granted;
        });
        // Nothing to give back for a lock that the frame refused, even though it was shared meanwhile.
        ON_CALL(dtm.frame, UnlockDataSet).WillByDefault(Return(true));
        EXPECT_CALL(dtm.frame, UnlockDataSet).Times(granted ? 1 : 0);

        // If granted, the count is 2: one unlock leaves it locked and the second reaches the
        // frame. If refused, the outer caller gets false and only the inner share remains. Its
        // unlock succeeds without the frame, and a further one returns false.
        EXPECT_EQ(dtm.manager.LockDataSet(), granted);
        EXPECT_TRUE(dtm.manager.UnlockDataSet());
        EXPECT_EQ(dtm.manager.IsLocked(), granted);
        EXPECT_EQ(dtm.manager.UnlockDataSet(), granted);
        EXPECT_FALSE(dtm.manager.IsLocked());
    }
}

TEST(DataSetLock, ALockAskedForFromInsideTheFramesLastUnlockIsAskedForAnew)
{
    Dtm dtm;
    const InSequence sequence;
    EXPECT_CALL(dtm.frame, LockDataSet).WillOnce(Return(true));
    // At this point the old lock is already on its way out, so the inner request cannot share it
    // and goes to the frame as a new lock.
    EXPECT_CALL(dtm.frame, UnlockDataSet).WillOnce([&] { return dtm.manager.LockDataSet(); });
    EXPECT_CALL(dtm.frame, LockDataSet).WillOnce(Return(true));
    EXPECT_CALL(dtm.frame, UnlockDataSet).WillOnce(Return(true));

    dtm.manager.LockDataSet();
    EXPECT_TRUE(dtm.manager.UnlockDataSet());
    // The new lock survives the unlock that it was taken in, and needs an unlock of its own.
    EXPECT_TRUE(dtm.manager.IsLocked());
    EXPECT_TRUE(dtm.manager.UnlockDataSet());
}

TEST(DataSetLock, TheEndGivesBackOnceWhateverIsStillHeldWithoutAskingForASave)
{
    const LogCapture log;
    {
        Dtm dtm;
        dtm.StartNew();
        EXPECT_CALL(dtm.frame, LockDataSet).WillOnce(Return(true));
        EXPECT_CALL(dtm.notification, SignalSaveRequest).Times(0);
        // The refusal makes no difference at the end: the lock counts as given back and is not
        // tried again.
        EXPECT_CALL(dtm.frame, UnlockDataSet).WillOnce(Return(false));
        dtm.manager.LockDataSet();
        dtm.manager.LockDataSet();

        // Two locks are held, yet one call returns them both with a single unlock to the frame.
        // The repeated call finds nothing to do.
        dtm.manager.GiveBackLock();
        dtm.manager.GiveBackLock();

        EXPECT_FALSE(dtm.manager.IsLocked() || dtm.manager.UnlockDataSet());
    }
    // Giving back what was left over logs a warning. The error from the destruction does not
    // follow, because nothing is held by then.
    EXPECT_EQ(log.Count(LogLevel::Warning, L"Missing UnlockDataSet!"), 1U);
    EXPECT_EQ(log.Count(LogLevel::Error, L"Missing UnlockDataSet!"), 0U);
}

// The frame releases the DTM from inside its answer to the first lock or the last unlock, and the DTM ends there.
TEST(DataSetLock, TheEndThatComesWhileTheFrameAnswersLeavesNothingHeldAndNoCountBelowZero)
{
    for (const bool inUnlock : {false, true}) {
        for (const bool granted : {true, false}) {
            SCOPED_TRACE(testing::Message() << (inUnlock ? "unlock " : "lock ") << (granted ? "granted" : "refused"));
            const LogCapture log;
            {
                Dtm dtm;
                const auto endAndAnswer = [&] {
                    dtm.manager.GiveBackLock();
                    return granted;
                };
                if (inUnlock) {
                    EXPECT_CALL(dtm.frame, LockDataSet).WillOnce(Return(true));
                    EXPECT_CALL(dtm.frame, UnlockDataSet).WillOnce(endAndAnswer);
                    ASSERT_TRUE(dtm.manager.LockDataSet());
                    // The unlock passes on the frame's answer, though the lock was given up while
                    // the frame was still answering.
                    EXPECT_EQ(dtm.manager.UnlockDataSet(), granted);
                } else {
                    EXPECT_CALL(dtm.frame, LockDataSet).WillOnce(endAndAnswer);
                    // Even a granted lock is reported as refused, since the manager had ended
                    // before the answer came. The strict mock also checks that no unlock is sent
                    // for it.
                    EXPECT_FALSE(dtm.manager.LockDataSet());
                }
                // After the end the manager refuses new locks by itself, without asking the frame.
                EXPECT_FALSE(dtm.manager.IsLocked() || dtm.manager.UnlockDataSet() || dtm.manager.LockDataSet());
            }
            EXPECT_EQ(log.Count(LogLevel::Error, L"Missing UnlockDataSet!"), 0U);
        }
    }
}

TEST(DataSetLock, AFlushAsksForASaveOnlyOfChangesAndOnlyUnderALock)
{
    Dtm dtm;
    // A new device counts as modified until its first save, so the first flush has something to
    // save.
    dtm.StartNew();
    const InSequence sequence;
    EXPECT_CALL(dtm.frame, LockDataSet).WillOnce(Return(false)).WillOnce(Return(true));
    // Saving inside the request clears the changes. The first flush gets no lock and therefore
    // asks for no save, the second goes through lock, save and unlock, and the third finds nothing
    // modified and leaves the frame alone.
    EXPECT_CALL(dtm.notification, SignalSaveRequest).WillOnce([&] { return !dtm.Save().empty(); });
    EXPECT_CALL(dtm.frame, UnlockDataSet).WillOnce(Return(true));

    dtm.manager.Flush();
    dtm.manager.Flush();
    dtm.manager.Flush();
}

} // namespace
