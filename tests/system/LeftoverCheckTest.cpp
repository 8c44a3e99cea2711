#include "tests/support/system/LeftoverCheck.h"
#include "testbench/frame/Dtm.h"
#include "tests/system/DtmModules.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

using namespace testing;

namespace {

// Every other test here relies on this check, which depends on details of the system.
TEST(LeftoverCheck, FindsAllThatALivingDtmHolds)
{
    testbench::Frame frame;
    auto check = std::make_unique<LeftoverCheck>(std::vector{TestDeviceModule.Dll()}, std::chrono::milliseconds(0));
    testbench::Dtm dtm(frame, TestDeviceModule.progId);
    dtm.StartNew();
    frame.Withhold(IID_IDtmEvents); // the check takes the DTM's way to the frame away

    TestPartResultArray failures;
    {
        const ScopedFakeTestPartResultReporter reporter(&failures);
        check.reset();
    }

    std::vector<std::string> messages;
    for (int i = 0; i < failures.size(); ++i)
        messages.emplace_back(failures.GetTestPartResult(i).message());
    EXPECT_THAT(messages,
                ElementsAre(HasSubstr("A thread is left"), HasSubstr("still in use"), HasSubstr("A window is left"),
                            HasSubstr("interface table"), HasSubstr("stays loaded")));
}

} // namespace
