#pragma once

#include "dtmbaselibrary/documents/BusInformation.h"

// The polling address of a HART instrument.
class CSlaveAddressInfo : public CBusInformation {
public:
    CSlaveAddressInfo();

    std::unique_ptr<CBusInformation> Clone() const override;

private:
    static const Form& GetForm();
};
