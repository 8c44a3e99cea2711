#pragma once

// Macros, because the resource compiler reads this too.
#define IDD_ACTION_AREA 105
#define IDD_IDENTIFICATION_AREA 107
#define IDC_LINE_1 108
#define IDC_LINE_2 110
#define IDC_LINE_3 109
