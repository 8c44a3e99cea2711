#pragma once

#include "testbench/frame/ComCalls.h"
#include "testbench/frame/Dtm.h"
#include "testbench/test_device/TestDeviceItems.h"
#include "tests/support/system/LeftoverCheck.h"
#include "tests/support/system/LogFile.h"
#include "tests/system/DtmModules.h"

#include <gmock/gmock.h>

// A test device in a frame, created but not yet started. Every test ends with the DLL unloaded.
class TestDeviceFixture : public testing::Test {
protected:
    explicit TestDeviceFixture(testbench::FdtVersion version = testbench::FdtVersion::Fdt121) : frame(version) {}

    // Its log holds every level and would grow from run to run.
    static void SetUpTestSuite()
    {
        std::error_code ignored;
        remove(TestDeviceModule.LogPath(), ignored);
    }

    // Leaves the DTM configured and saved, and forgets what happened on the way.
    void Start(testbench::UserLevel level = testbench::UserLevel::PlanningEngineer)
    {
        dtm.StartNew(level);
        dtm.Save();
        frame.ClearCalls();
        log.Take();
    }

    std::wstring ParametersWithTag(const std::wstring& tag) const
    {
        std::wstring text = dtm.Parameters();
        const std::wstring old = L"tag=\"" + Tag() + L'"';
        return text.replace(text.find(old), old.size(), L"tag=\"" + tag + L'"');
    }

    std::wstring Tag() const { return testbench::ValueOf(dtm.Status(), L"//@tag"); }
    IUnknown* Object() const { return dtm.As<IUnknown>().Get(); }

    LeftoverCheck leftovers{{TestDeviceModule.Dll()}};
    LogFile log{TestDeviceModule.LogPath()};
    testbench::Frame frame;
    testbench::Dtm dtm{frame, testbench::test_device::ProgId};
};

// For LogFile::TakeErrors.
inline auto OneRecordWith(const std::string& text)
{
    return testing::ElementsAre(testing::HasSubstr(text));
}
