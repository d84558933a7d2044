/*
 * Decodes the first image of a GIF into an in-memory Windows BMP file and has a platform bitmap
 * load it. DecodeToBmp runs Reset, ReadHeader, GatherCodeData, DecodeImage and WriteBitmap in that
 * order. Each step reads what the one before left in the members: the input view and cursor, then
 * the sizes and colour table, then the joined code bytes, then the decoded pixels. Every decoding
 * error throws EGifException with one of the fixed texts, and LoadFromBytes turns a bitmap's
 * refusal of the result into "Bad bitmap" too.
 */
#include "imaging/Gif.h"

#include "platform/Bitmap.h"
#include "platform/FileBytes.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace imaging {

namespace {

const char* const GifFileNotFound = "GIF file not found";
const char* const NotAGifFile = "Not a GIF file";
const char* const MissingColorTable = "Missing color table";
const char* const BadData = "Bad data";
const char* const NoData = "No data";
const char* const UnexpectedEof = "Unexpected EOF";
const char* const BadCodeSize = "Bad code size";
const char* const BadCode = "Bad code";
const char* const BadBitSize = "Bad bit size";
const char* const BadBitmap = "Bad bitmap";

constexpr uint32_t MaxCodeSize = 12;
// Room behind the last kept pixel for one whole string plus the 8-byte copies' overrun.
constexpr size_t PixelSlack = 4096 + 64;
// Bytes behind the code data so the bit buffer refills with one 8-byte load.
constexpr size_t CodeDataPadding = 8;

[[noreturn]] void Fail(const char* text)
{
    throw EGifException(text);
}

// Little-endian 16-bit value at `at`; the caller must have two bytes there. Bytes 0x10 0x02 give
// 0x0210, which is 528.
uint32_t Word(std::string_view bytes, size_t at)
{
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
}

void PutWord(std::string& out, size_t at, uint32_t value)
{
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Low half first, so the four bytes come out little-endian as the BMP header fields are read.
void PutDword(std::string& out, size_t at, uint32_t value)
{
    PutWord(out, at, value & 0xFFFF);
    PutWord(out, at + 2, value >> 16);
}

} // namespace

TGif::TGif() = default;
TGif::~TGif() = default;

void TGif::LoadFromFile(const std::string& hostPath, platform::TBitmap& bitmap)
{
    const auto bytes = platform::ReadFileBytes(hostPath);
    if (!bytes)
        Fail(GifFileNotFound);
    LoadFromBytes(*bytes, bitmap);
}

bool TGif::LoadFromResource(const std::string& name, const std::string& type, platform::TBitmap& bitmap)
{
    const auto resource = platform::FindResource(name, type);
    if (!resource) {
        platform::ShowMessage({"Sorry, the resource could not be found.", ""});
        return false;
    }
    LoadFromBytes(*resource, bitmap);
    return true;
}

void TGif::LoadFromBytes(std::string_view gif, platform::TBitmap& bitmap)
{
    // The whole GIF is decoded before the bitmap is touched, so a decoding error leaves its
    // picture as it was.
    const std::string bmp = DecodeToBmp(gif);
    try {
        bitmap.LoadFromBmp(bmp);
    } catch (const platform::EImageError&) {
        Fail(BadBitmap);
    }
}

std::string TGif::DecodeToBmp(std::string_view gif)
{
    Reset(gif);
    ReadHeader();
    GatherCodeData();
    DecodeImage();
    std::string bmp = WriteBitmap();
    // Released only after success; when a step throws, the buffers stay held until the next Reset.
    pixels_.reset();
    codeData_.clear();
    // The view points into the caller's bytes, so it is dropped before they can go away.
    input_ = {};
    return bmp;
}

void TGif::Reset(std::string_view gif)
{
    input_ = gif;
    inputPosition_ = 0;
    width_ = height_ = colorCount_ = 0;
    interlaced_ = false;
    codeData_.clear();
    codeDataEnd_ = nullptr;
    minCodeSize_ = 0;
    pixels_.reset();
    pixelCount_ = pixelLimit_ = 0;
}

std::string_view TGif::Read(size_t count)
{
    // Compares what is left with `count` instead of adding to the cursor, so a huge count cannot
    // wrap; the cursor never passes the input's end.
    if (input_.size() - inputPosition_ < count)
        Fail(UnexpectedEof);
    const std::string_view bytes = input_.substr(inputPosition_, count);
    inputPosition_ += count;
    return bytes;
}

void TGif::ReadColorTable(uint8_t packed)
{
    // The low three bits give 2^(n+1) entries: 7 gives 256 entries, 768 bytes, the table's full
    // size. A local table overwrites the global one in place, and colorCount_ then limits what is
    // used.
    colorCount_ = 1 << ((packed & 7) + 1);
    const std::string_view table = Read(size_t(colorCount_) * 3);
    std::memcpy(colorTable_.data(), table.data(), table.size());
}

void TGif::ReadHeader()
{
    // Only the three signature bytes are checked; Read(6) then steps over them and the version
    // without looking.
    if (input_.size() < 3 || input_.substr(0, 3) != "GIF")
        Fail(NotAGifFile);
    Read(6);
    const std::string_view screen = Read(7);
    // Byte 4 of the 7-byte screen descriptor is its packed field; its top bit flags a global
    // colour table, which is required here.
    if (!(static_cast<uint8_t>(screen[4]) & 0x80))
        Fail(MissingColorTable);
    ReadColorTable(static_cast<uint8_t>(screen[4]));

    // Any block other than an image descriptor, such as an extension, is refused here; at the
    // input's end the check passes and Read(10) throws Unexpected EOF.
    if (inputPosition_ < input_.size() && input_[inputPosition_] != ',')
        Fail(BadData);
    // The 10 bytes start at the ',' separator, so width and height sit at 5 and 7 and the packed
    // field at 9.
    const std::string_view image = Read(10);
    width_ = static_cast<int>(Word(image, 5));
    height_ = static_cast<int>(Word(image, 7));
    const auto packed = static_cast<uint8_t>(image[9]);
    if (packed & 0x80)
        ReadColorTable(packed);
    interlaced_ = (packed & 0x40) != 0;
    // Rows are at most 2049 pixels; any height up to the GIF limit of 65535 fits the budget.
    if (width_ == 0 || width_ > MaxWidth || height_ == 0)
        Fail(BadBitmap);

    minCodeSize_ = static_cast<uint8_t>(Read(1)[0]);
    if (minCodeSize_ < 2 || minCodeSize_ > 9)
        Fail(BadCodeSize);
}

void TGif::GatherCodeData()
{
    // All remaining bytes plus padding bound the joined data, so the inserts below never
    // reallocate.
    codeData_.reserve(input_.size() - inputPosition_ + CodeDataPadding);
    for (;;) {
        if (inputPosition_ >= input_.size()) {
            codeDataEnd_ = UnexpectedEof;
            break;
        }
        // Each sub-block is a length byte and that many data bytes; a truncated block keeps the
        // bytes present before the end is recorded.
        const size_t length = static_cast<uint8_t>(input_[inputPosition_++]);
        if (length == 0) {
            codeDataEnd_ = NoData;
            break;
        }
        const size_t available = std::min(length, input_.size() - inputPosition_);
        codeData_.insert(codeData_.end(), input_.begin() + inputPosition_,
                         input_.begin() + inputPosition_ + available);
        inputPosition_ += available;
        if (available < length) {
            codeDataEnd_ = UnexpectedEof;
            break;
        }
    }
    // Eight zero bytes behind the data keep readCode's 8-byte load inside the vector when it
    // starts at the last real byte.
    codeData_.resize(codeData_.size() + CodeDataPadding, 0);
}

void TGif::DecodeImage()
{
    pixelLimit_ = size_t(width_) * size_t(height_);
    // Each code takes at least minCodeSize + 1 bits and gives at most 4096 pixels, so a short
    // stream claiming a tall image never reserves more than it can fill.
    const size_t codeCount = (codeData_.size() - CodeDataPadding) * 8 / (minCodeSize_ + 1);
    // Example: 100 code bytes at minCodeSize 8 give 800 / 9 = 88 codes, at most 360448 pixels, so
    // a header claiming 2049 x 65535 reserves that plus slack instead of 134281215 bytes.
    pixels_.reset(new uint8_t[std::min(pixelLimit_, codeCount * 4096) + PixelSlack]);
    uint8_t* const pixels = pixels_.get();
    const size_t limit = pixelLimit_;
    size_t count = 0;

    const uint8_t* const data = codeData_.data();
    size_t bitsLeft = (codeData_.size() - CodeDataPadding) * 8;
    size_t bytePosition = 0;
    uint64_t bitBuffer = 0;
    uint32_t bitsHeld = 0;

    // With minCodeSize 8: clear is 256, end 257, literals 0 to 255, the first free entry 258, and
    // codes start at 9 bits.
    const uint32_t clearCode = 1u << minCodeSize_;
    const uint32_t endCode = clearCode + 1;
    const uint32_t largestLiteral = clearCode - 1;
    uint32_t codeSize = minCodeSize_ + 1;
    // nextFree and maxCode stay zero until a clear code sets them.
    uint32_t nextFree = 0;
    uint32_t maxCode = 0;
    bool tableFull = false;
    // Where the previous code's string stands in the pixels, and its length.
    size_t previousStart = 0;
    size_t previousLength = 1;

    // Codes are packed least significant bit first; the buffer holds the next unread bits.
    auto readCode = [&]() -> uint32_t {
        // Running out raises the reason the joining stopped: No data after a terminator block,
        // Unexpected EOF after the input's end.
        if (bitsLeft < codeSize)
            Fail(codeDataEnd_);
        if (bitsHeld < codeSize) {
            // The new bytes go above the held bits and only bytes that fit whole are counted: with
            // 5 bits held, (63 - 5) >> 3 = 7 bytes are taken and 61 bits are held. A partly
            // fitting byte is loaded again later with the same values.
            bitBuffer |= qFromLittleEndian<quint64>(data + bytePosition) << bitsHeld;
            const uint32_t bytes = (63 - bitsHeld) >> 3;
            bytePosition += bytes;
            bitsHeld += bytes * 8;
        }
        const auto code = static_cast<uint32_t>(bitBuffer & ((1u << codeSize) - 1));
        bitBuffer >>= codeSize;
        bitsHeld -= codeSize;
        bitsLeft -= codeSize;
        return code;
    };
    // Pixels past the image are decoded for their errors only.
    auto putLiteral = [&](uint32_t code) {
        // With minCodeSize 9 the literals run to 511; those above 255 cannot be a byte pixel.
        if (code > 255)
            Fail(BadCode);
        // Set even past the image, so later entries still get the right lengths.
        previousStart = count;
        previousLength = 1;
        if (count < limit)
            pixels[count++] = static_cast<uint8_t>(code);
    };
    auto putEntry = [&](uint32_t code) {
        const size_t length = entryLength_[code];
        const size_t start = entryStart_[code];
        previousStart = count;
        previousLength = length;
        if (count >= limit)
            return;
        uint8_t* to = pixels + count;
        const uint8_t* from = pixels + start;
        // When source and target are eight or more apart, each 8-byte copy reads only pixels
        // already final and may write up to 7 bytes past the string into the slack. When they are
        // closer, as when a code repeats the previous string plus its own first pixel, copying a
        // byte at a time lets the copy read what it just wrote: a previous string "a" at count - 1
        // gives "aa".
        if (to - from >= 8) {
            for (size_t i = 0; i < length; i += 8)
                std::memcpy(to + i, from + i, 8);
        } else {
            for (size_t i = 0; i < length; ++i)
                to[i] = from[i];
        }
        // Pixels written beyond limit stay in the slack and are not counted.
        count = std::min(count + length, limit);
    };
    auto putString = [&](uint32_t code) {
        if (code <= largestLiteral)
            putLiteral(code);
        else
            putEntry(code);
    };
    // The new entry is the string before the last one emitted plus that one's first pixel.
    auto addEntry = [&](size_t prefixStart, size_t prefixLength) {
        entryStart_[nextFree] = static_cast<uint32_t>(std::min(prefixStart, limit));
        entryLength_[nextFree] = static_cast<uint16_t>(prefixLength + 1);
        ++nextFree;
        // Reaching maxCode widens the codes: at 9 bits with maxCode 512, adding entry 511 moves to
        // 10 bits and 1024. At 12 bits the table is marked full instead.
        if (nextFree >= maxCode) {
            if (codeSize < MaxCodeSize) {
                maxCode *= 2;
                ++codeSize;
            } else {
                tableFull = true;
            }
        }
    };

    // The end code stops the loop only while the table has room; once it is full only a clear code
    // may follow, and anything else fails with Bad bit size.
    for (uint32_t code = readCode(); code != endCode || tableFull; code = readCode()) {
        if (tableFull && code != clearCode)
            Fail(BadBitSize);
        if (code == clearCode) {
            // A clear resets the code size and the table; repeated clears are skipped, and an end
            // code directly after one is refused.
            codeSize = minCodeSize_ + 1;
            nextFree = endCode + 1;
            maxCode = 1u << codeSize;
            tableFull = false;
            do {
                code = readCode();
            } while (code == clearCode);
            if (code == endCode)
                Fail(BadCode);
            // The first code after a clear adds no entry; a code past the literals here is written
            // as pixel 0.
            putLiteral(code < nextFree ? code : 0);
        } else if (code < nextFree) {
            // Saved before putString overwrites them: the new entry is the previous string plus
            // the first pixel of this one, which now stands right after it.
            const size_t prefixStart = previousStart;
            const size_t prefixLength = previousLength;
            putString(code);
            if (nextFree <= maxCode)
                addEntry(prefixStart, prefixLength);
        } else if (code == nextFree) {
            if (nextFree <= maxCode)
                addEntry(previousStart, previousLength);
            putString(code);
        } else {
            Fail(BadCode);
        }
    }
    pixelCount_ = count;
}

std::string TGif::WriteBitmap() const
{
    // Rows the data never completed would leave the bitmap short of its declared size.
    if (pixelCount_ < pixelLimit_)
        Fail(BadBitmap);

    const size_t width = size_t(width_);
    const size_t height = size_t(height_);
    // BMP rows are padded to 4 bytes: width 10 gives pad 2 and rows of 12 bytes.
    const size_t pad = (4 - width % 4) % 4;
    // A 14-byte file header and a 40-byte info header come first, then 4 bytes per colour: 256
    // colours put the pixels at 1078.
    const size_t offset = 14 + 40 + 4 * size_t(colorCount_);
    const size_t size = offset + (width + pad) * height;
    // The file length is rounded up to a multiple of 4 as well, and the header records it with
    // that tail: offset 1078, width 10 and height 3 give 1114, tail 2, 1116 bytes.
    const size_t tail = (4 - size % 4) % 4;
    std::string out(size + tail, '\0');

    out[0] = 'B';
    out[1] = 'M';
    PutDword(out, 2, static_cast<uint32_t>(size + tail));
    PutDword(out, 10, static_cast<uint32_t>(offset));
    PutDword(out, 14, 40);
    PutDword(out, 18, static_cast<uint32_t>(width));
    PutDword(out, 22, static_cast<uint32_t>(height));
    // One plane, 8 bits per pixel; byte 46 gives how many palette colours are used.
    PutWord(out, 26, 1);
    PutWord(out, 28, 8);
    PutDword(out, 38, 143);
    PutDword(out, 42, 143);
    PutDword(out, 46, static_cast<uint32_t>(colorCount_));
    for (int i = 0; i < colorCount_; ++i) {
        const size_t at = 54 + 4 * size_t(i);
        // BMP palette entries are blue, green, red and a zero byte left by the string's fill; the
        // GIF table is red, green, blue.
        out[at] = static_cast<char>(colorTable_[3 * i + 2]);
        out[at + 1] = static_cast<char>(colorTable_[3 * i + 1]);
        out[at + 2] = static_cast<char>(colorTable_[3 * i]);
    }

    // Stream row of every image row: interlaced images come in four passes.
    std::vector<uint32_t> sourceRow(height);
    if (interlaced_) {
        // The passes take every 8th row from 0, every 8th from 4, every 4th from 2, then every odd
        // row: height 5 maps rows 0, 4, 2, 1, 3 to stream rows 0 to 4.
        static constexpr size_t Start[] = {0, 4, 2, 1};
        static constexpr size_t Step[] = {8, 8, 4, 2};
        uint32_t streamRow = 0;
        for (int pass = 0; pass < 4; ++pass)
            for (size_t row = Start[pass]; row < height; row += Step[pass])
                sourceRow[row] = streamRow++;
    } else {
        for (size_t row = 0; row < height; ++row)
            sourceRow[row] = static_cast<uint32_t>(row);
    }

    char* to = out.data() + offset;
    // BMP rows run bottom-up, so the image's last row is written first; the padding bytes stay
    // zero.
    for (size_t row = height; row-- > 0; to += width + pad)
        std::memcpy(to, pixels_.get() + sourceRow[row] * width, width);
    return out;
}

} // namespace imaging
