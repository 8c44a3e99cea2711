#pragma once

#include "platform/xml/Node.h"

class CTranslator {
public:
    // The text in the current language, or the key itself when there is none.
    static std::wstring Translate(const std::wstring& key);

    // In the node's whole document, replaces every attribute value of the form {key} by its text in the current
    // language. For our own templates only: in a document from outside, such a value is somebody's data.
    static void TranslateAttributeValues(const xml::Node& node);
};
