/*
 * Turns metafile pen, brush and embedded-bitmap parameters into Qt drawing objects and sends the
 * input to the EMF or WMF reader. ReadDibInfo checks each bitmap header against a pixel budget
 * that the caller passes in and every call reduces. DecodeDib then adds a BMP file header so
 * TBitmap can decode the bitmap. Invalid input throws EMetafileError.
 */
#include "platform/metafile/MetafileReading.h"

#include "platform/Bitmap.h"
#include "platform/Thread.h"
#include "platform/metafile/Metafile.h"

#include <algorithm>
#include <string>

namespace platform::metafile {

void Fail(const char* what)
{
    throw EMetafileError(std::string("Invalid metafile: ") + what);
}

void FailIfStopRequested()
{
    if (StopRequested())
        throw EMetafileError("Metafile reading stopped");
}

void FailTooLarge(size_t budget)
{
    throw EMetafileTooLarge("Metafile too large: its drawing takes more than " +
                            std::to_string(budget / 1024) + " KB");
}

QPen MakePen(uint32_t style, double width, uint32_t colorRef)
{
    // The low nibble is the pen type. Type 5 draws nothing.
    const uint32_t type = style & 0x0F;
    if (type == 5) // PS_NULL
        return QPen(Qt::NoPen);
    QPen pen(ToColor(colorRef));
    // Width is held to the range 0 to MaxPenWidth.
    pen.setWidthF(std::clamp(width, 0.0, MaxPenWidth));
    const uint32_t cap = style & 0x0F00;
    pen.setCapStyle(cap == 0x0100 ? Qt::SquareCap : cap == 0x0200 ? Qt::FlatCap : Qt::RoundCap);
    const uint32_t join = style & 0xF000;
    pen.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin);
    // Dashed styles exist for one-pixel pens only; wider ones draw solid.
    static constexpr Qt::PenStyle Dashes[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine,
                                              Qt::SolidLine,   Qt::SolidLine,      Qt::DotLine};
    // Only pens of width 1 or less whose type maps to a non-solid entry are dashed. Width 0 makes
    // the pen cosmetic. For example, type 2 at width 1 becomes a cosmetic DotLine.
    if (width <= 1 && type < std::size(Dashes) && Dashes[type] != Qt::SolidLine) {
        pen.setStyle(Dashes[type]);
        pen.setWidthF(0);
    }
    return pen;
}

QBrush MakeBrush(uint32_t style, uint32_t colorRef, uint32_t hatch)
{
    static constexpr Qt::BrushStyle Hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    switch (style) {
    case 1: // BS_NULL
        return QBrush(Qt::NoBrush);
    case 2: // BS_HATCHED
        // A hatch index past the six patterns falls back to a solid fill.
        return QBrush(ToColor(colorRef), hatch < std::size(Hatches) ? Hatches[hatch] : Qt::SolidPattern);
    default:
        return QBrush(ToColor(colorRef));
    }
}

QBrush PatternBrush(const QImage& pattern)
{
    // A pattern that failed to decode paints grey.
    return pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern);
}

bool ReadDibInfo(const Bytes& dib, DibInfo& info, int64_t& pixelBudget)
{
    const uint32_t headerSize = dib.U32(0);
    unsigned bitCount;
    uint64_t colors;
    size_t entrySize = 4;
    size_t masks = 0;
    // A 12-byte header has 16-bit sizes and 3-byte colour entries. Headers of 40 bytes or more
    // have 32-bit sizes and 4-byte entries.
    if (headerSize == 12) {
        info.width = dib.U16(4);
        info.height = dib.I16(6);
        bitCount = dib.U16(10);
        // Depths up to 8 bits imply a full table, so 4 bits means 16 entries. Deeper images have
        // no table.
        colors = bitCount <= 8 ? 1u << bitCount : 0;
        entrySize = 3;
    } else if (headerSize >= 40) {
        info.width = dib.I32(4);
        info.height = dib.I32(8);
        bitCount = dib.U16(14);
        const uint32_t compression = dib.U32(16);
        const uint32_t used = dib.U32(32);
        // A non-zero used-colour count overrides the implied size.
        colors = used ? used : bitCount <= 8 ? 1u << bitCount : 0;
        // Only the 40-byte header is followed by separate masks: three 4-byte masks for
        // compression 3, four for compression 6.
        if (headerSize == 40 && (compression == 3 || compression == 6))
            masks = compression == 3 ? 12 : 16;
    } else {
        return false;
    }
    // A negative height is allowed and only its size counts. Zero width or height is rejected.
    if (info.width <= 0 || info.height == 0 || info.height == INT32_MIN)
        return false;
    const int64_t pixels = int64_t(info.width) * std::abs(int64_t(info.height));
    // The budget is shared, so a 100 by -50 bitmap takes 5000 pixels from it. Running out throws
    // instead of returning false.
    if (pixels > MaxDibPixels || pixels > pixelBudget)
        Fail("embedded bitmap too large");
    pixelBudget -= pixels;
    if (colors > 65536)
        Fail("embedded bitmap colour table too large");
    // A 40-byte header with 8 bits and no used count gives 40 + 256 × 4 = 1064.
    info.headerAndColors = headerSize + masks + size_t(colors) * entrySize;
    return true;
}

QImage DecodeDib(std::string_view header, std::string_view bits, size_t bitsOffset)
{
    std::string file;
    file.reserve(14 + header.size() + bits.size());
    const uint32_t fileSize = uint32_t(14 + header.size() + bits.size());
    // The bits offset is measured from the start of the file, so the 14 header bytes are added to
    // it.
    const uint32_t offset = uint32_t(14 + bitsOffset);
    const char fileHeader[14] = {
        'B', 'M', char(fileSize), char(fileSize >> 8), char(fileSize >> 16), char(fileSize >> 24), 0, 0,
        0,   0,   char(offset),   char(offset >> 8),   char(offset >> 16),   char(offset >> 24)};
    file.append(fileHeader, sizeof fileHeader);
    file.append(header);
    file.append(bits);
    try {
        TBitmap bitmap;
        bitmap.LoadFromBmp(file);
        return bitmap.Image();
    } catch (const EImageError&) {
        return QImage();
    }
}

} // namespace platform::metafile

namespace platform {

MetafileData ReadMetafile(std::string_view bytes)
{
    const metafile::Bytes file(bytes);
    // An EMF begins with record type 1 and has its signature at byte 40. Anything else is read as
    // WMF.
    if (file.Has(0, 44) && file.U32(0) == 1 && file.U32(40) == metafile::EmfSignature)
        return metafile::ReadEmf(bytes);
    return metafile::ReadWmf(bytes);
}

} // namespace platform
