#pragma once

#include "dtmbaselibrary/foundation/ErrorCode.h"

#include <map>
#include <string>

// The English text of each error code, for when the current language has none.
class CDefaultErrorTexts {
public:
    CDefaultErrorTexts();

    void AddText(ErrorCode code, const std::wstring& text);
    std::wstring GetText(ErrorCode code) const;

private:
    std::map<ErrorCode, std::wstring> m_texts;
};

const CDefaultErrorTexts& GetDefaultErrorTexts();
