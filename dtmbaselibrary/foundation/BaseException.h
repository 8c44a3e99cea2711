#pragma once

#include "dtmbaselibrary/foundation/BaseExceptionAdapter.h"
#include "dtmbaselibrary/foundation/ErrorCode.h"
#include "dtmbaselibrary/foundation/Location.h"

#include <exception>
#include <string>
#include <string_view>

// The one exception of the framework: `throw CBaseException("CChannel::Open", ErrorCode::InvalidKey, key)`.
class CBaseException {
public:
    // Not set: stands for "no error".
    CBaseException() = default;
    CBaseException(const CLocation& location, ErrorCode code, std::wstring details = {});
    CBaseException(const CLocation& location, std::wstring description, std::wstring details);
    CBaseException(const CLocation& location, const _com_error& error);
    CBaseException(const CLocation& location, const std::exception& error);
    CBaseException(const CLocation& location, const IBaseExceptionAdapter& error);
    CBaseException(const CLocation& location, CBaseException inner);

    bool IsSet() const { return m_isSet; }
    ErrorCode GetErrorCode() const { return m_code; }
    // One line for each place that the exception passed, the newest first.
    const std::wstring& GetLocation() const { return m_trace; }
    const std::wstring& GetDetails() const { return m_details; }
    // In the current language.
    std::wstring GetDescription() const;

    void AddLocation(const CLocation& location);
    [[noreturn]] void Rethrow(const CLocation& location);

    // Makes this the calling thread's COM error and returns the HRESULT that goes with it.
    HRESULT SetComErrorInfo(const CLSID& classId = {}, const IID& interfaceId = {}) const noexcept;

private:
    bool IsNewestLine(std::wstring_view line) const;

    std::wstring m_trace;
    std::wstring m_details;
    std::wstring m_description;
    ErrorCode m_code = ErrorCode::NotSpecified;
    bool m_isSet = false;
};

constexpr HRESULT ToResult(ErrorCode code)
{
    return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, code);
}

std::wstring FormatComErrorReport(const _com_error& error);
