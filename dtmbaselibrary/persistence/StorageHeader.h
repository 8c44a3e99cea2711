#pragma once

#include "dtmbaselibrary/foundation/StreamWrapper.h"

// Each version is named after what it added to the data set.
enum class StorageVersion : std::uint32_t {
    Headerless = 0,
    Header = 1,
    DataSetState = 2,
    ModifiedInDevice = 3,
    PropertyStore = 4,
    Current = PropertyStore,
};

// The start of a data set: an identifier, the version and the number of object records.
class CStorageHeader {
public:
    explicit CStorageHeader(std::uint32_t objectCount) : m_objectCount(objectCount) {}

    // A stream that doesn't start with the identifier is headerless, and is left where it was.
    static CStorageHeader Read(CStreamWrapper& stream);
    void Write(CStreamWrapper& stream) const;

    StorageVersion GetVersion() const { return m_version; }
    // A headerless data set has a record for every object.
    bool HasObject(size_t index) const { return m_version == StorageVersion::Headerless || index < m_objectCount; }

private:
    StorageVersion m_version = StorageVersion::Current;
    std::uint32_t m_objectCount;
};
