#pragma once

// What a test can rely on in TestDevice.dll, and the items (IDTMBaseServices::SetItem) by which it makes it misbehave.
namespace testbench::test_device {

inline constexpr wchar_t ProgId[] = L"TestDevice.DTMCore";
inline constexpr wchar_t TypeName[] = L"Test device";
inline constexpr wchar_t LogFileName[] = L"TestDevice.log"; // beside the DLL, with every level
inline constexpr const wchar_t* ChannelKeys[] = {L"Channel A", L"Channel B"};

inline constexpr long ViewFunction = 1; // names the DTM's own class as its view: any registered one will do
inline constexpr long CommandFunction = 2;

// The value of these two is a callback's name without "Callback_", or empty for none.
inline constexpr wchar_t RefuseItem[] = L"Refuse";
inline constexpr wchar_t ThrowItem[] = L"Throw"; // a std::runtime_error, "planted fault"
// "1" or "0".
inline constexpr wchar_t BusyItem[] = L"Busy";
// A query. From then on, until the DLL is unloaded, the schemas refuse every document in which it selects something.
inline constexpr wchar_t SchemasRefuseItem[] = L"SchemasRefuse";
// An event's name. The release of the communication then runs on a thread, which first waits for that event.
inline constexpr wchar_t ReleaseAfterItem[] = L"ReleaseAfter";

// GetItem answers whatever was set, and these.
inline constexpr wchar_t LanguageItem[] = L"Language";
inline constexpr wchar_t ChangedChildItem[] = L"ChangedChild";
inline constexpr wchar_t SystemGuiLabelItem[] = L"SystemGuiLabel";

} // namespace testbench::test_device
