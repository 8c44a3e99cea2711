/*
 * Stores a VARIANT as its type and a payload that the type selects: the raw bytes of a number, an
 * object behind its class id, or a text behind its byte size. Types that are neither number nor
 * object travel as text, converted to BSTR on writing and back on reading. Writer and reader
 * choose the branch by the same tests, NumberSize and IsObject, so a change to either one changes
 * the stored format on both sides.
 */
#include "dtmbaselibrary/foundation/VariantRecord.h"

#include "dtmbaselibrary/foundation/StreamAccess.h"
#include "platform/com/Ptr.h"

#include <ocidl.h>

namespace {

// In bytes, with the terminator.
constexpr std::uint32_t MaximumTextSize = 0x100000;

// 0 for a type that is not stored as a number.
ULONG NumberSize(VARTYPE type)
{
    // Types with the array or by-reference flag match no case and get 0, as does VT_DECIMAL, so
    // they take the way through text.
    switch (type) {
    case VT_I1:
    case VT_UI1: return sizeof(std::uint8_t);
    case VT_I2:
    case VT_BOOL:
    case VT_UI2: return sizeof(std::uint16_t);
    case VT_I4:
    case VT_R4:
    case VT_ERROR:
    case VT_UI4:
    case VT_INT:
    case VT_UINT: return sizeof(std::uint32_t);
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_I8:
    case VT_UI8: return sizeof(std::uint64_t);
    default: return 0;
    }
}

bool IsObject(VARTYPE type)
{
    return type == VT_UNKNOWN || type == VT_DISPATCH;
}

void Require(HRESULT result)
{
    // S_FALSE is no failure code, so it is thrown as E_FAIL. STG_E_READFAULT becomes E_FAIL too;
    // other failures pass unchanged.
    if (result != S_OK)
        com::Throw(FAILED(result) && result != STG_E_READFAULT ? result : E_FAIL);
}

com::Variant Convert(const VARIANT& value, VARTYPE type)
{
    com::Variant converted;
    // VARIANT_NOVALUEPROP keeps the conversion from asking an object for its Value property.
    com::Check(VariantChangeType(&converted, const_cast<VARIANT*>(&value), VARIANT_NOVALUEPROP, type));
    return converted;
}

void WriteObject(IStream& stream, IUnknown* object)
{
    if (!object)
        return Require(WriteExactly(stream, &CLSID_NULL, sizeof(CLSID)));
    // The second interface is the first with one more method at its end.
    com::Ptr<IPersistStream> persistent = com::Query<IPersistStream>(object);
    if (!persistent)
        com::Check(object->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(persistent.GetAddressOf())));
    // OleSaveToStream writes the class id before the object's data, which is why ReadObject takes
    // the id from the stream itself.
    com::Check(OleSaveToStream(persistent.Get(), &stream));
}

com::Variant ReadObject(IStream& stream, VARTYPE type)
{
    CLSID classId{};
    Require(ReadExactly(stream, &classId, sizeof classId));

    com::Variant value;
    // byref and punkVal share the union's storage, so the pointer that CoCreateInstance stores
    // through byref is the one used below as punkVal.
    value.punkVal = nullptr;
    value.vt = type;
    const HRESULT created = CoCreateInstance(classId, nullptr, CLSCTX_SERVER | CLSCTX_NO_CODE_DOWNLOAD,
                                             type == VT_UNKNOWN ? IID_IUnknown : IID_IDispatch, &value.byref);
    // A class that isn't registered gives a null object of the recorded type, not an error.
    // CLSID_NULL, written for a null object, ends here too.
    if (created == REGDB_E_CLASSNOTREG)
        return value;
    com::Check(created);
    const auto persistent = com::Query<IPersistStream>(value.punkVal);
    com::Check(persistent ? persistent->Load(&stream) : E_NOINTERFACE);
    return value;
}

void WriteText(IStream& stream, BSTR text)
{
    // Null has size 0 and an empty text 2, for its terminator alone, so the two stay distinct.
    // "abc" has 8.
    const std::uint32_t size = text ? SysStringByteLen(text) + sizeof(wchar_t) : 0;
    if (size > MaximumTextSize) // it could never be read again
        com::Throw(E_ACCESSDENIED);
    Require(WriteExactly(stream, &size, sizeof size));
    Require(WriteExactly(stream, text, size));
}

com::Variant ReadText(IStream& stream)
{
    std::uint32_t size = 0;
    Require(ReadExactly(stream, &size, sizeof size));
    com::Variant value;
    value.bstrVal = nullptr;
    value.vt = VT_BSTR;
    if (size == 0)
        return value;
    // A size of 1 can't hold even the terminator.
    if (size < sizeof(wchar_t) || size > MaximumTextSize)
        com::Throw(size > MaximumTextSize ? E_ACCESSDENIED : E_FAIL);
    Require(CheckBytesLeft(stream, size));

    wchar_t terminator = 0;
    const ULONG textSize = size - sizeof terminator;
    // A BSTR's length leaves out the terminator, so that is read apart: size 8 gives 6 bytes, or 3
    // characters. Its value is not checked.
    value.bstrVal = SysAllocStringByteLen(nullptr, textSize);
    Require(value.bstrVal ? ReadExactly(stream, value.bstrVal, textSize) : E_OUTOFMEMORY);
    Require(ReadExactly(stream, &terminator, sizeof terminator));
    return value;
}

com::Variant ReadTextOrGoBack(IStream& stream, std::uint64_t recordStart)
{
    try {
        return ReadText(stream);
    } catch (const _com_error&) {
        // Returns to the front of the record's type. The seek's own result is ignored, so the
        // caller gets the error that stopped the reading.
        SeekStream(stream, recordStart, STREAM_SEEK_SET);
        throw;
    }
}

} // namespace

bool FitsInRecord(std::wstring_view text)
{
    // The limit of 0x100000 bytes leaves room for 524287 characters and the terminator.
    return (text.size() + 1) * sizeof(wchar_t) <= MaximumTextSize;
}

void WriteVariantRecord(IStream& stream, const VARIANT& value)
{
    Require(WriteExactly(stream, &value.vt, sizeof value.vt));
    // The union's numbers all start at the same address, so the first bytes of llVal are the value
    // for each of these types. A converted text is a temporary that lives until WriteText has
    // returned.
    if (const ULONG size = NumberSize(value.vt))
        Require(WriteExactly(stream, &value.llVal, size));
    else if (IsObject(value.vt))
        WriteObject(stream, value.punkVal);
    else
        WriteText(stream, value.vt == VT_BSTR ? value.bstrVal : Convert(value, VT_BSTR).bstrVal);
}

com::Variant ReadVariantRecord(IStream& stream, ObjectRecords objects)
{
    std::uint64_t start = 0;
    VARTYPE type = VT_EMPTY;
    Require(SeekStream(stream, 0, STREAM_SEEK_CUR, &start));
    Require(ReadExactly(stream, &type, sizeof type));

    if (const ULONG size = NumberSize(type)) {
        com::Variant number;
        // Clears the bytes that a shorter number doesn't fill.
        number.llVal = 0;
        Require(ReadExactly(stream, &number.llVal, size));
        number.vt = type;
        return number;
    }
    // Refused before the class id is read, so no object is created.
    if (IsObject(type) && objects == ObjectRecords::Refuse)
        com::Throw(E_ACCESSDENIED);
    if (IsObject(type))
        return ReadObject(stream, type);
    const com::Variant text = ReadTextOrGoBack(stream, start);
    if (type == VT_BSTR)
        return text;
    // Only a value that can be written again is taken, or the data set would load and then never save.
    com::Variant value = Convert(text, type);
    // The result is dropped; only the exception on failure matters.
    Convert(value, VT_BSTR);
    return value;
}
