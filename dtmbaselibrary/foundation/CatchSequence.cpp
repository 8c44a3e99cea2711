#include "dtmbaselibrary/foundation/CatchSequence.h"

#include "dtmbaselibrary/foundation/Conversions.h"
#include "platform/com/Automation.h"

namespace {

// What a caught object becomes, and how the log form names it.
struct Caught {
    CBaseException converted;
    std::wstring location;
    std::wstring message;
};

Caught ExamineCurrentException(const CLocation& here)
{
    try {
        throw;
    } catch (const CBaseException& error) {
        return {{here, error}, error.GetLocation(), error.GetDescription()};
    } catch (const _com_error& error) {
        return {{here, error}, here.Text(), L"COM exception"};
    } catch (const _bstr_t& text) {
        return {{here, com::ToString(text), L""}, here.Text(), com::ToString(text)};
    } catch (const std::exception& error) {
        return {{here, error}, here.Text(), L"C++ Exception"};
    } catch (const IBaseExceptionAdapter& error) {
        return {{here, error},
                com::ToString(error.GetLocation()),
                L"IBaseExceptionAdapter Exception, ErrorCode=" + CConversions::to_string(error.GetErrorCode())};
    } catch (...) {
        return {{here, ErrorCode::UnknownError}, here.Text(), L"Unhandled Exception"};
    }
}

} // namespace

CBaseException ConvertCurrentException(const CLocation& location)
{
    return ExamineCurrentException(location).converted;
}

// Building a record can itself fail, for want of memory.
void LogCurrentException(const std::wstring& source, const CLocation& location) noexcept
{
    com::Guard([&] {
        const Caught caught = ExamineCurrentException(location);
        GetLogger().Log(LogLevel::Error, source, caught.location, caught.message, caught.converted.GetDetails());
    });
}

void LogException(const std::wstring& source, const CBaseException& error) noexcept
{
    com::Guard([&] {
        GetLogger().Log(LogLevel::Error, source, error.GetLocation(), error.GetDescription(), error.GetDetails());
    });
}
