/*
 * Chooses the bus information class by bus category, PROFIBUS DP-V1 or HART, and returns a null
 * pointer for any other category, so a caller must test the result before using it.
 */
#include "dtmbaselibrary/core/BusInformationFactory.h"

#include "dtmbaselibrary/HART/SlaveAddressInfo.h"
#include "dtmbaselibrary/Profibus/MasterSlaveBusInfo.h"
#include "dtmbaselibrary/documents/ProtocolIds.h"
#include "dtmbaselibrary/foundation/StringUtilities.h"

std::unique_ptr<CBusInformation> CreateBusInformation(const std::wstring& busCategory)
{
    if (CStringUtilities::Equals(busCategory, ProtocolId::ProfibusDpv1, true))
        return std::make_unique<CMasterSlaveBusInfo>();
    if (CStringUtilities::Equals(busCategory, ProtocolId::Hart, true))
        return std::make_unique<CSlaveAddressInfo>();
    return nullptr;
}
