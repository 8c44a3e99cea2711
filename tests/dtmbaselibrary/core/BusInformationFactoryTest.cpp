/*
 * Checks which bus category ids give a Profibus or a HART object and which give none.
 */
#include "dtmbaselibrary/core/BusInformationFactory.h"

#include "dtmbaselibrary/HART/SlaveAddressInfo.h"
#include "dtmbaselibrary/Profibus/MasterSlaveBusInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(BusInformationFactory, KnowsProfibusAndHartInEitherCaseButNotInBraces)
{
    EXPECT_TRUE(
        dynamic_cast<CMasterSlaveBusInfo*>(CreateBusInformation(L"036d1499-387b-11d4-86e1-00e0987270b9").get()));
    EXPECT_TRUE(dynamic_cast<CSlaveAddressInfo*>(CreateBusInformation(L"036D1498-387B-11D4-86E1-00E0987270B9").get()));
    // An empty id and the HART id in braces both count as unknown, which shows as a null pointer
    // and not as an exception.
    for (const wchar_t* category : {L"", L"{036D1498-387B-11D4-86E1-00E0987270B9}"})
        EXPECT_EQ(CreateBusInformation(category), nullptr);
}

} // namespace
