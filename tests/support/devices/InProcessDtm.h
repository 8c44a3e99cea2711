#pragma once

#include "dtmbaselibrary/core/DTMBase.h"
#include "testbench/frame/Dtm.h"
#include "tests/support/devices/TestClock.h"
#include "tests/support/foundation/LogCapture.h"

com::Ptr<IUnknown> CreateInProcessDtm(std::shared_ptr<CDTMBase> device);

// A configured DTM around a device of this program's own, so that it runs on the test's clock and writes to its log.
template <class Device>
class InProcessDtm : public testing::Test {
protected:
    InProcessDtm() { dtm.StartNew(); }

    LogCapture log;
    TestClock clock;
    testbench::Frame frame;
    testbench::Dtm dtm{frame, CreateInProcessDtm(std::make_shared<Device>(clock))};
};
