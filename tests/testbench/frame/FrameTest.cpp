#include "testbench/frame/Frame.h"

#include "testbench/frame/ApartmentThread.h"
#include "testbench/frame/ComCalls.h"

#include <gmock/gmock.h>

#include <optional>
#include <thread>

namespace testbench {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Frame, RecordsOnItsOwnThreadWhatAnotherApartmentTellsIt)
{
    Frame frame;
    Marshalled<IFdtContainer> container(frame.Container());
    EXPECT_TRUE(frame.IsContainerHeld());

    ApartmentThread().Run([&] {
        const auto events = Require<IDtmEvents>(container.Take().Get());
        events->OnProgress(com::Bstr(L"tag"), com::Bstr(L"Loading"), 40, VARIANT_TRUE);
    });

    const auto call = frame.WaitFor(Call::OnProgress, L"tag");
    ASSERT_TRUE(call);
    EXPECT_THAT(call->arguments, ElementsAre(L"tag", L"Loading", L"40", L"true"));
    EXPECT_EQ(call->thread, GetCurrentThreadId());
    EXPECT_FALSE(frame.WaitFor(Call::OnProgress, L"another tag", Timeout(10)));
    EXPECT_FALSE(frame.IsContainerHeld());
}

// The caller of a call still queued when an apartment ends would wait for ever: Wine's COM drops such calls.
TEST(ApartmentThread, ServesTheCallsThatReachItAsItEnds)
{
    auto apartment = std::make_unique<ApartmentThread>();
    std::optional<Frame> frame;
    std::optional<Marshalled<IFdtContainer>> container;
    apartment->Run([&] { container.emplace(frame.emplace().Container()); });
    com::Ptr<IFdtContainer> proxy = container->Take();

    const win::Event busy;
    const std::jthread lastWork([&] {
        apartment->Run([&] {
            frame.reset();
            busy.Set();
            Sleep(300);
        });
    });
    busy.Wait();
    // While the apartment is still busy, it is told to end, and the release of the proxy waits in its queue.
    const std::jthread ender([&] {
        Sleep(50);
        apartment.reset();
    });
    proxy.Reset();
}

TEST(Frame, OffersTheInterfacesOfItsVersion)
{
    Frame older(FdtVersion::Fdt12);
    Frame newer(FdtVersion::Fdt121);
    newer.Withhold(__uuidof(IFdtTopology));

    EXPECT_FALSE(com::Query<IDtmEvents2>(older.Container()));
    EXPECT_FALSE(com::Query<IScanResponseEvents>(older.Container()));
    EXPECT_TRUE(com::Query<IFdtTopology>(older.Container()));
    EXPECT_TRUE(com::Query<IDtmEvents2>(newer.Container()));
    EXPECT_FALSE(com::Query<IFdtTopology>(newer.Container()));
}

TEST(Frame, MisbehavesOnRequest)
{
    Frame frame;
    const auto lock = [&] { return Ask(frame.Container(), &IFdtContainer::LockDataSet, L"tag"); };
    const auto save = [&] { return Ask(frame.Container(), &IFdtContainer::SaveRequest, L"tag"); };

    frame.Refuse(Call::LockDataSet);
    EXPECT_FALSE(lock());
    EXPECT_TRUE(save());
    frame.Fail(Call::SaveRequest);
    EXPECT_THROW(save(), std::runtime_error);

    frame.Behave();
    frame.FailNthCall(2);
    EXPECT_TRUE(lock());
    EXPECT_FALSE(frame.HasNthCallFailed());
    EXPECT_THROW(save(), std::runtime_error);
    EXPECT_TRUE(frame.HasNthCallFailed());
    EXPECT_TRUE(save());

    frame.ClearCalls();
    frame.OnCall(Call::SaveRequest, [&](const FrameCall&) {
        frame.Behave();
        lock();
    });
    EXPECT_TRUE(save());
    EXPECT_EQ(frame.Count(Call::LockDataSet), 1U);
}

TEST(Frame, KeepsAScanAnswerWhileItRecordsNothing)
{
    Frame frame;
    frame.SetRecording(false);
    Require<IScanResponseEvents>(frame.Container())->OnScanResult(com::Bstr(L"scan"), com::Bstr(L"found"));

    EXPECT_THAT(frame.Calls(), IsEmpty());
    EXPECT_EQ(frame.WaitForScan(L"scan"), L"found");
    EXPECT_FALSE(frame.WaitForScan(L"scan", Timeout(10)));
}

TEST(Frame, CreatesListsAndDeletesChildrenByChannel)
{
    Frame frame;
    const auto children = [&](const wchar_t* path) {
        return AskText(frame.Container(), &IFdtTopology::GetChildNodes, L"parent", path);
    };
    frame.Project().Link(L"parent/2", L"it's <here>");
    const std::wstring created = AskText(frame.Container(), &IFdtTopology::CreateChild, L"type", L"parent/1");

    EXPECT_EQ(ValueOf(children(L"parent/1"), L"//DtmSystemTag/@systemTag"), created);
    EXPECT_EQ(ValueOf(children(L"parent/2"), L"//DtmSystemTag/@systemTag"), L"it's <here>");
    EXPECT_FALSE(Ask(frame.Container(), &IFdtTopology::DeleteChild, created, L"parent/2"));
    EXPECT_TRUE(Ask(frame.Container(), &IFdtTopology::DeleteChild, created, L"parent/1"));
    EXPECT_THAT(frame.Project().Children(L"parent/1"), IsEmpty());
}

TEST(Frame, LetsTheViewHostAnswerOpenAndCloseRequests)
{
    Frame frame;
    frame.SetViewHost({.open = [](const auto&, const auto& functionCall) { return functionCall == L"known"; },
                       .close = [](const auto& invokeId) { return invokeId == L"open"; }});

    EXPECT_TRUE(Ask(frame.Container(), &IFdtActiveX::OpenActiveXControlRequest, L"tag", L"known"));
    EXPECT_FALSE(Ask(frame.Container(), &IFdtActiveX::CloseActiveXControlRequest, L"unknown"));
}

TEST(Frame, AContainerThatOutlivesItFailsItsCalls)
{
    const auto container = com::Ptr<IFdtContainer>(Frame().Container());
    EXPECT_THROW(Ask(container.Get(), &IFdtContainer::SaveRequest, L"tag"), std::runtime_error);
}

} // namespace
} // namespace testbench
