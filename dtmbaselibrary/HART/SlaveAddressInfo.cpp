/*
 * Gives CBusInformation the element, query and attribute that stand for a HART slave address. The
 * class has no data of its own, so a clone is a plain copy.
 */
#include "dtmbaselibrary/HART/SlaveAddressInfo.h"

CSlaveAddressInfo::CSlaveAddressInfo() : CBusInformation(GetForm()) {}

std::unique_ptr<CBusInformation> CSlaveAddressInfo::Clone() const
{
    return std::make_unique<CSlaveAddressInfo>(*this);
}

// Static, because the constructor needs the form before the base is built.
const CBusInformation::Form& CSlaveAddressInfo::GetForm()
{
    static const Form form = {
        .element = L"SlaveAddress",
        .presenceQuery = L"//BusInformation/SlaveAddress",
        .requiredAttributes = {L"slaveAddress"},
        .parseLocation = "CSlaveAddressInfo::Parse",
        .getNodeLocation = "CSlaveAddressInfo::GetClonedNode",
    };
    return form;
}
