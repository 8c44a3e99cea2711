#pragma once

#include "parameter_view_gui/controls/IValidator.h"
#include "parameter_view_gui/text/ITextResource.h"
#include "platform/xml/Node.h"

#include <memory>

namespace gui {

// Makes the validators of one page. They keep its text provider.
class CValidatorFactory {
public:
    explicit CValidatorFactory(const ITextResource& texts) : m_texts(texts) {}

    // From the element's Validator child. Null when it has none, or one of an unknown type or with unreadable limits.
    std::unique_ptr<IValidator> CreateValidator(const xml::Node& element) const;

private:
    const ITextResource& m_texts;
};

} // namespace gui
