/*
 * Keeps one set of icons for the whole process, counted by leases. The first lease fills the table
 * from the resource library, GetIcon reads it, and the last lease to end destroys the icons. One
 * mutex guards both the count and the table.
 */
#include "parameter_view_gui/text/IconCache.h"

#include "parameter_view_gui/text/Environment.h"

#include <array>
#include <mutex>
#include <utility>

namespace gui {
namespace {

constexpr wchar_t LibraryName[] = L"DTMBaseLibraryResources.dll";

// A frame may show pages on several threads.
std::mutex cacheMutex;
unsigned leaseCount = 0;
std::array<HICON, static_cast<size_t>(Icon::Last) + 1> icons{};

HMODULE LoadResourceLibrary()
{
    const std::wstring besideUs = ModuleDirectory() + LibraryName;
    const HMODULE library = LoadLibraryExW(besideUs.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // Without a loadable copy beside the module, Windows looks for the name along its usual search
    // path.
    return library ? library : LoadLibraryExW(LibraryName, nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

void LoadIcons()
{
    const HMODULE library = LoadResourceLibrary();
    if (!library)
        return;
    // Starts at 1, since slot 0 is Icon::None and stays null. A number that the library lacks
    // leaves null too.
    for (size_t number = 1; number < icons.size(); ++number) {
        icons[number] = static_cast<HICON>(
            LoadImageW(library, MAKEINTRESOURCEW(number), IMAGE_ICON, IconSize, IconSize, LR_DEFAULTCOLOR));
    }
    // The icons outlive the library: loaded without LR_SHARED, they are copies that DestroyIcon
    // must free.
    FreeLibrary(library);
}

} // namespace

IconCacheLease::IconCacheLease()
{
    const std::scoped_lock lock(cacheMutex);
    if (leaseCount == 0)
        LoadIcons();
    // Counts even when nothing was loaded, so another attempt comes only after the count is back
    // at 0.
    ++leaseCount;
}

IconCacheLease::~IconCacheLease()
{
    const std::scoped_lock lock(cacheMutex);
    if (--leaseCount > 0)
        return;
    // From here on, handles that GetIcon gave out are invalid, so whoever draws with one must hold
    // a lease.
    for (HICON& icon : icons) {
        if (icon)
            DestroyIcon(std::exchange(icon, nullptr));
    }
}

HICON GetIcon(Icon icon)
{
    const std::scoped_lock lock(cacheMutex);
    const auto number = static_cast<size_t>(icon);
    return number < icons.size() ? icons[number] : nullptr;
}

} // namespace gui
