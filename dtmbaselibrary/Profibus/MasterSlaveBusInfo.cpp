/*
 * Fits the general bus information to PROFIBUS: the form names the element and attributes for the
 * base class, and the accessors convert between its address text and a byte.
 */
#include "dtmbaselibrary/Profibus/MasterSlaveBusInfo.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/Conversions.h"

CMasterSlaveBusInfo::CMasterSlaveBusInfo() : CBusInformation(GetForm()) {}

std::unique_ptr<CBusInformation> CMasterSlaveBusInfo::Clone() const
{
    // Copies the whole derived object, so a clone made through a base pointer keeps its type.
    return std::make_unique<CMasterSlaveBusInfo>(*this);
}

std::uint8_t CMasterSlaveBusInfo::GetBusAddress() const
{
    // A failed conversion leaves as an exception that bears this method's name.
    return RethrowErrors("CMasterSlaveBusInfo::GetBusAddress", [&] { return CConversions::to_byte(GetAddress()); });
}

void CMasterSlaveBusInfo::SetBusAddress(std::uint8_t address)
{
    SetAddress(CConversions::to_string(address));
}

const CBusInformation::Form& CMasterSlaveBusInfo::GetForm()
{
    static const Form form = {
        .element = L"MasterSlaveBus",
        .presenceQuery = L"//BusInformation",
        .requiredAttributes = {L"busAddress", L"busMasterConfigurationPart"},
        .parseLocation = "CMasterSlaveBusInfo::Parse",
        .getNodeLocation = "CMasterSlaveBusInfo::GetNode",
    };
    return form;
}
