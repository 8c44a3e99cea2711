#pragma once

#include "dtmbaselibrary/contracts/IContainerServices.h"
#include "dtmbaselibrary/contracts/IDTMNotification.h"
#include "dtmbaselibrary/contracts/IDTMStatus.h"

#include <memory>

class CPersistenceManager;

// What a channel needs of its DTM. The frame and the children may hold a channel for longer than the DTM lives, so the
// references are good only while the lifetime is locked.
struct ChannelOwner {
    std::weak_ptr<void> lifetime;
    IDTMStatus& status;
    IDTMNotification& notification;
    IContainerServices& container;
    CPersistenceManager& persistence;
};
