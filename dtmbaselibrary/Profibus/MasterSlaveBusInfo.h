#pragma once

#include "dtmbaselibrary/documents/BusInformation.h"

#include <cstdint>

// The station address of a PROFIBUS device and its part of the master's configuration.
class CMasterSlaveBusInfo : public CBusInformation {
public:
    CMasterSlaveBusInfo();

    std::unique_ptr<CBusInformation> Clone() const override;

    // Throws when there is no address, or one above 255.
    std::uint8_t GetBusAddress() const;
    void SetBusAddress(std::uint8_t address);

private:
    static const Form& GetForm();
};
