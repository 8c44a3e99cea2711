#include "dtmbaselibrary/foundation/BaseException.h"

#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/DefaultErrorTexts.h"
#include "dtmbaselibrary/foundation/LanguageSupport.h"

#include <array>

namespace {

constexpr HRESULT FirstDispatchError = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x200);
constexpr HRESULT LastDispatchError = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0xFFFF);

std::wstring SystemMessage(HRESULT result)
{
    std::array<wchar_t, 1024> buffer{};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, result, 0,
                                        buffer.data(), static_cast<DWORD>(buffer.size()), nullptr);
    if (length == 0 && result >= FirstDispatchError && result <= LastDispatchError)
        return L"IDispatch error #" + std::to_wstring(result - FirstDispatchError);
    if (length == 0)
        std::swprintf(buffer.data(), buffer.size(), L"Unknown error 0x%lX", result);
    const std::wstring message = buffer.data();
    return message.substr(0, message.find_last_not_of(L"\r\n") + 1);
}

void SetSourceToProgId(ICreateErrorInfo& information, const CLSID& classId)
{
    // The null class has no ProgID, and Wine, asked for one, closes whatever handle it finds on its stack.
    if (classId == CLSID_NULL)
        return;
    LPOLESTR progId = nullptr;
    if (SUCCEEDED(ProgIDFromCLSID(classId, &progId)))
        information.SetSource(progId);
    CoTaskMemFree(progId);
}

} // namespace

CBaseException::CBaseException(const CLocation& location, ErrorCode code, std::wstring details)
    : m_trace(location.Text()), m_details(std::move(details)), m_code(code), m_isSet(true)
{}

CBaseException::CBaseException(const CLocation& location, std::wstring description, std::wstring details)
    : CBaseException(location, ErrorCode::NotSpecified, std::move(details))
{
    m_description = std::move(description);
}

CBaseException::CBaseException(const CLocation& location, const _com_error& error)
    : CBaseException(location, ErrorCode::ComException, FormatComErrorReport(error))
{}

CBaseException::CBaseException(const CLocation& location, const std::exception& error)
    : CBaseException(location, ErrorCode::StandardException, CConversions::to_wide(error.what()))
{}

CBaseException::CBaseException(const CLocation& location, const IBaseExceptionAdapter& error)
    : CBaseException(location.Text() + L"\n", ErrorCode{error.GetErrorCode()}, com::ToString(error.GetDetails()))
{}

CBaseException::CBaseException(const CLocation& location, CBaseException inner) : CBaseException(std::move(inner))
{
    AddLocation(location);
    m_isSet = true;
}

std::wstring CBaseException::GetDescription() const
{
    if (m_code == ErrorCode::NotSpecified)
        return m_description;
    const CLanguageSupport& language = GetLanguageSupport();
    const std::wstring key = CLanguageSupport::GetErrorKey(m_code);
    return language.HasText(key) ? language.GetText(key) : GetDefaultErrorTexts().GetText(m_code);
}

// A method that throws with its own location inside its own catch sequence passes the same place twice. It is
// named once, whichever of the catch forms let it through.
void CBaseException::AddLocation(const CLocation& location)
{
    const std::wstring line = location.Text();
    if (!IsNewestLine(line))
        m_trace = line + L"\n" + m_trace;
}

bool CBaseException::IsNewestLine(std::wstring_view line) const
{
    return !m_trace.empty() && std::wstring_view(m_trace).substr(0, m_trace.find(L'\n')) == line;
}

void CBaseException::Rethrow(const CLocation& location)
{
    AddLocation(location);
    throw CBaseException(*this);
}

HRESULT CBaseException::SetComErrorInfo(const CLSID& classId, const IID& interfaceId) const noexcept
{
    com::Guard([&] {
        com::Ptr<ICreateErrorInfo> information;
        com::Check(CreateErrorInfo(information.GetAddressOf()));
        information->SetGUID(interfaceId);
        SetSourceToProgId(*information.Get(), classId);
        information->SetDescription(GetDescription().data());
        SetErrorInfo(0, com::Query<IErrorInfo>(information.Get()).Get());
    });
    return ToResult(m_code);
}

std::wstring FormatComErrorReport(const _com_error& error)
{
    return L"Report:\nDescription: " + com::ToString(error.Description()) + L"\nError Message: " +
           SystemMessage(error.Error()) + L"\nSource: " + com::ToString(error.Source()) + L"\n";
}
