#pragma once

#include "dtmbaselibrary/contracts/IPersistence.h"

#include <mutex>

// One text in the data set. Any thread may use it.
class CStringObject : public IPersistence {
public:
    std::wstring GetValue() const;
    void SetValue(const std::wstring& value);

    // Takes the bare value, or a document that holds it in a StringObject element.
    void LoadFromXML(const std::wstring& text) override;
    std::wstring GetXML() const override { return GetValue(); }
    bool IsDirty() const override;
    void ClearDirty() override;

private:
    mutable std::mutex m_mutex;
    std::wstring m_value;
    bool m_dirty = true;
};
