/*
 * Writes and recognizes the header of a data set. Read takes the first string as the identifier,
 * and if it doesn't match goes back to where it began, so that the caller can read that string as
 * the device type.
 */
#include "dtmbaselibrary/persistence/StorageHeader.h"

namespace {

constexpr std::wstring_view Identifier = L"786733B6-1A38-4008-8279-35199C31106C";

bool ReadIdentifier(CStreamWrapper& stream)
{
    try {
        return stream.ReadString() == Identifier;
    } catch (...) {
        // The record is read again as the device type, which reports the failure.
        return false;
    }
}

} // namespace

CStorageHeader CStorageHeader::Read(CStreamWrapper& stream)
{
    // For a headerless data set the count stays 0 and has no effect, since HasObject doesn't look
    // at it then.
    CStorageHeader header(0);
    stream.StoreSeekPointer();
    if (ReadIdentifier(stream)) {
        header.m_version = static_cast<StorageVersion>(stream.ReadDWORD());
        header.m_objectCount = stream.ReadDWORD();
    } else {
        header.m_version = StorageVersion::Headerless;
        stream.RestoreSeekPointer();
    }
    return header;
}

void CStorageHeader::Write(CStreamWrapper& stream) const
{
    stream.WriteString(Identifier);
    stream.WriteDWORD(static_cast<std::uint32_t>(m_version));
    stream.WriteDWORD(m_objectCount);
}
