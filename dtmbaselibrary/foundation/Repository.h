#pragma once

#include "dtmbaselibrary/foundation/StreamWrapper.h"

#include <map>

// The property store of a data set: values by name.
class IRepository {
public:
    virtual ~IRepository() = default;

    virtual void Set(const std::wstring& key, const VARIANT& value) = 0;
    // Throws std::runtime_error for a key that is not stored.
    virtual com::Variant Get(const std::wstring& key) const = 0;
    virtual bool Contains(const std::wstring& key) const = 0;

    virtual void Save(CStreamWrapper& stream) const = 0;
    // Keeps the entries that the stream doesn't name.
    virtual void Load(CStreamWrapper& stream) = 0;

    virtual bool IsDirty() const = 0;
    virtual void ClearDirty() = 0;
};

class CRepository : public IRepository {
public:
    void Set(const std::wstring& key, const VARIANT& value) override;
    com::Variant Get(const std::wstring& key) const override;
    bool Contains(const std::wstring& key) const override { return m_values.contains(key); }
    void Save(CStreamWrapper& stream) const override;
    void Load(CStreamWrapper& stream) override;
    bool IsDirty() const override { return m_dirty; }
    void ClearDirty() override { m_dirty = false; }

private:
    std::map<std::wstring, com::Variant> m_values;
    bool m_dirty = true;
};
