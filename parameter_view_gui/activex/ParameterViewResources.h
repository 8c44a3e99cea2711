#pragma once

// Macros, because the resource compiler reads this too.
#define IDS_PROJECT_NAME 100
#define IDB_TOOLBOX 113
#define IDD_PARAMETER_VIEW 115
