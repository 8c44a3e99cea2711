#pragma once

#include "VormoDTMCommon/family/ViewLayout.h"
#include "dtmbaselibrary/contracts/IDTMStatus.h"
#include "dtmbaselibrary/documents/StringObject.h"

#include <functional>

// What the user has typed into the parameter view and not yet applied. It belongs to the frame's thread.
// A value that wasn't edited follows the stored one, so applying never writes back something stale.
class CEditBuffers {
public:
    using TextTest = std::function<bool(const std::wstring&)>;

    struct Setting {
        ViewItem item;
        std::function<std::wstring()> load;
        std::function<void(const std::wstring&)> store;
        TextTest isValid = {};  // without one, any text is
        TextTest isStored = {}; // for a value with several spellings
    };

    void Add(Setting setting);
    void Add(const ViewItem& item, CStringObject& stored, TextTest isValid = {});

    // False for a tag that names no setting.
    bool Edit(const std::wstring& tag, const com::Variant& value);
    void Cancel();
    // Stores all edits, or none and answers false when one isn't valid.
    bool Apply(IDTMStatus& status);

    bool HasInvalidEdit(const ViewItem& item) const;
    void WriteTo(CViewDataDocument& document, const ViewItem& item, Editable editable = Editable::Yes) const;

private:
    struct Buffer : Setting {
        std::optional<std::wstring> edited = {};

        bool IsModified() const;
        bool IsInvalid() const { return edited && isValid && !isValid(*edited); }
    };

    const Buffer& BufferOf(const ViewItem& item) const;
    size_t PositionOf(const std::wstring& tag) const;

    std::vector<Buffer> m_buffers;
};
