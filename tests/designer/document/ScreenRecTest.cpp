/*
 * Checks that a screen record is turned into and read back from a fixed 2616-byte stored layout.
 * The expected bytes are built here by hand at explicit offsets, so the serialiser is compared
 * with the byte table and not with itself. Further cases cover round trips of non-ASCII text and
 * cutting long text at whole UTF-8 characters. A last case reads stored bytes whose length byte is
 * out of range and whose text is Windows-1252.
 */
#include "designer/document/ScreenRec.h"

#include <gtest/gtest.h>

#include <cstring>

using designer::ReadScreenRec;
using designer::ScreenRecBytes;
using designer::TScreenRec;
using designer::WriteScreenRec;

namespace {

// Builds stored records straight from the published byte table, independently of the
// program's own layout table and serialiser.
struct TableWriter {
    explicit TableWriter(uint8_t fill) { bytes.fill(fill); }

    // Stores a length-prefixed text: one length byte, then the raw bytes. The caller must keep the
    // value within the field's capacity, since nothing here clamps it.
    void text(size_t offset, std::string_view value)
    {
        bytes[offset] = uint8_t(value.size());
        std::memcpy(bytes.data() + offset + 1, value.data(), value.size());
    }
    // Little-endian: writing 0x01020304 at offset 260 puts 04 03 02 01 into bytes 260 to 263.
    void u32(size_t offset, uint32_t value)
    {
        bytes[offset] = value & 0xFF;
        bytes[offset + 1] = (value >> 8) & 0xFF;
        bytes[offset + 2] = (value >> 16) & 0xFF;
        bytes[offset + 3] = value >> 24;
    }
    void flag(size_t offset, uint8_t value) { bytes[offset] = value; }

    // Bytes that no call sets keep the constructor's fill value.
    std::array<uint8_t, 2616> bytes;
};

// Every field with a value of its own, so a field at a wrong place shows.
TScreenRec SampleRecord()
{
    TScreenRec rec;
    rec.MainImage = "C:\\pics\\dog.bmp";
    rec.MainFileType = 6;
    // Four distinct bytes, so a swapped byte order or a field shifted by one byte fails the
    // comparison.
    rec.MainListIndex = 0x01020304;
    rec.SizeBitmap = 1;
    rec.TopText = "Top message";
    rec.TopFont = "Times New Roman";
    rec.TopFontSize = 20;
    rec.TopBold = 0;
    rec.TopItalic = 1;
    rec.TopUnderline = 1;
    rec.TopStrikeout = 1;
    rec.TopFontColor = 0x0000FF;
    rec.TopTextPos = 2;
    rec.BackImage = "back17";
    rec.BackFileType = 4;
    rec.BackListIndex = 19;
    rec.BackColor = 0x00ABCDEF;
    rec.BottomText = "Bottom message";
    rec.BottomFont = "Courier New";
    // The top byte is set with its high bit on, so all four bytes of the field are checked.
    rec.BottomFontSize = 0xA1B2C3D4;
    rec.BottomBold = 1;
    rec.BottomItalic = 0;
    rec.BottomUnderline = 1;
    rec.BottomStrikeout = 0;
    rec.BottomFontColor = 0x00FF00;
    rec.BottomTextPos = 0;
    rec.FillStyle = 1;
    rec.Delay = 999;
    rec.SoundFile = "C:\\sounds\\bell.wav";
    rec.SoundOn = 1;
    return rec;
}

void PutSample(TableWriter& w)
{
    w.text(0, "C:\\pics\\dog.bmp");
    w.u32(256, 6);
    w.u32(260, 0x01020304);
    w.flag(264, 1);
    w.text(265, "Top message");
    w.text(521, "Times New Roman");
    w.u32(624, 20);
    w.flag(628, 0);
    w.flag(629, 1);
    w.flag(630, 1);
    w.flag(631, 1);
    w.u32(632, 0x0000FF);
    w.u32(636, 2);
    w.text(640, "back17");
    w.u32(896, 4);
    w.u32(900, 19);
    w.u32(904, 0x00ABCDEF);
    w.text(908, "Bottom message");
    w.text(1164, "Courier New");
    w.u32(1268, 0xA1B2C3D4);
    w.flag(1272, 1);
    w.flag(1273, 0);
    w.flag(1274, 1);
    w.flag(1275, 0);
    w.u32(1276, 0x00FF00);
    w.u32(1280, 0);
    w.u32(1284, 1);
    w.u32(1288, 999);
    w.text(1292, "C:\\sounds\\bell.wav");
    w.flag(1548, 1);
}

TEST(ScreenRec, WritesEveryFieldAtItsTableOffset)
{
    // A zero fill means the writer must also leave padding, reserved bytes and unused text tails
    // as zero.
    TableWriter expected(0);
    PutSample(expected);
    const ScreenRecBytes written = WriteScreenRec(SampleRecord());
    for (size_t i = 0; i < expected.bytes.size(); ++i)
        ASSERT_EQ(written[i], expected.bytes[i]) << "at offset " << i;
}

TEST(ScreenRec, ReadsEveryFieldAndIgnoresPaddingReservedAndTextTails)
{
    // Every byte that PutSample leaves alone holds 0xAA, so the reader must take each text only up
    // to its length byte and skip unlisted offsets.
    TableWriter stored(0xAA);
    PutSample(stored);
    EXPECT_EQ(ReadScreenRec(stored.bytes), SampleRecord());
}

TEST(ScreenRec, NonAsciiTextsRoundTrip)
{
    TScreenRec rec = SampleRecord();
    rec.TopText = "Grüße aus Köln – 日本 😀";
    rec.TopFont = "Ærial Ünicode";
    rec.MainImage = "C:\\Bilder\\Café\\Straße.jpg";
    rec.SoundFile = "C:\\Musik\\Ça va.wav";
    EXPECT_EQ(ReadScreenRec(WriteScreenRec(rec)), rec);
}

std::string Repeat(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

TEST(ScreenRec, LongTextsKeepTheWholeCharactersThatFit)
{
    struct Case {
        std::string text;
        // The capacities differ, so each case also checks that the right limit is applied.
        bool font; // TopFont (capacity 100) or TopText (capacity 255)
        std::string kept;
    };
    // 41 + 19 * 3 = 98 bytes: a 20th euro sign would not fit whole.
    const Case cases[] = {
        {std::string(300, 'm'), false, std::string(255, 'm')},
        {std::string(150, 'f'), true, std::string(100, 'f')},
        {Repeat("ü", 200), false, Repeat("ü", 127)},
        {std::string(41, 'x') + Repeat("€", 25), true, std::string(41, 'x') + Repeat("€", 19)},
    };
    for (const Case& c : cases) {
        TScreenRec rec;
        (c.font ? rec.TopFont : rec.TopText) = c.text;
        // The field's capacity is enforced on write; the read only returns what was kept.
        const TScreenRec back = ReadScreenRec(WriteScreenRec(rec));
        EXPECT_EQ(c.font ? back.TopFont : back.TopText, c.kept) << c.text;
    }
}

TEST(ScreenRec, ReadsForeignBytesSafely)
{
    TableWriter stored(0);
    // The length byte 200 is larger than the 100-byte field, and the expectation shows the reader
    // stopping at the field's end.
    stored.bytes[521] = 200; // font length beyond its 100-byte field
    std::memset(stored.bytes.data() + 522, 'F', 100);
    stored.text(265, "Caf\xE9"); // Windows-1252, not UTF-8
    const TScreenRec rec = ReadScreenRec(stored.bytes);
    EXPECT_EQ(rec.TopFont, std::string(100, 'F'));
    // The lone 0xE9 byte is not valid UTF-8, and the reader is expected to return it as the
    // two-byte UTF-8 é.
    EXPECT_EQ(rec.TopText, "Café");
}

} // namespace
