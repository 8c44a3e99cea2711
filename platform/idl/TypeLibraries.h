/*
 * Gives interface lists the registered type libraries as constants: library id, then major and
 * minor version.
 */
#pragma once

#include "platform/com/Dispatch.h"
#include "platform/idl/Companion.h"
#include "platform/idl/Fdt.h"

// For interface lists: `com::Dual<IDtm, FdtLibrary>`.
inline const com::TypeLibraryId FdtLibrary{LIBID_Fdt100, 1, 20100};
inline const com::TypeLibraryId CompanionLibrary{LIBID_QUORVEXSATELLITE_01Lib, 1, 0};
