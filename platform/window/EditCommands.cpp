#include "platform/window/EditCommands.h"

#include <windowsx.h>

namespace win {
namespace {

enum class EditCommand : WORD {
    Clear = 0xE120,
    ClearAll = 0xE121,
    Copy = 0xE122,
    Cut = 0xE123,
    Paste = 0xE125,
    SelectAll = 0xE12A,
    Undo = 0xE12B,
};

} // namespace

bool RunEditCommand(HWND edit, const Message& message)
{
    if (message.id != WM_COMMAND)
        return false;
    switch (static_cast<EditCommand>(LOWORD(message.wParam))) {
    case EditCommand::ClearAll: Edit_SetSel(edit, 0, -1); [[fallthrough]];
    case EditCommand::Clear: SendMessageW(edit, WM_CLEAR, 0, 0); return true;
    case EditCommand::Copy: SendMessageW(edit, WM_COPY, 0, 0); return true;
    case EditCommand::Cut: SendMessageW(edit, WM_CUT, 0, 0); return true;
    case EditCommand::Paste: SendMessageW(edit, WM_PASTE, 0, 0); return true;
    case EditCommand::SelectAll: Edit_SetSel(edit, 0, -1); return true;
    case EditCommand::Undo: SendMessageW(edit, WM_UNDO, 0, 0); return true;
    default: return false;
    }
}

} // namespace win
