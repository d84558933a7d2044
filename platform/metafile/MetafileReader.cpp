/*
 * Turns the bytes of a Windows metafile or an enhanced metafile into a MetafileData record list
 * for later replay. ReadMetafile picks EmfReader when the enhanced signature is present and
 * WmfReader otherwise. Each reader walks the file record by record through the bounds-checked
 * Bytes view and hands shapes, objects, text and bitmaps to a Builder. The Builder appends
 * MetaRecord entries and keeps points, paths, objects, texts and images in side arrays that
 * records index through first and count. Malformed input throws EMetafileError through Fail,
 * record types that are not handled are skipped, and one pixel budget per file caps the embedded
 * bitmaps.
 */
#include "platform/AnsiText.h"
#include "platform/Bitmap.h"
#include "platform/metafile/Metafile.h"
#include "platform/metafile/MetafileData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace platform {
namespace {

// First four bytes of a file that begins with the 22-byte placeable header; WmfReader compares
// them before reading that header.
constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
// Value expected at byte 40 of an enhanced header; ReadMetafile also requires record type 1 at
// byte 0 before it chooses EmfReader.
constexpr uint32_t EmfSignature = 0x464D4520;
// Set in enhanced-metafile handle indices that name stock objects instead of table slots; Handle
// lets such indices through only for selection.
constexpr uint32_t StockObjectBit = 0x80000000;
// Handle tables beyond this are forged; real pictures use a few dozen.
constexpr uint32_t MaxHandles = 65536;
// Embedded bitmaps above this many pixels, alone or together, are refused, so forged (or
// run-length compressed) headers cannot claim gigabytes.
constexpr int64_t MaxDibPixels = 16 * 1024 * 1024;
// Room for two bitmaps of the single-bitmap maximum, about 33.5 million pixels per file;
// ReadDibInfo deducts each accepted bitmap from this budget.
constexpr int64_t MaxTotalDibPixels = 2 * MaxDibPixels;

// Wider pens are forged; the painter refuses them.
constexpr double MaxPenWidth = 32767;

// Text-output option bits; when either is set, the WMF reader looks for a clipping or opaque
// rectangle stored before the string.
constexpr uint32_t EtoOpaque = 0x0002;
constexpr uint32_t EtoClipped = 0x0004;
// Raster operation given to set-bits-to-device blits, whose records carry none of their own.
constexpr int32_t SrcCopy = 0x00CC0020;

// Every parse error ends here, so the whole read is abandoned by the exception and no partial
// MetafileData is returned.
[[noreturn]] void Fail(const char* what)
{
    throw EMetafileError(std::string("Invalid metafile: ") + what);
}

// A bounds-checked little-endian view of one record.
class Bytes {
public:
    // Keeps only a view, so the bytes must outlive it; views returned by View point into the same
    // storage.
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

    size_t Size() const { return bytes_.size(); }
    // Compares at before subtracting, so at + count is never computed and cannot overflow; for
    // example, size 10, at 8, count 4 gives 4 <= 2, which is false.
    bool Has(size_t at, size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }

    // Every typed read goes through Raw, so an offset past the record throws "record too short"
    // instead of reading outside the view.
    uint8_t U8(size_t at) const { return Raw(at, 1)[0]; }
    uint16_t U16(size_t at) const
    {
        const auto* p = Raw(at, 2);
        // Low byte first, which makes the value little-endian whatever the host's byte order.
        return uint16_t(p[0] | p[1] << 8);
    }
    // Same bits read as signed, so 0xFFFF becomes -1.
    int16_t I16(size_t at) const { return int16_t(U16(at)); }
    uint32_t U32(size_t at) const
    {
        const auto* p = Raw(at, 4);
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int32_t I32(size_t at) const { return int32_t(U32(at)); }
    float F32(size_t at) const
    {
        const uint32_t bits = U32(at);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // NaN and infinite values become 0, so transform matrices built from these floats stay
        // finite.
        return std::isfinite(value) ? value : 0.0f;
    }
    std::string_view View(size_t at, size_t count) const
    {
        // Called only for its bounds check, which throws before substr could silently shorten the
        // result.
        Raw(at, count);
        return bytes_.substr(at, count);
    }

private:
    const unsigned char* Raw(size_t at, size_t count) const
    {
        if (!Has(at, count))
            Fail("record too short");
        return reinterpret_cast<const unsigned char*>(bytes_.data()) + at;
    }

    std::string_view bytes_;
};

// The low nibble of style selects the line type, 0x0F00 the cap and 0xF000 the join; cap or join
// values that are not recognised fall back to round.
QPen MakePen(uint32_t style, double width, uint32_t colorRef)
{
    const uint32_t type = style & 0x0F;
    if (type == 5) // PS_NULL
        return QPen(Qt::NoPen);
    QPen pen(ToColor(colorRef));
    // A negative width becomes 0 and anything above MaxPenWidth is cut to it.
    pen.setWidthF(std::clamp(width, 0.0, MaxPenWidth));
    const uint32_t cap = style & 0x0F00;
    pen.setCapStyle(cap == 0x0100 ? Qt::SquareCap : cap == 0x0200 ? Qt::FlatCap : Qt::RoundCap);
    const uint32_t join = style & 0xF000;
    pen.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin);
    // Dashed styles exist for one-pixel pens only; wider ones draw solid.
    static constexpr Qt::PenStyle Dashes[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine,
                                              Qt::SolidLine,   Qt::SolidLine,      Qt::DotLine};
    if (width <= 1 && type < std::size(Dashes) && Dashes[type] != Qt::SolidLine) {
        pen.setStyle(Dashes[type]);
        pen.setWidthF(0);
    }
    return pen;
}

// Style 1 gives no brush and style 2 a hatch chosen by hatch, with an out-of-range hatch drawn
// solid; every other style becomes a solid brush of the colour.
QBrush MakeBrush(uint32_t style, uint32_t colorRef, uint32_t hatch)
{
    static constexpr Qt::BrushStyle Hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    switch (style) {
    case 1: // BS_NULL
        return QBrush(Qt::NoBrush);
    case 2: // BS_HATCHED
        return QBrush(ToColor(colorRef), hatch < std::size(Hatches) ? Hatches[hatch] : Qt::SolidPattern);
    default:
        return QBrush(ToColor(colorRef));
    }
}

// Pattern brushes whose bitmap cannot be shown paint grey.
QBrush PatternBrush(const QImage& pattern)
{
    return pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern);
}

// Geometry of a device-independent bitmap, read from its info header.
struct DibInfo {
    int width = 0;
    int height = 0; // negative: rows run top-down
    // Byte offset from the start of the DIB to its pixel bits: header, optional colour masks and
    // colour table.
    size_t headerAndColors = 0;
};

// Returns false for headers that are not a DIB this program shows; fails for forged sizes.
bool ReadDibInfo(const Bytes& dib, DibInfo& info, int64_t& pixelBudget)
{
    // A 12-byte header has 16-bit dimensions and 3-byte colour entries; 40 bytes or more has
    // 32-bit dimensions and 4-byte entries. For example, a 40-byte header at 8 bits with no used
    // count gives 256 colours, so headerAndColors = 40 + 256 * 4 = 1064.
    const uint32_t headerSize = dib.U32(0);
    unsigned bitCount;
    uint64_t colors;
    size_t entrySize = 4;
    size_t masks = 0;
    if (headerSize == 12) {
        info.width = dib.U16(4);
        info.height = dib.I16(6);
        bitCount = dib.U16(10);
        // Depths above 8 bits carry no colour table, so colors is 0.
        colors = bitCount <= 8 ? 1u << bitCount : 0;
        entrySize = 3;
    } else if (headerSize >= 40) {
        info.width = dib.I32(4);
        info.height = dib.I32(8);
        bitCount = dib.U16(14);
        const uint32_t compression = dib.U32(16);
        const uint32_t used = dib.U32(32);
        // A non-zero used count overrides the depth's default; huge values are caught by the
        // colour-table check below.
        colors = used ? used : bitCount <= 8 ? 1u << bitCount : 0;
        // Masks are added only for a header of exactly 40 bytes, 12 bytes for compression 3 and 16
        // for compression 6; longer headers get none added.
        if (headerSize == 40 && (compression == 3 || compression == 6))
            masks = compression == 3 ? 12 : 16;
    } else {
        return false;
    }
    // These return false, which yields a null image and not an error; INT32_MIN is refused because
    // it has no positive int counterpart.
    if (info.width <= 0 || info.height == 0 || info.height == INT32_MIN)
        return false;
    const int64_t pixels = int64_t(info.width) * std::abs(int64_t(info.height));
    // For example, a 4096 x 4096 bitmap is exactly MaxDibPixels and passes, leaving 16,777,216
    // pixels of budget; a second one uses the rest, and a third fails.
    if (pixels > MaxDibPixels || pixels > pixelBudget)
        Fail("embedded bitmap too large");
    // The pixels are deducted here, before decoding, so they count against the budget even if the
    // bitmap reader later refuses the bitmap.
    pixelBudget -= pixels;
    // Caps the table so that colors * entrySize stays small in the offset computed next.
    if (colors > 65536)
        Fail("embedded bitmap colour table too large");
    info.headerAndColors = headerSize + masks + size_t(colors) * entrySize;
    return true;
}

// Decodes a DIB through the bitmap reader by giving it the file header it lacks; a null image for
// bitmaps the reader refuses.
QImage DecodeDib(std::string_view header, std::string_view bits, size_t bitsOffset)
{
    // Builds a BMP file in memory: 'BM', the total size, two zero reserved words, then the offset
    // of the pixel bits, which is 14 plus bitsOffset.
    std::string file;
    file.reserve(14 + header.size() + bits.size());
    const uint32_t fileSize = uint32_t(14 + header.size() + bits.size());
    // WMF callers pass the whole DIB as header with empty bits and the colour-table end as
    // bitsOffset; EMF callers pass the info block and the bits separately, with the info size as
    // bitsOffset.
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

// Builds the record list shared by both formats.
class Builder {
public:
    // Records refer into data's points, paths, objects, texts and images through their first and
    // count fields.
    MetafileData data;
    // Shared by every bitmap one reader decodes, whether for blits or for pattern brushes.
    int64_t dibPixelBudget = MaxTotalDibPixels;

    // Values fill record.v from the start in order; the longest list passed in this file has eight
    // values. The returned record lets callers set first, count or further slots.
    MetaRecord& Add(MetaOp op, std::initializer_list<double> values = {}, int32_t mode = 0)
    {
        MetaRecord& record = data.records.emplace_back();
        record.op = op;
        record.mode = mode;
        std::copy(values.begin(), values.end(), record.v);
        return record;
    }

    // Both corners widen the drawn bounds, which WmfReader uses for the picture extent when a file
    // has no placeable header or window settings.
    void AddBox(MetaOp op, double left, double top, double right, double bottom)
    {
        Add(op, {left, top, right, bottom});
        Extend(QPointF(left, top));
        Extend(QPointF(right, bottom));
    }

    // Each point also widens the drawn bounds.
    void AddPoint(double x, double y)
    {
        data.points.emplace_back(x, y);
        Extend(data.points.back());
    }

    // The record covers every point from first to the end of the list, so the caller must add its
    // points just before calling; for example, three points added with first = 10 give count 3.
    void AddPoly(MetaOp op, uint32_t first)
    {
        MetaRecord& record = Add(op);
        record.first = first;
        record.count = uint32_t(data.points.size() - first);
    }

    // The points from `first` on as one path of figures with the given point counts.
    void AddPolyPoly(MetaOp op, uint32_t first, const std::vector<uint32_t>& counts, bool closed)
    {
        QPainterPath path;
        uint32_t at = first;
        for (uint32_t count : counts) {
            // A figure with no points is skipped without moving at, since it owns no points.
            if (count == 0)
                continue;
            path.moveTo(data.points[at]);
            for (uint32_t i = 1; i < count; ++i)
                path.lineTo(data.points[at + i]);
            if (closed)
                path.closeSubpath();
            at += count;
        }
        // The loose points are dropped once the path holds them; the bounds they widened are kept.
        data.points.resize(first);
        // For path records, first indexes paths, not points.
        Add(op).first = uint32_t(data.paths.size());
        data.paths.push_back(std::move(path));
    }

    // WMF callers pass -1 as the handle and EMF callers pass the record's handle index; first
    // indexes objects.
    void AddObject(MetaObject object, int32_t handle)
    {
        Add(MetaOp::CreateObject, {}, handle).first = uint32_t(data.objects.size());
        data.objects.push_back(std::move(object));
    }

    // v holds the anchor and then the rectangle corners, and mode holds the options; only the
    // anchor widens the bounds, not the extent of the text.
    void AddText(QString text, double x, double y, uint32_t options, const QRectF& rect)
    {
        MetaRecord& record =
            Add(MetaOp::Text, {x, y, rect.left(), rect.top(), rect.right(), rect.bottom()}, int32_t(options));
        record.first = uint32_t(data.texts.size());
        data.texts.push_back(std::move(text));
        Extend(QPointF(x, y));
    }

    // A blit of `image`; source coordinates of a bottom-up DIB count from its last row.
    void AddBlit(QImage image, int32_t rop, const QRectF& dest, QRectF source, bool bottomUpSource)
    {
        // A bitmap that could not be read leaves no record at all.
        if (image.isNull())
            return;
        // For example, with an image 100 rows high, a source top of 10 and a height of 20, the top
        // becomes 100 - 10 - 20 = 70.
        if (bottomUpSource)
            source.moveTop(image.height() - source.top() - source.height());
        MetaRecord& record = Add(MetaOp::Blit,
                                 {dest.x(), dest.y(), dest.width(), dest.height(), source.x(), source.y(),
                                  source.width(), source.height()},
                                 rop);
        record.first = uint32_t(data.images.size());
        data.images.push_back(std::move(image));
        Extend(dest.topLeft());
        Extend(dest.bottomRight());
    }

    // An empty rectangle when nothing drew a point.
    QRectF Bounds() const { return haveBounds_ ? QRectF(min_, max_) : QRectF(); }

private:
    // The first point seeds both corners; later points only push them outward.
    void Extend(const QPointF& p)
    {
        if (!haveBounds_) {
            min_ = max_ = p;
            haveBounds_ = true;
            return;
        }
        min_ = QPointF(std::min(min_.x(), p.x()), std::min(min_.y(), p.y()));
        max_ = QPointF(std::max(max_.x(), p.x()), std::max(max_.y(), p.y()));
    }

    bool haveBounds_ = false;
    QPointF min_, max_;
};

// ---- Windows metafiles ----

class WmfReader {
public:
    explicit WmfReader(std::string_view bytes) : file_(bytes) {}

    // With a placeable header its box and units per inch fix the picture size; otherwise the first
    // window origin and extent, or else the drawn bounds, are used.
    MetafileData Read()
    {
        size_t pos = 0;
        // Files shorter than four bytes are taken as non-placeable and then fail the header check
        // below.
        bool placeable = file_.Has(0, 4) && file_.U32(0) == PlaceableKey;
        QRectF box;
        double unitsPerInch = 0;
        if (placeable) {
            if (!file_.Has(0, 22))
                Fail("placeable header truncated");
            // The box corners are read from offsets 6 to 12 and units per inch from offset 14; the
            // rest of the 22 bytes is skipped.
            const double left = file_.I16(6), top = file_.I16(8), right = file_.I16(10),
                         bottom = file_.I16(12);
            unitsPerInch = file_.U16(14);
            if (unitsPerInch == 0)
                Fail("zero units per inch");
            box = QRectF(QPointF(left, top), QPointF(right, bottom));
            pos = 22;
        }
        // The standard header is 18 bytes: its type must be 1 or 2 and the following word 9, and
        // the word at offset 10 gives the object slot count.
        if (!file_.Has(pos, 18))
            Fail("header truncated");
        const uint16_t type = file_.U16(pos);
        if ((type != 1 && type != 2) || file_.U16(pos + 2) != 9)
            Fail("not a Windows metafile");
        builder_.data.objectSlots = file_.U16(pos + 10);
        pos += 18;

        // Record sizes count 16-bit words and include the 6-byte size and function prefix, so
        // fewer than 3 words cannot hold it; the loop ends at the end-of-file record or when fewer
        // than 6 bytes remain.
        while (file_.Has(pos, 6)) {
            const uint32_t words = file_.U32(pos);
            const uint16_t function = file_.U16(pos + 4);
            if (words < 3)
                Fail("record size too small");
            // Dividing the remaining bytes avoids multiplying words by 2 before the comparison.
            if (words > (file_.Size() - pos) / 2)
                Fail("record runs past the end of the file");
            if (function == 0) // META_EOF
                break;
            // The 6-byte prefix is cut off, so parameter offsets inside ReadRecord start at 0.
            ReadRecord(function, Bytes(file_.View(pos + 6, size_t(words) * 2 - 6)));
            pos += size_t(words) * 2;
        }

        MetafileData& data = builder_.data;
        if (placeable) {
            data.windowOrg = box.topLeft();
            data.windowExt = QPointF(box.width(), box.height());
            // For example, a box 2880 units wide at 1440 units per inch gives 2 inches, which is
            // 192 pixels at 96 per inch.
            data.width = int(std::lround(std::abs(box.width()) * 96 / unitsPerInch));
            data.height = int(std::lround(std::abs(box.height()) * 96 / unitsPerInch));
            data.viewportExt = QPointF(std::abs(box.width()) * 96 / unitsPerInch,
                                       std::abs(box.height()) * 96 / unitsPerInch);
        } else {
            // Without a placeable header the first window settings give the picture's extent,
            // and a file without them is measured by what it draws.
            const QRectF drawn = builder_.Bounds();
            data.windowOrg = haveWindowOrg_ ? windowOrg_ : drawn.topLeft();
            data.windowExt = haveWindowExt_ ? windowExt_ : QPointF(drawn.width(), drawn.height());
            // Without a placeable header one window unit becomes one pixel, so a window extent of
            // -500 gives a width of 500.
            data.viewportExt = QPointF(std::abs(data.windowExt.x()), std::abs(data.windowExt.y()));
            data.width = int(std::lround(data.viewportExt.x()));
            data.height = int(std::lround(data.viewportExt.y()));
        }
        // The frame always starts at the origin and spans the viewport extent.
        data.frame = QRectF(QPointF(0, 0), QPointF(data.viewportExt.x(), data.viewportExt.y()));
        // data refers to a member of builder_, so it is moved out explicitly.
        return std::move(data);
    }

private:
    // Parameters of a record are stored in reverse order of the call's arguments.
    void ReadRecord(uint16_t function, const Bytes& p)
    {
        Builder& b = builder_;
        // w(n) reads the n-th signed 16-bit word; with the parameters reversed, w(1) and w(0) are
        // x and y.
        auto w = [&p](size_t index) { return double(p.I16(index * 2)); };
        switch (function) {
        case 0x020B: // META_SETWINDOWORG
            // Only the first origin is kept for the picture extent, but every one is still added
            // as a record.
            if (!haveWindowOrg_)
                windowOrg_ = QPointF(w(1), w(0));
            haveWindowOrg_ = true;
            b.Add(MetaOp::SetWindowOrg, {w(1), w(0)});
            break;
        case 0x020C: // META_SETWINDOWEXT
            if (!haveWindowExt_)
                windowExt_ = QPointF(w(1), w(0));
            haveWindowExt_ = true;
            b.Add(MetaOp::SetWindowExt, {w(1), w(0)});
            break;
        case 0x020D:
            b.Add(MetaOp::SetViewportOrg, {w(1), w(0)});
            break;
        case 0x020E:
            b.Add(MetaOp::SetViewportExt, {w(1), w(0)});
            break;
        case 0x020F:
            b.Add(MetaOp::OffsetWindowOrg, {w(1), w(0)});
            break;
        case 0x0211:
            b.Add(MetaOp::OffsetViewportOrg, {w(1), w(0)});
            break;
        case 0x0410:
            b.Add(MetaOp::ScaleWindowExt, {w(3), w(2), w(1), w(0)});
            break;
        case 0x0412:
            b.Add(MetaOp::ScaleViewportExt, {w(3), w(2), w(1), w(0)});
            break;
        case 0x0103:
            b.Add(MetaOp::SetMapMode, {}, p.U16(0));
            break;
        case 0x0201:
            b.Add(MetaOp::SetBkColor, {}, int32_t(p.U32(0)));
            break;
        case 0x0209:
            b.Add(MetaOp::SetTextColor, {}, int32_t(p.U32(0)));
            break;
        case 0x0102:
            b.Add(MetaOp::SetBkMode, {}, p.U16(0));
            break;
        case 0x012E:
            b.Add(MetaOp::SetTextAlign, {}, p.U16(0));
            break;
        case 0x0106:
            b.Add(MetaOp::SetPolyFillMode, {}, p.U16(0));
            break;
        case 0x0104:
            b.Add(MetaOp::SetRop2, {}, p.U16(0));
            break;
        case 0x001E:
            b.Add(MetaOp::SaveDc);
            break;
        case 0x0127:
            b.Add(MetaOp::RestoreDc, {}, p.I16(0));
            break;
        case 0x012D:
            // The object index is an unsigned 16-bit word, so it needs no range check like the
            // enhanced reader's Handle.
            b.Add(MetaOp::SelectObject).first = p.U16(0);
            break;
        case 0x01F0:
            b.Add(MetaOp::DeleteObject).first = p.U16(0);
            break;
        case 0x02FA: { // META_CREATEPENINDIRECT
            // Style at offset 0, pen width at 2 and colour at 6; the word at 4 is not read.
            b.AddObject(MetaObject::OfPen(MakePen(p.U16(0), p.I16(2), p.U32(6))), -1);
            break;
        }
        case 0x02FC: { // META_CREATEBRUSHINDIRECT
            b.AddObject(MetaObject::OfBrush(MakeBrush(p.U16(0), p.U32(2), p.U16(6))), -1);
            break;
        }
        case 0x0142: { // META_DIBCREATEPATTERNBRUSH
            // Only colour usage 0 is decoded; any other usage gives a null image, which
            // PatternBrush turns grey.
            const QImage pattern =
                p.U16(2) == 0 ? ReadDib(Bytes(p.View(4, p.Size() - 4)), nullptr) : QImage();
            b.AddObject(MetaObject::OfBrush(PatternBrush(pattern)), -1);
            break;
        }
        case 0x01F9: { // META_CREATEPATTERNBRUSH: an old device-dependent bitmap, shown as grey
            b.AddObject(MetaObject::OfBrush(QBrush(Qt::gray)), -1);
            break;
        }
        case 0x02FB:
            ReadFont(p);
            break;
        case 0x00F7: // META_CREATEPALETTE
        case 0x06FF: // META_CREATEREGION
            // Palettes and regions are stored as empty objects, so every object-creating record
            // still adds one object.
            b.AddObject(MetaObject{}, -1);
            break;
        case 0x0214:
            b.Add(MetaOp::MoveTo, {w(1), w(0)});
            break;
        case 0x0213:
            // A line end is given as a zero-size box so that its point widens the drawn bounds.
            b.AddBox(MetaOp::LineTo, w(1), w(0), w(1), w(0));
            break;
        case 0x041B:
            b.AddBox(MetaOp::Rectangle, w(3), w(2), w(1), w(0));
            break;
        case 0x0418:
            b.AddBox(MetaOp::Ellipse, w(3), w(2), w(1), w(0));
            break;
        case 0x0416:
            b.Add(MetaOp::IntersectClip, {w(3), w(2), w(1), w(0)});
            break;
        case 0x061C: {
            // The box comes from w(5) to w(2), and the corner ellipse width and height go into
            // v[4] and v[5].
            b.AddBox(MetaOp::RoundRect, w(5), w(4), w(3), w(2));
            MetaRecord& r = b.data.records.back();
            r.v[4] = w(1);
            r.v[5] = w(0);
            break;
        }
        case 0x0817:
            ReadArc(MetaOp::Arc, p);
            break;
        case 0x081A:
            ReadArc(MetaOp::Pie, p);
            break;
        case 0x0830:
            ReadArc(MetaOp::Chord, p);
            break;
        case 0x041F:
            b.Add(MetaOp::SetPixel, {w(3), w(2)}, int32_t(p.U32(0)));
            break;
        case 0x0324:
            ReadPoly(MetaOp::Polygon, p);
            break;
        case 0x0325:
            ReadPoly(MetaOp::Polyline, p);
            break;
        case 0x0538:
            ReadPolyPolygon(p);
            break;
        case 0x0521: { // META_TEXTOUT
            const size_t length = p.U16(0);
            // The string is padded to an even length, so for a length of 5 the coordinates start
            // at 2 + 6 = 8, with y at 8 and x at 10.
            const size_t after = 2 + ((length + 1) & ~size_t(1));
            b.AddText(Ansi(p.View(2, length)), p.I16(after + 2), p.I16(after), 0, QRectF());
            break;
        }
        case 0x0A32:
            ReadExtTextOut(p);
            break;
        case 0x061D: // META_PATBLT
            b.Add(MetaOp::PatBlt, {w(5), w(4), w(3), w(2)}, int32_t(p.U32(0)));
            break;
        case 0x0940: // META_DIBBITBLT
            // A record of 18 bytes or fewer has no bitmap, so it becomes a pattern blit whose
            // rectangle is read one word further on.
            if (p.Size() > 18)
                b.AddBlit(ReadDib(Bytes(p.View(16, p.Size() - 16)), nullptr), int32_t(p.U32(0)),
                          QRectF(w(7), w(6), w(5), w(4)), QRectF(w(3), w(2), w(5), w(4)), false);
            else
                b.Add(MetaOp::PatBlt, {w(8), w(7), w(6), w(5)}, int32_t(p.U32(0)));
            break;
        case 0x0B41: // META_DIBSTRETCHBLT
            if (p.Size() > 22)
                b.AddBlit(ReadDib(Bytes(p.View(20, p.Size() - 20)), nullptr), int32_t(p.U32(0)),
                          QRectF(w(9), w(8), w(7), w(6)), QRectF(w(5), w(4), w(3), w(2)), false);
            else
                b.Add(MetaOp::PatBlt, {w(10), w(9), w(8), w(7)}, int32_t(p.U32(0)));
            break;
        case 0x0F43: {         // META_STRETCHDIB
            if (p.U16(4) != 0) // palette-index colours need the device palette
                break;
            bool bottomUp = false;
            // bottomUp is set only once ReadDib has read a supported header; otherwise it stays
            // false and AddBlit drops the null image.
            QImage image = ReadDib(Bytes(p.View(22, p.Size() - 22)), &bottomUp);
            b.AddBlit(std::move(image), int32_t(p.U32(0)), QRectF(w(10), w(9), w(8), w(7)),
                      QRectF(w(6), w(5), w(4), w(3)), bottomUp);
            break;
        }
        default:
            break;
        }
    }

    // The bounding box comes from w(7) to w(4), followed by two points in v[4] to v[7].
    void ReadArc(MetaOp op, const Bytes& p)
    {
        auto w = [&p](size_t index) { return double(p.I16(index * 2)); };
        builder_.AddBox(op, w(7), w(6), w(5), w(4));
        MetaRecord& r = builder_.data.records.back();
        r.v[4] = w(3);
        r.v[5] = w(2);
        r.v[6] = w(1);
        r.v[7] = w(0);
    }

    void ReadPoly(MetaOp op, const Bytes& p)
    {
        const size_t count = p.U16(0);
        // The count is checked against the record before any point is read.
        if (!p.Has(2, count * 4))
            Fail("point count beyond the record");
        const auto first = uint32_t(builder_.data.points.size());
        for (size_t i = 0; i < count; ++i)
            builder_.AddPoint(p.I16(2 + i * 4), p.I16(4 + i * 4));
        builder_.AddPoly(op, first);
    }

    void ReadPolyPolygon(const Bytes& p)
    {
        // A polygon count is followed by one 16-bit point count per polygon and then every point
        // as x,y word pairs.
        const size_t polygons = p.U16(0);
        if (!p.Has(2, polygons * 2))
            Fail("polygon count beyond the record");
        std::vector<uint32_t> counts(polygons);
        size_t total = 0;
        for (size_t i = 0; i < polygons; ++i)
            total += counts[i] = p.U16(2 + i * 2);
        const size_t at = 2 + polygons * 2;
        if (!p.Has(at, total * 4))
            Fail("point count beyond the record");
        const auto first = uint32_t(builder_.data.points.size());
        for (size_t i = 0; i < total; ++i)
            builder_.AddPoint(p.I16(at + i * 4), p.I16(at + 2 + i * 4));
        builder_.AddPolyPoly(MetaOp::PolyPolygon, first, counts, true);
    }

    void ReadFont(const Bytes& p)
    {
        MetaFont font;
        font.height = p.I16(0);
        // Escapement is stored in tenths of a degree; dividing by 10 gives degrees.
        font.escapement = p.I16(4) / 10.0;
        font.weight = p.I16(8);
        font.italic = p.U8(10);
        font.underline = p.U8(11);
        font.strikeout = p.U8(12);
        // The face name takes up to 32 bytes from offset 18, fewer in a short record; the inner
        // min keeps the subtraction from wrapping below zero.
        const std::string_view face =
            p.View(18, std::min<size_t>(32, p.Size() - std::min<size_t>(18, p.Size())));
        // Cut at the first NUL; when there is none, find returns npos and the whole view is kept.
        font.face = Ansi(face.substr(0, std::min(face.find('\0'), face.size())));
        builder_.AddObject(MetaObject::OfFont(std::move(font)), -1);
    }

    void ReadExtTextOut(const Bytes& p)
    {
        // Reversed parameters again put y ahead of x.
        const double y = p.I16(0), x = p.I16(2);
        const size_t length = p.U16(4);
        const uint32_t options = p.U16(6);
        size_t at = 8;
        QRectF rect;
        // Writers disagree on whether an opaque-only call stores its rectangle; the size tells.
        if ((options & (EtoOpaque | EtoClipped)) && p.Has(16, length)) {
            // The rectangle's four words follow the options, and the string starts after them.
            rect = QRectF(QPointF(p.I16(8), p.I16(10)), QPointF(p.I16(12), p.I16(14)));
            at = 16;
        }
        // A rectangle of zero size counts as absent, and then the options are dropped to 0.
        builder_.AddText(Ansi(p.View(at, length)), x, y, rect.isNull() ? 0 : options, rect);
    }

    // A packed DIB (header, colours, bits) as an image.
    QImage ReadDib(const Bytes& dib, bool* bottomUp)
    {
        DibInfo info;
        if (!ReadDibInfo(dib, info, builder_.dibPixelBudget))
            return QImage();
        if (bottomUp)
            *bottomUp = info.height > 0;
        // The colour table must lie inside the record; the pixel bits after it are left to
        // DecodeDib and the bitmap reader.
        if (!dib.Has(0, info.headerAndColors))
            Fail("bitmap colour table beyond the record");
        return DecodeDib(dib.View(0, dib.Size()), {}, info.headerAndColors);
    }

    // Text bytes are converted from the ANSI code page through UTF-8.
    static QString Ansi(std::string_view bytes) { return QString::fromStdString(AnsiToUtf8(bytes)); }

    Bytes file_;
    Builder builder_;
    // Record whether a window origin and extent have been seen; the stored values are the first
    // ones, used only for the picture extent.
    bool haveWindowOrg_ = false, haveWindowExt_ = false;
    QPointF windowOrg_, windowExt_;
};

// ---- Enhanced metafiles ----

class EmfReader {
public:
    explicit EmfReader(std::string_view bytes) : file_(bytes) {}

    MetafileData Read()
    {
        // The header size at offset 4 must be at least 88, a multiple of 4 and within the file;
        // ReadMetafile has already ensured 44 bytes exist.
        const uint32_t headerSize = file_.U32(4);
        if (headerSize < 88 || headerSize % 4 != 0 || headerSize > file_.Size())
            Fail("enhanced header truncated");
        MetafileData& data = builder_.data;
        data.enhanced = true;
        // The header's handle count is combined later with the highest handle index the records
        // actually use.
        handles_ = file_.U16(56);
        const QRectF bounds(QPointF(file_.I32(8), file_.I32(12)), QPointF(file_.I32(16), file_.I32(20)));
        const QRectF frame(QPointF(file_.I32(24), file_.I32(28)), QPointF(file_.I32(32), file_.I32(36)));
        // The reference device's size in pixels and in millimetres gives its resolution; for
        // example, 1920 pixels over 508 mm is 96 dpi. Non-positive values keep the dpi defaults.
        const double deviceX = file_.I32(72), deviceY = file_.I32(76);
        const double millimetresX = file_.I32(80), millimetresY = file_.I32(84);
        if (deviceX > 0 && deviceY > 0 && millimetresX > 0 && millimetresY > 0) {
            data.dpiX = deviceX / millimetresX * 25.4;
            data.dpiY = deviceY / millimetresY * 25.4;
        }
        // The frame is in hundredths of a millimetre; writers that leave it empty still give the
        // bounds in device pixels.
        if (frame.width() > 0 && frame.height() > 0) {
            // For example, a frame 25400 units wide is 10 inches, so width = 960 at 96 dpi, while
            // the frame itself is scaled by the device dpi.
            data.frame = QRectF(QPointF(frame.left() * data.dpiX / 2540, frame.top() * data.dpiY / 2540),
                                QPointF(frame.right() * data.dpiX / 2540, frame.bottom() * data.dpiY / 2540));
            data.width = int(std::lround(frame.width() * 96 / 2540));
            data.height = int(std::lround(frame.height() * 96 / 2540));
        } else if (bounds.width() > 0 && bounds.height() > 0) {
            data.frame = bounds;
            // The bounds are in device pixels, so width is converted from the device dpi to 96;
            // for example, 200 pixels at 192 dpi gives 100.
            data.width = int(std::lround(bounds.width() * 96 / data.dpiX));
            data.height = int(std::lround(bounds.height() * 96 / data.dpiY));
        }

        size_t pos = headerSize;
        // Record sizes must be multiples of 4 and at least 8; the record is passed with its 8-byte
        // type and size prefix, so field offsets inside it start at 8.
        while (file_.Has(pos, 8)) {
            const uint32_t type = file_.U32(pos);
            const uint32_t size = file_.U32(pos + 4);
            if (size < 8 || size % 4 != 0)
                Fail("bad record size");
            if (size > file_.Size() - pos)
                Fail("record runs past the end of the file");
            if (type == 14) // EMR_EOF
                break;
            ReadRecord(type, Bytes(file_.View(pos, size)));
            pos += size;
        }
        // Makes room for both the header's count and the highest index used, whichever is larger.
        data.objectSlots = std::max(handles_, maxHandle_ + 1);
        return std::move(data);
    }

private:
    void ReadRecord(uint32_t type, const Bytes& r)
    {
        Builder& b = builder_;
        // i(at) reads a signed 32-bit value at byte offset at.
        auto i = [&r](size_t at) { return double(r.I32(at)); };
        switch (type) {
        case 9:
            b.Add(MetaOp::SetWindowExt, {i(8), i(12)});
            break;
        case 10:
            b.Add(MetaOp::SetWindowOrg, {i(8), i(12)});
            break;
        case 11:
            b.Add(MetaOp::SetViewportExt, {i(8), i(12)});
            break;
        case 12:
            b.Add(MetaOp::SetViewportOrg, {i(8), i(12)});
            break;
        case 31:
            b.Add(MetaOp::ScaleViewportExt, {i(8), i(12), i(16), i(20)});
            break;
        case 32:
            b.Add(MetaOp::ScaleWindowExt, {i(8), i(12), i(16), i(20)});
            break;
        case 17:
            b.Add(MetaOp::SetMapMode, {}, r.I32(8));
            break;
        case 18:
            b.Add(MetaOp::SetBkMode, {}, r.I32(8));
            break;
        case 19:
            b.Add(MetaOp::SetPolyFillMode, {}, r.I32(8));
            break;
        case 20:
            b.Add(MetaOp::SetRop2, {}, r.I32(8));
            break;
        case 22:
            b.Add(MetaOp::SetTextAlign, {}, r.I32(8));
            break;
        case 24:
            b.Add(MetaOp::SetTextColor, {}, r.I32(8));
            break;
        case 25:
            b.Add(MetaOp::SetBkColor, {}, r.I32(8));
            break;
        case 33:
            b.Add(MetaOp::SaveDc);
            break;
        case 34:
            b.Add(MetaOp::RestoreDc, {}, r.I32(8));
            break;
        case 35:
        case 36:
            // Six floats form the matrix; only the modify variant adds the combine mode read from
            // offset 32, the set variant stores 0.
            b.Add(
                type == 35 ? MetaOp::SetWorldTransform : MetaOp::ModifyWorldTransform,
                {r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28), type == 36 ? i(32) : 0.0});
            break;
        case 37:
            // Selection is the only use that lets stock-object indices pass unchanged.
            b.Add(MetaOp::SelectObject).first = Handle(r.U32(8), true);
            break;
        case 40:
            b.Add(MetaOp::DeleteObject).first = Handle(r.U32(8), false);
            break;
        case 38: { // EMR_CREATEPEN
            // Style at offset 12, width at 16 and colour at 24.
            b.AddObject(MetaObject::OfPen(MakePen(r.U32(12), i(16), r.U32(24))),
                        int32_t(Handle(r.U32(8), false)));
            break;
        }
        case 95: { // EMR_EXTCREATEPEN
            const uint32_t style = r.U32(28);
            // Only geometric pens keep the width from offset 32; other pens get width 0. Brush
            // style 1 at offset 36 gives no pen at all.
            const bool geometric = style & 0x00010000;
            QPen pen =
                r.U32(36) == 1 ? QPen(Qt::NoPen) : MakePen(style, geometric ? r.U32(32) : 0, r.U32(40));
            b.AddObject(MetaObject::OfPen(std::move(pen)), int32_t(Handle(r.U32(8), false)));
            break;
        }
        case 39: { // EMR_CREATEBRUSHINDIRECT
            b.AddObject(MetaObject::OfBrush(MakeBrush(r.U32(12), r.U32(16), r.U32(20))),
                        int32_t(Handle(r.U32(8), false)));
            break;
        }
        case 93:   // EMR_CREATEMONOBRUSH
        case 94: { // EMR_CREATEDIBPATTERNBRUSHPT
            // Only colour usage 0 is decoded; any other value gives a grey brush.
            const QImage pattern = r.U32(12) == 0 ? ReadDib(r, 16, nullptr) : QImage();
            b.AddObject(MetaObject::OfBrush(PatternBrush(pattern)), int32_t(Handle(r.U32(8), false)));
            break;
        }
        case 82:
            ReadFont(r);
            break;
        case 49: // EMR_CREATEPALETTE
            b.AddObject(MetaObject{}, int32_t(Handle(r.U32(8), false)));
            break;
        case 27:
            b.Add(MetaOp::MoveTo, {i(8), i(12)});
            break;
        case 54:
            b.Add(MetaOp::LineTo, {i(8), i(12)});
            // Unlike the WMF reader, these shapes go straight to Add and do not widen the
            // Builder's bounds, which only WmfReader reads.
            break;
        case 43:
            b.Add(MetaOp::Rectangle, {i(8), i(12), i(16), i(20)});
            break;
        case 42:
            b.Add(MetaOp::Ellipse, {i(8), i(12), i(16), i(20)});
            break;
        case 30:
            b.Add(MetaOp::IntersectClip, {i(8), i(12), i(16), i(20)});
            break;
        case 44:
            b.Add(MetaOp::RoundRect, {i(8), i(12), i(16), i(20), i(24), i(28)});
            break;
        case 45:
        case 46:
        case 47:
        case 55: {
            const MetaOp op = type == 45   ? MetaOp::Arc
                              : type == 46 ? MetaOp::Chord
                              : type == 47 ? MetaOp::Pie
                                           : MetaOp::ArcTo;
            b.Add(op, {i(8), i(12), i(16), i(20), i(24), i(28), i(32), i(36)});
            break;
        }
        case 15:
            b.Add(MetaOp::SetPixel, {i(8), i(12)}, r.I32(16));
            break;
        case 2:
            ReadPoly(MetaOp::PolyBezier, r, false);
            break;
        case 3:
            ReadPoly(MetaOp::Polygon, r, false);
            break;
        case 4:
            ReadPoly(MetaOp::Polyline, r, false);
            break;
        case 5:
            ReadPoly(MetaOp::PolyBezierTo, r, false);
            break;
        case 6:
            ReadPoly(MetaOp::PolylineTo, r, false);
            break;
        case 7:
            ReadPolyPoly(MetaOp::PolyPolyline, r, false);
            break;
        case 8:
            ReadPolyPoly(MetaOp::PolyPolygon, r, false);
            break;
        case 85:
            ReadPoly(MetaOp::PolyBezier, r, true);
            break;
        case 86:
            ReadPoly(MetaOp::Polygon, r, true);
            break;
        case 87:
            ReadPoly(MetaOp::Polyline, r, true);
            break;
        case 88:
            ReadPoly(MetaOp::PolyBezierTo, r, true);
            break;
        case 89:
            ReadPoly(MetaOp::PolylineTo, r, true);
            break;
        case 90:
            ReadPolyPoly(MetaOp::PolyPolyline, r, true);
            break;
        case 91:
            ReadPolyPoly(MetaOp::PolyPolygon, r, true);
            break;
        case 59:
            b.Add(MetaOp::BeginPath);
            break;
        case 60:
            b.Add(MetaOp::EndPath);
            break;
        case 61:
            b.Add(MetaOp::CloseFigure);
            break;
        case 62:
            b.Add(MetaOp::FillPath);
            break;
        case 63:
            b.Add(MetaOp::StrokeAndFillPath);
            break;
        case 64:
            b.Add(MetaOp::StrokePath);
            break;
        case 68:
            b.Add(MetaOp::AbortPath);
            break;
        case 75: // EMR_EXTSELECTCLIPRGN: only "no region" (clipping off) is played
            if (r.U32(8) == 0 && r.U32(12) == 5)
                b.Add(MetaOp::ResetClip);
            break;
        case 83:
        case 84:
            ReadExtTextOut(r, type == 84);
            break;
        case 76:   // EMR_BITBLT
        case 77: { // EMR_STRETCHBLT
            const QRectF dest(i(24), i(28), i(32), i(36));
            const int32_t rop = r.I32(40);
            // A zero at offset 88 means the record carries no source bitmap, so it becomes a
            // pattern blit of the destination.
            if (r.U32(88) == 0) {
                b.Add(MetaOp::PatBlt, {dest.x(), dest.y(), dest.width(), dest.height()}, rop);
                break;
            }
            // Only the stretching blit stores its own source size; the plain blit copies the
            // destination size.
            const QSizeF sourceSize = type == 77 ? QSizeF(i(100), i(104)) : dest.size();
            // A non-zero value at offset 80 adds nothing for the record.
            if (r.U32(80) == 0)
                b.AddBlit(ReadDib(r, 84, nullptr), rop, dest, QRectF(QPointF(i(44), i(48)), sourceSize),
                          false);
            break;
        }
        case 80:   // EMR_SETDIBITSTODEVICE
        case 81: { // EMR_STRETCHDIBITS
            // A non-zero value at offset 64 skips the record, as palette-index colours are in the
            // WMF reader.
            if (r.U32(64) != 0)
                break;
            const QRectF source(i(32), i(36), i(40), i(44));
            const QRectF dest = type == 81 ? QRectF(i(24), i(28), i(72), i(76))
                                           : QRectF(QPointF(i(24), i(28)), source.size());
            bool bottomUp = false;
            QImage image = ReadDib(r, 48, &bottomUp);
            b.AddBlit(std::move(image), type == 81 ? r.I32(68) : SrcCopy, dest, source, bottomUp);
            break;
        }
        default:
            break;
        }
    }

    // A handle index of the record, checked against the forged-table limit; stock objects pass
    // through for selection.
    uint32_t Handle(uint32_t index, bool allowStock)
    {
        // Stock indices skip the range check and do not count toward maxHandle_.
        if (allowStock && (index & StockObjectBit))
            return index;
        if (index >= MaxHandles)
            Fail("object handle out of range");
        // The highest index seen decides objectSlots at the end of Read.
        maxHandle_ = std::max(maxHandle_, index);
        return index;
    }

    void ReadPoly(MetaOp op, const Bytes& r, bool shortPoints)
    {
        // The point count sits at offset 24 and the points from 28, as 16-bit pairs when
        // shortPoints is set and as 32-bit pairs otherwise.
        const size_t count = r.U32(24);
        const size_t pointSize = shortPoints ? 4 : 8;
        // Dividing the room left after offset 28 avoids multiplying count, and the min keeps the
        // subtraction from wrapping.
        if (count > (r.Size() - std::min<size_t>(28, r.Size())) / pointSize)
            Fail("point count beyond the record");
        const auto first = uint32_t(builder_.data.points.size());
        for (size_t n = 0; n < count; ++n) {
            const size_t at = 28 + n * pointSize;
            if (shortPoints)
                builder_.AddPoint(r.I16(at), r.I16(at + 2));
            else
                builder_.AddPoint(r.I32(at), r.I32(at + 4));
        }
        builder_.AddPoly(op, first);
    }

    void ReadPolyPoly(MetaOp op, const Bytes& r, bool shortPoints)
    {
        const size_t polys = r.U32(24);
        const size_t total = r.U32(28);
        const size_t pointSize = shortPoints ? 4 : 8;
        const size_t room = r.Size() - std::min<size_t>(32, r.Size());
        // The first test guarantees polys * 4 fits in room, so the subtraction in the second
        // cannot wrap.
        if (polys > room / 4 || total > (room - polys * 4) / pointSize)
            Fail("point count beyond the record");
        std::vector<uint32_t> counts(polys);
        size_t sum = 0;
        for (size_t n = 0; n < polys; ++n)
            sum += counts[n] = r.U32(32 + n * 4);
        // The per-figure counts must add up to the stated total, or the file is refused.
        if (sum != total)
            Fail("polygon point counts disagree");
        const size_t at = 32 + polys * 4;
        const auto first = uint32_t(builder_.data.points.size());
        for (size_t n = 0; n < total; ++n) {
            if (shortPoints)
                builder_.AddPoint(r.I16(at + n * 4), r.I16(at + n * 4 + 2));
            else
                builder_.AddPoint(r.I32(at + n * 8), r.I32(at + n * 8 + 4));
        }
        // Only polygons close their figures; polylines stay open.
        builder_.AddPolyPoly(op, first, counts, op == MetaOp::PolyPolygon);
    }

    void ReadFont(const Bytes& r)
    {
        MetaFont font;
        font.height = r.I32(12);
        font.escapement = r.I32(20) / 10.0;
        font.weight = r.I32(28);
        font.italic = r.U8(32);
        font.underline = r.U8(33);
        font.strikeout = r.U8(34);
        // The face name takes up to 64 bytes from offset 40, trimmed to an even count so that it
        // holds whole UTF-16 units.
        const size_t faceBytes = std::min<size_t>(64, r.Size() - std::min<size_t>(40, r.Size())) & ~size_t(1);
        font.face = Utf16(r.View(40, faceBytes));
        if (const qsizetype end = font.face.indexOf(QChar(0)); end >= 0)
            font.face.truncate(end);
        builder_.AddObject(MetaObject::OfFont(std::move(font)), int32_t(Handle(r.U32(8), false)));
    }

    void ReadExtTextOut(const Bytes& r, bool wide)
    {
        const size_t chars = r.U32(44);
        const size_t offset = r.U32(48);
        const uint32_t options = r.U32(52);
        const QRectF rect(QPointF(r.I32(56), r.I32(60)), QPointF(r.I32(64), r.I32(68)));
        // Testing chars against the record size first keeps chars * 2 from overflowing; offset
        // counts from the start of the record.
        if (chars > r.Size() || !r.Has(offset, chars * (wide ? 2 : 1)))
            Fail("text beyond the record");
        const std::string_view bytes = r.View(offset, chars * (wide ? 2 : 1));
        QString text = wide ? Utf16(bytes) : QString::fromStdString(AnsiToUtf8(bytes));
        // The reference point at offsets 36 and 40 becomes the text anchor.
        builder_.AddText(std::move(text), r.I32(36), r.I32(40), options, rect);
    }

    // The bitmap whose info and bits offsets and sizes stand at `at` in the record.
    QImage ReadDib(const Bytes& r, size_t at, bool* bottomUp)
    {
        // Four 32-bit fields give the info block's offset and size and the bits' offset and size,
        // all from the start of the record.
        const size_t infoOffset = r.U32(at), infoSize = r.U32(at + 4);
        const size_t bitsOffset = r.U32(at + 8), bitsSize = r.U32(at + 12);
        if (!r.Has(infoOffset, infoSize) || !r.Has(bitsOffset, bitsSize))
            Fail("bitmap beyond the record");
        const Bytes info(r.View(infoOffset, infoSize));
        DibInfo dib;
        if (!ReadDibInfo(info, dib, builder_.dibPixelBudget))
            return QImage();
        if (bottomUp)
            *bottomUp = dib.height > 0;
        // The bits follow the info block directly in the file that DecodeDib builds, so their
        // offset is infoSize.
        return DecodeDib(info.View(0, infoSize), r.View(bitsOffset, bitsSize), infoSize);
    }

    static QString Utf16(std::string_view bytes)
    {
        // Each pair of bytes forms one little-endian UTF-16 unit; an odd trailing byte is ignored.
        QString text(qsizetype(bytes.size() / 2), Qt::Uninitialized);
        for (qsizetype n = 0; n < text.size(); ++n)
            text[n] = QChar(uint16_t(uint8_t(bytes[2 * n]) | uint8_t(bytes[2 * n + 1]) << 8));
        return text;
    }

    Bytes file_;
    Builder builder_;
    // Handle count from the header, kept until the record walk ends.
    uint32_t handles_ = 0;
    uint32_t maxHandle_ = 0;
};

} // namespace

MetafileData ReadMetafile(std::string_view bytes)
{
    const Bytes file(bytes);
    // Anything not recognised as enhanced is tried as a Windows metafile, and WmfReader fails it
    // if its header does not fit.
    if (file.Has(0, 44) && file.U32(0) == 1 && file.U32(40) == EmfSignature)
        return EmfReader(bytes).Read();
    return WmfReader(bytes).Read();
}

} // namespace platform
