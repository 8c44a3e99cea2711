/*
 * Checks the byte form in which CStreamWrapper and CRepository keep values in a COM stream, and
 * how they act on damaged data and failing calls. The streams are FaultyStream objects built from
 * hex text, so a test can state the stored bytes, look at the position afterwards or make a chosen
 * call fail. The position belongs to the stream and not to the wrapper, so a test sets it back
 * before it reads what it wrote.
 */
#include "dtmbaselibrary/foundation/StreamWrapper.h"

#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/Repository.h"
#include "testbench/stream/FaultyStream.h"
#include "tests/support/foundation/LogCapture.h"
#include "tests/support/foundation/Matchers.h"

#include <olectl.h>

namespace {

using testbench::FaultyStream;

com::Ptr<FaultyStream> StreamOf(std::wstring hex = L"")
{
    std::erase(hex, L' ');
    return com::Make<FaultyStream>(CConversions::to_byte_array(hex));
}

// The value is set through its 64 raw bits, of which a narrower type uses the low bytes. With no
// bits set, VT_BSTR and VT_UNKNOWN hold a null pointer.
com::Variant Typed(VARTYPE type, LONGLONG bits)
{
    com::Variant value;
    value.llVal = bits;
    value.vt = type;
    return value;
}

TEST(StreamWrapper, VariantRecordsHaveTheirStoredForm)
{
    // A record is a two-byte type and then the value, low byte first. A text has its length in
    // bytes with the terminator: ab takes (2 + 1) * 2 = 6. VT_EMPTY is stored with the body of an
    // empty text, and a null object as 16 zero bytes.
    const std::pair<com::Variant, const wchar_t*> cases[] = {
        {Typed(VT_UI1, 0xFE), L"1100 FE"},
        {Typed(VT_BOOL, 0xFFFF), L"0B00 FFFF"},
        {Typed(VT_I4, 5), L"0300 05000000"},
        {Typed(VT_I8, 0x0102030405060708), L"1400 0807060504030201"},
        {com::TextVariant(L"ab"), L"0800 06000000 6100 6200 0000"},
        {Typed(VT_EMPTY, 0), L"0000 02000000 0000"},
        {Typed(VT_UNKNOWN, 0), L"0D00 00000000000000000000000000000000"},
    };
    for (const auto& [value, hex] : cases) {
        SCOPED_TRACE(value.vt);
        const auto written = StreamOf(), rewritten = StreamOf(), stored = StreamOf(hex);
        CStreamWrapper(written).WriteVariant(value);
        EXPECT_EQ(written->Content(), stored->Content());
        CStreamWrapper(rewritten).WriteVariant(CStreamWrapper(stored).ReadVariant());
        EXPECT_EQ(rewritten->Content(), stored->Content());
    }
    const auto nullText = StreamOf();
    // A null text has length 0 and no terminator, whereas an empty one would have length 2.
    CStreamWrapper(nullText).WriteVariant(Typed(VT_BSTR, 0));
    EXPECT_EQ(nullText->Content(), StreamOf(L"0800 00000000")->Content());
}

TEST(StreamWrapper, ARecordThatCouldNotBeWrittenAgainIsRefused)
{
    EXPECT_THAT([] { CStreamWrapper(StreamOf()).WriteVariant(Typed(VT_NULL, 0)); }, ThrowsCode(ErrorCode::StreamError));
    EXPECT_THAT([] { CStreamWrapper(StreamOf(L"0100 02000000 0000")).ReadVariant(); },
                ThrowsCode(ErrorCode::StreamError));
}

TEST(StreamWrapper, AnObjectIsCreatedOnlyWhereThatIsAllowed)
{
    const auto stream = StreamOf();
    const auto font = com::CreateInstance<IFont>(CLSID_StdFont);
    font->put_Bold(TRUE);
    CStreamWrapper(stream).WriteVariant(com::Variant(static_cast<IUnknown*>(font.Get())));

    stream->SetPosition(0);
    BOOL bold = FALSE;
    com::Query<IFont>(CStreamWrapper(stream).ReadVariant().punkVal)->get_Bold(&bold);
    EXPECT_TRUE(bold);
    stream->SetPosition(0);
    EXPECT_THAT([&] { CStreamWrapper(stream, ObjectRecords::Refuse).ReadVariant(); },
                ThrowsCode(ErrorCode::StreamError));
}

TEST(StreamWrapper, ALengthIsCheckedBeforeItIsBelieved)
{
    // Length 1 is less than one character, length 6 has only 2 bytes behind it, and 01001000 is
    // 0x00100001, one byte more than 1 MiB. After each failure the position is back at the start
    // of the record.
    const std::pair<const wchar_t*, HRESULT> texts[] = {
        {L"0800 01000000 00", E_FAIL}, {L"0800 06000000 6100", E_FAIL}, {L"0800 01001000", E_ACCESSDENIED}};
    for (const auto& [hex, result] : texts) {
        const auto stream = StreamOf(hex);
        EXPECT_THAT([&] { CStreamWrapper(stream).ReadVariant(); },
                    ThrowsCode(ErrorCode::StreamError, std::to_wstring(result)));
        EXPECT_EQ(stream->Position(), 0U);
    }

    const auto huge = StreamOf(L"F0FFFFFF 6100");
    EXPECT_THAT([&] { CStreamWrapper(huge).ReadString(); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("Failed reading")));
    // Unlike ReadVariant, ReadString does not go back: the position stays behind the length it has
    // read.
    EXPECT_EQ(huge->Position(), sizeof(std::uint32_t));
    // Length 3 is one character and a half; the half is dropped.
    EXPECT_EQ(CStreamWrapper(StreamOf(L"03000000 6100 62")).ReadString(), L"a");
    // 0x80000 characters are exactly 1 MiB, and the 2 bytes of the terminator make the record
    // longer than reading would accept.
    EXPECT_THAT([] { CStreamWrapper(StreamOf()).WriteVariant(com::TextVariant(std::wstring(0x80000, L'x'))); },
                ThrowsCode(ErrorCode::StreamError));
    EXPECT_THAT([] { CStreamWrapper(nullptr).ReadDWORD(); }, ThrowsCode(ErrorCode::NotInitialized));
}

TEST(StreamWrapper, OnlyAStreamAtItsEndIsRewound)
{
    // Position 4 is the end of the four bytes and goes back to 0; position 2 stays where it is and
    // only warns.
    const struct {
        std::uint64_t before, after;
        size_t warnings;
    } cases[] = {{0, 0, 0}, {2, 2, 1}, {4, 0, 2}};
    for (const auto& expected : cases) {
        const LogCapture log;
        const auto stream = StreamOf(L"01020304");
        stream->SetPosition(expected.before);
        CStreamWrapper(stream).FindInitialReadPosition();
        EXPECT_EQ(stream->Position(), expected.after);
        EXPECT_EQ(log.Count(LogLevel::Warning, L"Stream pointer"), expected.warnings);
    }
}

class Repository : public testing::Test {
protected:
    Repository()
    {
        store.Set(L"a", com::TextVariant(L"x"));
        store.Set(L"B", Typed(VT_I2, 7));
    }

    static void Transfer(void (*transfer)(CRepository&, CStreamWrapper&), CRepository& repository,
                         com::Ptr<FaultyStream> stream)
    {
        CStreamWrapper wrapper(std::move(stream));
        transfer(repository, wrapper);
    }

    static void Save(CRepository& repository, CStreamWrapper& stream) { repository.Save(stream); }
    static void Load(CRepository& repository, CStreamWrapper& stream) { repository.Load(stream); }

    // The number of entries, then the key and the variant record of each. The length of a key
    // counts bytes without a terminator, 2 for B, while the text x has 4. B precedes a because
    // keys are ordered by character code, 0x42 before 0x61.
    static constexpr wchar_t Stored[] = L"02000000 02000000 4200 0200 0700 02000000 6100 0800 04000000 7800 0000";
    CRepository store;
};

TEST_F(Repository, SavesInKeyOrderAndLoadsOnTopOfWhatItHas)
{
    const auto stream = StreamOf();
    Transfer(Save, store, stream);
    EXPECT_EQ(stream->Content(), StreamOf(Stored)->Content());
    // Saving leaves the repository dirty; loading, as shown below, clears the mark.
    EXPECT_TRUE(store.IsDirty());

    CRepository other;
    other.Set(L"a", com::TextVariant(L"old"));
    other.Set(L"kept", com::TextVariant(L"k"));
    Transfer(Load, other, StreamOf(Stored));
    EXPECT_EQ(com::ToString(other.Get(L"a")) + com::ToString(other.Get(L"B")) + com::ToString(other.Get(L"kept")),
              L"x7k");
    EXPECT_FALSE(other.IsDirty());
    EXPECT_THAT([&] { other.Get(L"A"); }, testing::ThrowsMessage<std::runtime_error>("CRepository: Item not found"));
}

TEST_F(Repository, EveryStreamCallThatGoesWrongIsReported)
{
    for (const auto transfer : {Save, Load}) {
        for (const auto fault : {FaultyStream::Fault::Error, FaultyStream::Fault::OneByteShort}) {
            bool faultWasMet = true;
            // Fails the first stream call, then the second and so on, until a run ends before the
            // chosen call is reached. That last run must succeed, and each one before it must
            // report its fault.
            for (size_t call = 0; faultWasMet; ++call) {
                const auto stream = StreamOf(Stored);
                stream->FailCall(call, fault);
                const bool reported = FAILED(com::Guard([&] { Transfer(transfer, store, stream); }));
                faultWasMet = stream->HasFailed();
                EXPECT_EQ(reported, faultWasMet) << call;
            }
        }
    }
}

} // namespace
