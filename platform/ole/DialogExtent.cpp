/*
 * Works out a dialog's size from its template alone, without making the dialog: dialog units
 * become pixels by way of the GUI font, then hundredths of a millimetre by way of the screen's
 * resolution.
 */
#include "platform/ole/DialogExtent.h"

#include "platform/com/Error.h"
#include "platform/com/Module.h"
#include "platform/window/Gdi.h"

namespace ole {
namespace {

constexpr int HimetricPerInch = 2540;
constexpr int UnitsPerCharacterWidth = 4;
constexpr int UnitsPerCharacterHeight = 8;
constexpr std::wstring_view Alphabet = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// How an extended template begins; no header of the platform declares it.
struct TemplateHead {
    WORD version, signature;
    DWORD helpId, extendedStyle, style;
    WORD itemCount;
    short x, y, width, height;
};

} // namespace

SIZEL DialogExtent(int dialogId)
{
    const HMODULE module = com::ModuleHandle();
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(dialogId), RT_DIALOG);
    if (!resource)
        com::Throw(HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
    const auto& head = *static_cast<const TemplateHead*>(LockResource(LoadResource(module, resource)));

    const SIZE alphabet = win::TextExtent(nullptr, Alphabet, win::DefaultGuiFont());
    const int characterWidth = MulDiv(alphabet.cx, 1, Alphabet.size());
    const win::ClientDc screen(nullptr);
    // A width of 200 units, with characters 6 pixels wide at 96 dpi, is 200 * 6 * 2540 / (4 * 96),
    // rounded to 7938. MulDiv divides once, at the end, so pixels aren't rounded on the way.
    return {MulDiv(head.width * characterWidth, HimetricPerInch,
                   UnitsPerCharacterWidth * GetDeviceCaps(screen, LOGPIXELSX)),
            MulDiv(head.height * alphabet.cy, HimetricPerInch,
                   UnitsPerCharacterHeight * GetDeviceCaps(screen, LOGPIXELSY))};
}

} // namespace ole
