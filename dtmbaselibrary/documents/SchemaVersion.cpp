#include "dtmbaselibrary/documents/SchemaVersion.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/StringUtilities.h"

#include <array>

void SchemaVersion::Parse(const std::wstring& text) noexcept
{
    LogErrors(L"", "", [&] {
        if (!CStringUtilities::Contains(text, L"."))
            throw CBaseException("SchemaVersion::Parse", ErrorCode::SchemaVersionError);
        major = CConversions::to_long(CStringUtilities::GetBeforeFirst(text, L"."));

        const std::wstring digits = CStringUtilities::GetAfterLast(text, L".");
        const std::array parts = {&minor, &release, &build};
        for (size_t i = 0; i < parts.size() && i < digits.size(); ++i)
            *parts[i] = digits[i] >= L'0' && digits[i] <= L'9' ? digits[i] - L'0' : 0;
    });
}
