#pragma once

#include "dtmbaselibrary/foundation/Location.h"
#include "dtmbaselibrary/foundation/VariantRecord.h"
#include "platform/com/Ptr.h"

#include <cstdint>

// Reads and writes the values of a data set. A stream that fails, or moves too few bytes, throws StreamError.
class CStreamWrapper {
public:
    explicit CStreamWrapper(com::Ptr<IStream> stream, ObjectRecords objects = ObjectRecords::Load);

    static com::Ptr<IStream> CreateMemoryStream();

    void StoreSeekPointer();
    void RestoreSeekPointer();
    // Rewinds a stream that was just written, which some frames hand over for reading as it is.
    void FindInitialReadPosition();

    std::uint32_t ReadDWORD();
    void WriteDWORD(std::uint32_t value);
    // The failures of these two are those of CStringUtilities.
    std::wstring ReadString();
    void WriteString(std::wstring_view text);
    com::Variant ReadVariant();
    void WriteVariant(const VARIANT& value);

private:
    IStream& Stream(const CLocation& location) const;
    std::uint64_t Seek(const CLocation& location, std::uint64_t offset, STREAM_SEEK origin);

    com::Ptr<IStream> m_stream;
    ObjectRecords m_objects;
    std::uint64_t m_seekPoint = 0;
};

// Leaves the stream at its end.
std::uint32_t GetStreamSize(IStream* stream);
