#pragma once

#include <string>

// An object whose state travels in the data set as one text. LoadFromXML must accept whatever GetXML returned.
class IPersistence {
public:
    virtual ~IPersistence() = default;

    virtual void LoadFromXML(const std::wstring& text) = 0;
    virtual std::wstring GetXML() const = 0;

    // Changed since the last load or ClearDirty.
    virtual bool IsDirty() const = 0;
    virtual void ClearDirty() = 0;
};
