#include "dtmbaselibrary/core/DTMBaseImpl.h"

#include "dtmbaselibrary/foundation/Paths.h"
#include "platform/idl/Companion.h"

#include <bit>

namespace {

constexpr wchar_t CompanionLibraryName[] = L"quorVEXSatellite_01.dll";

struct LibraryCloser {
    void operator()(HMODULE library) const { FreeLibrary(library); }
};
using Library = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryCloser>;

Library LoadFrom(const std::wstring& directory)
{
    return Library(LoadLibraryW(CombineFilePath(directory, CompanionLibraryName).c_str()));
}

Library LoadCompanionLibrary(HMODULE module)
{
    wchar_t systemDirectory[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(systemDirectory, MAX_PATH);
    Library library = length > 0 && length < MAX_PATH ? LoadFrom(systemDirectory) : nullptr;
    return library ? std::move(library) : LoadFrom(GetModuleDirectory(module));
}

HRESULT RegisterLibrary(const Library& library)
{
    const FARPROC entry = library ? GetProcAddress(library.get(), "DllRegisterServer") : nullptr;
    return entry ? std::bit_cast<HRESULT(WINAPI*)()>(entry)() : E_FAIL;
}

com::Ptr<IChannelDictionaryLookup> TryCreateDictionary()
{
    com::Ptr<IUnknown> object;
    if (FAILED(CoCreateInstance(CLSID_ChannelDictionary, nullptr, CLSCTX_ALL, IID_PPV_ARGS(object.GetAddressOf()))))
        return nullptr;
    return SUCCEEDED(OleRun(object.Get())) ? com::Query<IChannelDictionaryLookup>(object.Get()) : nullptr;
}

} // namespace

void CDTMBaseImpl::CreateChannelDictionary(HMODULE module)
{
    m_channels = TryCreateDictionary();
    if (!m_channels && module) {
        SelfRegistration(module);
        m_channels = TryCreateDictionary();
    }
    if (!m_channels)
        throw CBaseException("CDTMBaseImpl::Initialize", ErrorCode::ComObjectCreationFailed, L"CChannelDictionary");
}

void CDTMBaseImpl::SelfRegistration(HMODULE module) const
{
    HRESULT result = E_FAIL;
    Attempt("", [&] { result = RegisterLibrary(LoadCompanionLibrary(module)); });
    if (FAILED(result))
        throw CBaseException("CDTMBaseImpl::SelfRegistration", ErrorCode::ComObjectCreationFailed);
}

void CDTMBaseImpl::AddChannel(const std::wstring& key, IUnknown* channel)
{
    const auto dictionary = com::Query<IChannelDictionaryEdit>(m_channels.Get());
    if (!dictionary)
        return;
    const com::Bstr channelId(key);
    if (const auto configuration = com::Query<IChannelConfiguration>(channel))
        configuration->SetChannelId(channelId);
    dictionary->Add(channelId, channel);
}

void CDTMBaseImpl::ClearChannels()
{
    if (const auto dictionary = com::Query<IChannelDictionaryEdit>(m_channels.Get()))
        dictionary->RemoveAll();
}

com::Ptr<IFdtChannel> CDTMBaseImpl::FindChannelByName(const std::wstring& key) const
{
    if (!m_channels)
        com::Throw(E_POINTER);
    com::Variant variantKey = com::TextVariant(key);
    com::Ptr<IFdtChannel> channel;
    if (FAILED(m_channels->get_Item(&variantKey, channel.GetAddressOf())) || !channel)
        throw CBaseException(" CDTMBaseImpl::FindChannelByName", ErrorCode::ChannelNotFound);
    return channel;
}
