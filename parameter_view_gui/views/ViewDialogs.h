#pragma once

// Macros, because the resource compiler reads them too.
#define IDD_GENERIC_VIEW 106
#define IDD_TABBED_PAGE 111
#define IDD_TABBED_VIEW 112
