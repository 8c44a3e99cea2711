#pragma once

#include <windows.h>

namespace ole {

// The size of one of the module's extended dialog templates, in the hundredths of a millimetre that OLE counts in.
SIZEL DialogExtent(int dialogId);

} // namespace ole
