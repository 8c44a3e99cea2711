/*
 * Passes COM interfaces between threads through the global interface table and checks that a call
 * runs on the thread that registered the object, and that a revoked or zero cookie yields no
 * interface.
 */
#include "dtmbaselibrary/foundation/GIT.h"

#include "dtmbaselibrary/foundation/MessagePump.h"
#include "platform/com/Apartment.h"
#include "platform/com/ComObject.h"
#include "platform/threading/Thread.h"
#include "tests/support/foundation/Matchers.h"

namespace {

class Callee final : public com::ComObject<IPersist> {
public:
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override
    {
        *id = {};
        calledOn = GetCurrentThreadId();
        return S_OK;
    }

    DWORD calledOn = 0;
};

TEST(GIT, AnotherThreadCallsTheObjectInItsOwnApartment)
{
    {
        const auto callee = com::Make<Callee>();
        const CGlobalInterface<IPersist> entry(callee.Get());
        const win::Thread caller = win::Thread::Start([&] {
            const com::Apartment apartment;
            CLSID id;
            entry.Get()->GetClassID(&id);
        });
        // The call comes back to this thread as a message, so a wait that did not pump would leave
        // both threads blocked.
        ASSERT_TRUE(WaitWithMessagePump(caller.Get()));
        EXPECT_EQ(callee->calledOn, GetCurrentThreadId());
    }
    // The inner scope has released the entry and the callee by now; a reference left over would
    // keep the module locked.
    EXPECT_FALSE(com::IsModuleLocked());
}

TEST(GIT, ARevokedOrRefusedEntryGivesNothing)
{
    const auto callee = com::Make<Callee>();
    const DWORD cookie = GetGIT().RegisterInterface(callee.Get(), IID_IPersist);
    HRESULT answer = S_OK;
    EXPECT_TRUE(GetGIT().GetInterface<IPersist>(cookie, answer));
    EXPECT_EQ(answer, S_OK);
    GetGIT().RevokeInterface(cookie);
    EXPECT_FALSE(GetGIT().GetInterface<IPersist>(cookie, answer));
    EXPECT_TRUE(FAILED(answer));
    EXPECT_FALSE(GetGIT().GetInterface<IPersist>(0, answer));
    // S_FALSE is a success code, so a caller must test the pointer and not only the result.
    EXPECT_EQ(answer, S_FALSE);
    EXPECT_THAT([&] { GetGIT().RegisterInterface(callee.Get(), IID_IStream); },
                ThrowsCode(ErrorCode::GitRegistrationFailed));
}

} // namespace
