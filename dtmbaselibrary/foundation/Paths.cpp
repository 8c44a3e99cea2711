/*
 * Joins parts of paths and URLs, adding the separator only when the front part doesn't end with
 * it.
 */
#include "dtmbaselibrary/foundation/Paths.h"

#include "platform/com/Module.h"

namespace {

std::wstring Join(const std::wstring& front, wchar_t separator, const std::wstring& back)
{
    return front.ends_with(separator) ? front + back : front + separator + back;
}

} // namespace

bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring CombineFilePath(const std::wstring& directory, const std::wstring& name)
{
    // An empty directory stands for the current one: with a.txt it gives .\a.txt, not \a.txt.
    return Join(directory.empty() ? L"." : directory, L'\\', name);
}

std::wstring CombineUrl(const std::wstring& base, const std::wstring& name)
{
    return Join(base, L'/', name);
}

std::wstring GetModuleDirectory(HMODULE module)
{
    const std::wstring path = com::ModulePath(module);
    // The + 1 keeps the backslash itself.
    return path.substr(0, path.rfind(L'\\') + 1);
}
