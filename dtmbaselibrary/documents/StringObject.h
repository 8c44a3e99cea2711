#pragma once

#include "dtmbaselibrary/contracts/IPersistence.h"

#include <mutex>

// One text in the data set. Any thread may use it.
class CStringObject : public IPersistence {
public:
    // False when the value, written and loaded again, would come back as another: under Wine one that is stored in a
    // StringObject element and has a blank at either end. What takes a value from outside refuses such a one.
    static bool IsStorable(const std::wstring& value);

    std::wstring GetValue() const;
    void SetValue(const std::wstring& value);

    // Takes the bare value, or a document that holds it in a StringObject element.
    void LoadFromXML(const std::wstring& text) override;
    // The bare value, unless that would load as another value. It may parse the value, so call it where COM is set up.
    std::wstring GetXML() const override;
    bool IsDirty() const override;
    void ClearDirty() override;

private:
    mutable std::mutex m_mutex;
    std::wstring m_value;
    bool m_dirty = true;
};
