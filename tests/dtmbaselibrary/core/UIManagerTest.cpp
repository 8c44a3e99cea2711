/*
 * Runs a CUIManager against a strict mock of the frame and a nice mock of the notification sink,
 * with RecordingControl objects as the registered user interfaces. Controls are opened through the
 * fixture, notifications go out through the manager, and the recorded texts, return values and
 * mock expectations show the result. A notification may arrive only once messages are pumped, so a
 * test calls Take on the control that is served last and then reads the other control's list
 * directly.
 */
#include "dtmbaselibrary/core/UIManager.h"

#include "platform/window/Window.h"
#include "testbench/frame/ApartmentThread.h"
#include "testbench/frame/ComCalls.h"
#include "tests/dtmbaselibrary/core/RecordingControl.h"
#include "tests/support/contracts/MockContainerServices.h"
#include "tests/support/contracts/MockDTMNotification.h"
#include "tests/support/foundation/Matchers.h"

namespace {

using testbench::PumpUntil;
using testbench::ReferenceCount;
using testing::_;
using testing::ElementsAre;
using testing::InSequence;
using testing::IsEmpty;
using testing::NiceMock;
using testing::Return;
using testing::StrEq;

// The frame mock is strict, so a call that a test did not expect fails it, while the nice
// notification mock lets unexpected calls pass.
class UIManagerTest : public testing::Test {
protected:
    UIManagerTest() { manager.Initialize(frame, notification); }
    // Runs before the members are destroyed, so the manager is shut off while the frame and the
    // notification mock still exist. For tests that call Terminate themselves this is a second
    // call.
    ~UIManagerTest() override { manager.Terminate(); }

    com::Ptr<RecordingControl> Open(const std::wstring& name, const std::wstring& invokeId)
    {
        auto control = com::Make<RecordingControl>();
        manager.RegisterControl(name, invokeId, control.Get());
        return control;
    }

    void Send(const std::wstring& document) { manager.NotifyAll(NotificationKind::Status, document); }

    std::shared_ptr<MockContainerServices> frame = std::make_shared<testing::StrictMock<MockContainerServices>>();
    NiceMock<MockDTMNotification> notification;
    CUIManager manager;
};

TEST_F(UIManagerTest, AControlServesOneFunctionOrAllAsItsNameSays)
{
    // A plain name serves whatever function id is asked for, here 3. "Single.7=FunctionId" is
    // taken apart into the name "Single" and the id 7, so neither another id nor the whole text
    // finds it. Names are compared with their case.
    Open(L"View", L"1");
    Open(L"Single.7=FunctionId", L"2");

    EXPECT_TRUE(manager.IsControlRegistered(L"View", 3));
    EXPECT_FALSE(manager.IsControlRegistered(L"view", 3));
    EXPECT_TRUE(manager.IsControlRegistered(L"Single", 7));
    EXPECT_FALSE(manager.IsControlRegistered(L"Single", -1));
    EXPECT_FALSE(manager.IsControlRegistered(L"Single.7=FunctionId", -1));
}

TEST_F(UIManagerTest, NotificationsReachTheirControlsInOrderPastOneThatCannotBeReached)
{
    // A null control is registered ahead of the others, so a delivery that stopped at the first
    // failure would reach neither of them.
    manager.RegisterControl(L"Absent", L"0", nullptr);
    const auto view = Open(L"View", L"1");
    const auto explorer = Open(L"Explorer", L"2");

    Send(L"first");
    manager.NotifyControl(L"Explorer", NotificationKind::ExplorerView, L"tree");
    manager.NotifyControl(L"Nobody", NotificationKind::ExplorerView, L"lost");
    Send(L"last");

    // The number before the colon is the kind: Status arrives as 1, ExplorerView as 3. The
    // explorer is registered after the view, so once it has "last" the view has it too and needs
    // no pumping.
    EXPECT_THAT(explorer->Take(3), ElementsAre(L"1:first", L"3:tree", L"1:last"));
    EXPECT_THAT(view->received, ElementsAre(L"1:first", L"1:last"));
}

TEST_F(UIManagerTest, UnregisteringRemovesTheFirstControlOfThatIdWhateverItsCase)
{
    // Two registrations signal twice, then the removal reports the closed id as it was registered,
    // "id" and not "ID", and last signals the changed list. The unknown id "other" must signal
    // nothing, or the counts no longer fit.
    const InSequence sequence;
    EXPECT_CALL(notification, SignalFunctionChanged).Times(2);
    EXPECT_CALL(notification, SingalApplicationClosed(StrEq(L"id")));
    EXPECT_CALL(notification, SignalFunctionChanged);
    const auto first = Open(L"First", L"id");
    Open(L"Second", L"id");

    manager.UnregisterControl(L"other");
    manager.UnregisterControl(L"ID");

    // The one reference left is the test's own, so the manager has released the control. The
    // second control under the same id stays registered.
    EXPECT_EQ(ReferenceCount(*static_cast<IUpdateUI*>(first.Get())), 1U);
    EXPECT_TRUE(manager.IsControlRegistered(L"Second", 1));
}

TEST_F(UIManagerTest, AControlThatUnregistersInsideANotificationGetsNoMore)
{
    const auto leaving = Open(L"Leaving", L"1");
    const auto staying = Open(L"Staying", L"2");
    // Runs inside UpdateUI, after the text was recorded, so the manager has to bear losing an
    // entry while it is still delivering to it.
    leaving->onUpdate = [&] { manager.UnregisterControl(L"1"); };

    Send(L"first");
    Send(L"second");

    // The leaving control comes first in the order, so when the staying one has "second", a wrong
    // delivery to the other would already have been recorded.
    EXPECT_THAT(staying->Take(2), ElementsAre(L"1:first", L"1:second"));
    EXPECT_THAT(leaving->received, ElementsAre(L"1:first"));
}

TEST_F(UIManagerTest, ShutdownClosesEveryControlOnceAndDoesNotWaitForOneThatStays)
{
    Open(L"Closing", L"1");
    const auto staying = Open(L"Staying", L"2");
    // This control unregisters while it is being asked to close, so the list shrinks under the
    // running Shutdown.
    EXPECT_CALL(*frame, CloseActiveXRequest(StrEq(L"1"), Delivery::Direct)).WillOnce([&] {
        manager.UnregisterControl(L"1");
        return true;
    });
    // This one refuses. The notification sent meanwhile must be dropped, and the nested Shutdown
    // must not ask again, since WillOnce allows a single request.
    EXPECT_CALL(*frame, CloseActiveXRequest(StrEq(L"2"), Delivery::Direct)).WillOnce([&] {
        Send(L"while closing");
        manager.Shutdown();
        return false;
    });
    EXPECT_CALL(notification, SingalApplicationClosed(StrEq(L"1")));
    EXPECT_CALL(notification, SignalFunctionChanged).Times(0);

    manager.Shutdown();

    EXPECT_THAT(staying->received, IsEmpty());
    // The refusing control stays registered after Shutdown returns. Terminate then drops the
    // manager's reference and leaves only the test's.
    EXPECT_TRUE(manager.HasControls());
    manager.Terminate();
    EXPECT_EQ(ReferenceCount(*static_cast<IUpdateUI*>(staying.Get())), 1U);
}

TEST_F(UIManagerTest, AControlThatComesOnceShutdownHasBegunIsTurnedAway)
{
    EXPECT_CALL(notification, SignalFunctionChanged).Times(0);
    manager.Shutdown();

    EXPECT_FALSE(manager.RegisterControl(L"Late", L"1", com::Make<RecordingControl>().Get()));

    EXPECT_FALSE(manager.HasControls());
}

TEST_F(UIManagerTest, ShutdownServesAWorkerThatIsStillCallingIntoItsThread)
{
    win::Window ofThisThread;
    ofThisThread.Create({});
    // These are declared before viewThread and so outlive it, as the handler that runs there uses
    // them by reference.
    const win::Event delivering;
    std::atomic<bool> delivered = false;
    testbench::ApartmentThread viewThread;
    viewThread.Run([&] {
        Open(L"View", L"1")->onUpdate = [&] {
            delivering.Set();
            Sleep(500); // outlasts the short waits
            // SendMessageW returns only when the thread that owns the window has taken the
            // message. Shutdown must therefore keep serving sent messages while it waits, or both
            // threads would block each other.
            SendMessageW(ofThisThread.Hwnd(), WM_NULL, 0, 0);
            delivered = true;
        };
    });
    // With no action given the mock returns false, so the control stays registered.
    EXPECT_CALL(*frame, CloseActiveXRequest);
    Send(L"under way");
    // Makes sure the handler is already running on the other thread before Shutdown begins.
    delivering.Wait();

    manager.Shutdown();

    EXPECT_TRUE(delivered);
    // Lets go of the control while its thread still exists. The fixture's destructor would come
    // only after viewThread is gone.
    manager.Terminate();
}

TEST_F(UIManagerTest, ACloseRequestKeepsTheServicesAliveOnAThreadOfItsOwn)
{
    const win::Event mayAnswer;
    const DWORD caller = GetCurrentThreadId();
    const std::weak_ptr<IContainerServices> watched = frame;
    EXPECT_CALL(*frame, CloseActiveXRequest(StrEq(L"1"), Delivery::Direct)).WillOnce([&] {
        EXPECT_NE(GetCurrentThreadId(), caller);
        return mayAnswer.Wait();
    });

    ASSERT_TRUE(manager.CloseActiveXRequest(L"1"));
    // Drops the test's own share. The request still waits for its answer on the other thread, so
    // it must hold a share itself, and once it ends nothing else may keep the services alive.
    frame.reset();
    EXPECT_FALSE(watched.expired());
    mayAnswer.Set();

    EXPECT_TRUE(PumpUntil([&] { return watched.expired(); }));
    EXPECT_FALSE(manager.CloseActiveXRequest(L"1"));
}

TEST_F(UIManagerTest, AFunctionIsOpenedThroughTheFrameWhichMayRefuse)
{
    std::wstring functionCall;
    // The frame accepts the first request and refuses the second, and the manager hands on each
    // answer. The saved text shows that the id 5 ends up in the function call document.
    EXPECT_CALL(*frame, OpenActiveXRequest(_))
        .WillOnce(testing::DoAll(testing::SaveArg<0>(&functionCall), Return(true)))
        .WillOnce(Return(false));

    EXPECT_TRUE(manager.CreateFunctionCallDocument(5));
    EXPECT_THAT(ValuesAt(functionCall, L"//FDTFunctionCall/@func:functionId"), ElementsAre(L"5"));
    EXPECT_FALSE(manager.CreateFunctionCallDocument(5));
}

} // namespace
