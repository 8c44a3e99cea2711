/*
 * Turns the result codes of stream access into exceptions that name the method at work. Numbers go
 * through StreamAccess, texts through CStringUtilities and variants through the record functions.
 * Nothing in the stream tells these kinds apart, so values must be read in the order in which they
 * were written. There is one seek point: StoreSeekPointer sets it, RestoreSeekPointer returns to
 * it, and FindInitialReadPosition may replace it.
 */
#include "dtmbaselibrary/foundation/StreamWrapper.h"

#include "dtmbaselibrary/foundation/BaseException.h"
#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/Logger.h"
#include "dtmbaselibrary/foundation/StreamAccess.h"
#include "dtmbaselibrary/foundation/StringUtilities.h"

namespace {

void CheckStream(const CLocation& location, HRESULT result)
{
    if (result != S_OK)
        throw CBaseException(location, ErrorCode::StreamError, CConversions::to_string(result));
}

} // namespace

CStreamWrapper::CStreamWrapper(com::Ptr<IStream> stream, ObjectRecords objects)
    : m_stream(std::move(stream)), m_objects(objects)
{}

com::Ptr<IStream> CStreamWrapper::CreateMemoryStream()
{
    com::Ptr<IStream> stream;
    // TRUE makes the stream own its memory, which goes with the last reference.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf())))
        throw CBaseException("CStreamWrapper::CreateMemoryStream", ErrorCode::ComObjectCreationFailed, L"IStream");
    return stream;
}

void CStreamWrapper::StoreSeekPointer()
{
    // Moving by 0 from the current place only reports the position.
    m_seekPoint = Seek("CStreamWrapper::StoreSeekPointer", 0, STREAM_SEEK_CUR);
}

void CStreamWrapper::RestoreSeekPointer()
{
    Seek("CStreamWrapper::RestoreSeekPointer", m_seekPoint, STREAM_SEEK_SET);
}

void CStreamWrapper::FindInitialReadPosition()
{
    const CLocation location = "CStreamWrapper::FindInitialReadPosition";
    // At 0 nothing is done. At 40 of 100 the position is kept and becomes the seek point. At 100
    // of 100 the stream is rewound to 0 and the seek point stays as it was.
    const std::uint64_t position = Seek(location, 0, STREAM_SEEK_CUR);
    if (position == 0)
        return;
    GetLogger().Log(LogLevel::Warning, L"", location, L"Stream pointer is not 0!");
    // Looking for the end moves the pointer, so both outcomes have to seek once more.
    if (Seek(location, 0, STREAM_SEEK_END) != position) {
        m_seekPoint = Seek(location, position, STREAM_SEEK_SET);
        return;
    }
    GetLogger().Log(LogLevel::Warning, L"", location,
                    L"Stream pointer was at the end of the stream. Set pointer to 0!");
    Seek(location, 0, STREAM_SEEK_SET);
}

std::uint32_t CStreamWrapper::ReadDWORD()
{
    const CLocation location = "CStreamWrapper::ReadDWORD";
    std::uint32_t value = 0;
    CheckStream(location, ReadExactly(Stream(location), &value, sizeof value));
    return value;
}

void CStreamWrapper::WriteDWORD(std::uint32_t value)
{
    const CLocation location = "CStreamWrapper::WriteDWORD";
    CheckStream(location, WriteExactly(Stream(location), &value, sizeof value));
}

std::wstring CStreamWrapper::ReadString()
{
    // Stream throws NotInitialized first, so the null check in ReadFromStream is not met from
    // here.
    return CStringUtilities::ReadFromStream(&Stream("CStreamWrapper::ReadString"));
}

void CStreamWrapper::WriteString(std::wstring_view text)
{
    CStringUtilities::WriteToStream(text, &Stream("CStreamWrapper::WriteString"));
}

com::Variant CStreamWrapper::ReadVariant()
{
    com::Variant value;
    const auto read = [&] { value = ReadVariantRecord(*m_stream.Get(), m_objects); };
    // Without a stream the lambda, which dereferences it, is not run. That case ends as
    // StreamError here, not as the NotInitialized of the other methods.
    CheckStream("CStreamWrapper::ReadVariant", m_stream ? com::Guard(read) : E_INVALIDARG);
    return value;
}

void CStreamWrapper::WriteVariant(const VARIANT& value)
{
    const auto write = [&] { WriteVariantRecord(*m_stream.Get(), value); };
    CheckStream("CStreamWrapper::WriteVariant", m_stream ? com::Guard(write) : E_INVALIDARG);
}

IStream& CStreamWrapper::Stream(const CLocation& location) const
{
    if (!m_stream)
        throw CBaseException(location, ErrorCode::NotInitialized);
    return *m_stream.Get();
}

std::uint64_t CStreamWrapper::Seek(const CLocation& location, std::uint64_t offset, STREAM_SEEK origin)
{
    std::uint64_t position = 0;
    CheckStream(location, SeekStream(Stream(location), offset, origin, &position));
    return position;
}

std::uint32_t GetStreamSize(IStream* stream)
{
    // A null stream ends in a COM error, not in a CBaseException as in the class.
    if (!stream)
        com::Throw(E_POINTER);
    std::uint64_t end = 0;
    SeekStream(*stream, 0, STREAM_SEEK_END, &end);
    return static_cast<std::uint32_t>(end);
}
