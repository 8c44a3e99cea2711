/*
 * Raises errors of different kinds and checks what the forms of the catch sequence make of them:
 * CollectErrors returns a CBaseException, LogErrors writes a record and returns false, and
 * RethrowErrors throws on with its own location put in front. One table of cases serves the first
 * two forms. The last tests cover how a CBaseException finds its description and how it passes
 * through COM error information.
 */
#include "dtmbaselibrary/foundation/CatchSequence.h"

#include "dtmbaselibrary/foundation/LanguageSupport.h"
#include "tests/support/foundation/LogCapture.h"
#include "tests/support/foundation/Matchers.h"

#include <functional>

namespace {

class ForeignError final : public IBaseExceptionAdapter {
public:
    // No description is known for code 600, which is why its case expects _not_found_.
    unsigned short GetErrorCode() const override { return 600; }
    _bstr_t GetLocation() const override { return L"foreign place"; }
    _bstr_t GetDetails() const override { return L"foreign details"; }
};

const std::wstring Here = L"here";
const std::wstring UnknownReport = L"Report:\nDescription: \nError Message: Unknown error 0xA0FF1234\nSource: \n";

// trace is the location of the collected error, outermost place first; loggedLocation is the one
// place that the log names. They differ when the error brings its own place: in the first case the
// trace is here and then inner, while the log says inner.
struct Case {
    void (*raise)();
    ErrorCode code;
    std::wstring trace, description, details;
    std::wstring loggedLocation, loggedMessage;
};

const Case Cases[] = {
    {[] { throw CBaseException(std::wstring(L"inner"), ErrorCode::InvalidKey, L"key"); }, ErrorCode::InvalidKey,
     L"here\ninner", L"Invalid Key", L"key", L"inner", L"Invalid Key"},
    {[] { throw _com_error(0xA0FF1234); }, ErrorCode::ComException, Here, L"Catched COM wrapper exception",
     UnknownReport, Here, L"COM exception"},
    {[] { throw _bstr_t(L"a text"); }, ErrorCode::NotSpecified, Here, L"a text", L"", Here, L"a text"},
    {[] { throw std::runtime_error("what"); }, ErrorCode::StandardException, Here, L"Catched standard C++ exception",
     L"what", Here, L"C++ Exception"},
    {[] { throw ForeignError(); }, ErrorCode{600}, L"here\n", L"_not_found_", L"foreign details", L"foreign place",
     L"IBaseExceptionAdapter Exception, ErrorCode=600"},
    {[] { throw 42; }, ErrorCode::UnknownError, Here, L"Unknown error", L"", Here, L"Unhandled Exception"},
};

TEST(CatchSequence, TheCollectFormConvertsEveryKind)
{
    for (const Case& expected : Cases) {
        const CBaseException error = CollectErrors(Here, expected.raise);
        EXPECT_TRUE(error.IsSet());
        EXPECT_EQ(error.GetErrorCode(), expected.code);
        EXPECT_EQ(error.GetLocation(), expected.trace);
        EXPECT_EQ(error.GetDescription(), expected.description);
        EXPECT_EQ(error.GetDetails(), expected.details);
    }
    EXPECT_FALSE(CollectErrors(Here, [] {}).IsSet());
}

TEST(CatchSequence, TheLogFormWritesOneRecordForEveryKind)
{
    for (const Case& expected : Cases) {
        // A new capture for each case, so that the single record cannot come from an earlier one.
        const LogCapture log;
        EXPECT_FALSE(LogErrors([] { return L"TAG"; }, Here, expected.raise));
        const std::vector<LogRecord> records = log.Records(LogLevel::Error);
        ASSERT_EQ(records.size(), 1U);
        EXPECT_EQ(records[0].source, L"TAG");
        EXPECT_EQ(records[0].body,
                  expected.loggedLocation + L"\n" + expected.loggedMessage + L"\n" + expected.details + L"\n");
    }
}

TEST(CatchSequence, TheRethrowFormGrowsTheTraceOutwards)
{
    // raise, passOn, line and error must stay on four consecutive lines with nothing between them.
    // The expected trace is computed from __LINE__: raise is at line - 2, passOn at line - 1 and
    // CollectErrors at line + 1.
    const auto raise = []() -> int { throw CBaseException("Inner", ErrorCode::Timeout); };
    const auto passOn = [&] { RethrowErrors("Middle", raise); };
    const int line = __LINE__;
    const CBaseException error = CollectErrors(CLocation("Outer").Unnamed(), passOn);

    const auto at = [](int number) {
        return L" (tests/dtmbaselibrary/foundation/CatchSequenceTest.cpp:" + std::to_wstring(number) + L")";
    };
    EXPECT_EQ(error.GetLocation(), at(line + 1) + L"\nMiddle" + at(line - 1) + L"\nInner" + at(line - 2));
}

TEST(CatchSequence, AMethodThatThrowsInsideItsOwnSequenceIsLoggedOnce)
{
    const CLocation method("Method");
    const auto raise = [&] { throw CBaseException(method, ErrorCode::Timeout); };
    // Each way passes the same location through more than one step. A location that already stands
    // in front is not to be added again, so the logged body names the method once.
    const std::function<void()> ways[] = {
        [&] { RethrowErrors(method, raise); },
        [&] { RethrowErrors(method, [&] { RethrowErrors(method, raise); }); },
        [&] { CollectErrors(method, raise).Rethrow(method); },
        [&] { throw CBaseException(method, CBaseException(method, ErrorCode::Timeout)); },
    };
    for (const auto& way : ways) {
        const LogCapture log;
        LogErrors(L"TAG", "", way);
        const std::vector<LogRecord> records = log.Records(LogLevel::Error);
        ASSERT_EQ(records.size(), 1U);
        EXPECT_EQ(records[0].body, method.Text() + L"\nTimeout\n\n");
    }
}

TEST(BaseException, IsDescribedInTheCurrentLanguage)
{
    // Created before the text is added, which shows that the description is looked up when it is
    // asked for and not stored.
    const CBaseException error("", ErrorCode::DataSetLocked);
    GetLanguageSupport().AddText(L"ERROR_TEXT_529", L"Gesperrt");
    EXPECT_EQ(error.GetDescription(), L"Gesperrt");
    GetLanguageSupport().Clear();
    EXPECT_EQ(error.GetDescription(), L"DataSet is locked");
    EXPECT_EQ(CBaseException("", ErrorCode::NotSpecified, L"details").GetDescription(), L"");
}

TEST(BaseException, BecomesAComErrorAndComesBackInItsReport)
{
    const HRESULT result = CBaseException("", ErrorCode::InvalidArgument).SetComErrorInfo();
    // _com_error counts dispatch codes from 0x80040200, and 0x227 - 0x200 is 39, hence the
    // IDispatch error #39 in the report below.
    EXPECT_EQ(result, static_cast<HRESULT>(0x80040227));
    EXPECT_EQ(CollectErrors("", [&] { com::Check(result); }).GetDetails(),
              L"Report:\nDescription: Invalid function argument\nError Message: IDispatch error #39\nSource: \n");
    EXPECT_THAT(FormatComErrorReport(_com_error(E_ACCESSDENIED)), HasText(L"denied.\nSource: \n"));
}

} // namespace
