#pragma once

#include "dtmbaselibrary/core/DTMBase.h"

// The COM object of a DTM, around its device. Throws when the DTM can't be initialised.
// It takes its own interface's id from com::GetServer(), so only a DTM DLL can call this.
com::Ptr<IUnknown> CreateDTMCore(IUnknown* outer, std::shared_ptr<CDTMBase> device);
