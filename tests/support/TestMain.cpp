#include "platform/com/TypeLibraryHold.h"
#include "platform/idl/TypeLibraries.h"
#include "tests/support/FatalFaults.h"
#include "tests/support/Watchdog.h"

#include <gmock/gmock.h>

#include <malloc.h>
#include <ole2.h>

#include <cstdlib>
#include <memory>

namespace {

// Fails the test that wrote outside a block, or into a freed one.
class HeapCheck : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override
    {
        EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr)) << "The process heap is corrupt";
        EXPECT_EQ(_heapchk(), _HEAPOK) << "The runtime's heap is corrupt";
    }
};

// A DTM DLL holds the type libraries of what its objects pass between threads from its first object to its unload.
// The DTM objects that a test builds itself come through no class factory, so the program holds them in the same way.
int RunHoldingTypeLibraries()
{
    const com::TypeLibraryHold marshalled({FdtLibrary, CompanionLibrary});
    return RUN_ALL_TESTS();
}

} // namespace

// Runs the tests in a single-threaded apartment, as a frame application runs its DTMs.
int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    CatchFatalFaults();

    auto& listeners = testing::UnitTest::GetInstance()->listeners();
    listeners.Append(std::make_unique<Watchdog>().release());
    listeners.Append(std::make_unique<HeapCheck>().release());

    if (FAILED(OleInitialize(nullptr)))
        return EXIT_FAILURE;
    const int result = RunHoldingTypeLibraries();
    OleUninitialize();
    return result;
}
