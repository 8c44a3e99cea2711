#include "dtmbaselibrary/documents/Translator.h"

#include "dtmbaselibrary/foundation/BaseException.h"
#include "dtmbaselibrary/foundation/LanguageSupport.h"

std::wstring CTranslator::Translate(const std::wstring& key)
{
    return GetLanguageSupport().HasText(key) ? GetText(key) : key;
}

void CTranslator::TranslateAttributeValues(const xml::Node& node)
{
    if (!node)
        throw CBaseException("CTranslator::TranslateAttributeValues", ErrorCode::InvalidArgument);
    for (const xml::Node& attribute : node.SelectAll(L"//@*")) {
        const std::wstring value = attribute.Value();
        if (value.starts_with(L'{') && value.ends_with(L'}'))
            attribute.SetValue(Translate(value.substr(1, value.size() - 2)));
    }
}
