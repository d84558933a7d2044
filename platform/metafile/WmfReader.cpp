/*
 * Parses a Windows metafile, with or without the 22-byte placeable header, into the record list
 * the player draws. Read checks the headers and walks the records by their own word counts. It
 * hands each record's parameter bytes to ReadRecord, which maps the function numbers it knows to
 * Builder calls and skips the rest. Builder charges every record, point, path, object and text to
 * the parsed-memory budget and widens the drawn bounds. After the walk, Read sets the window,
 * viewport and pixel size from the placeable box, or else from the first window settings or the
 * drawn bounds.
 */
#include "platform/AnsiText.h"
#include "platform/metafile/MetafileReading.h"

#include <algorithm>

namespace platform::metafile {

namespace {

// One reader reads one file: Read moves the data out of builder_, so it is called once per reader.
class WmfReader {
public:
    // The budget grows with the file: a 10,000-byte file may parse into 65,536 + 160,000 = 225,536
    // bytes.
    explicit WmfReader(std::string_view bytes) : file_(bytes), builder_(bytes.size()) {}

    MetafileData Read()
    {
        size_t pos = 0;
        // The key is read only when four bytes exist, so a shorter file goes on to the
        // plain-header check instead of failing here.
        bool placeable = file_.Has(0, 4) && file_.U32(0) == PlaceableKey;
        QRectF box;
        double unitsPerInch = 0;
        if (placeable) {
            // Of the 22 bytes, only the box (signed words at 6 to 12) and the units per inch (at
            // 14) are read.
            if (!file_.Has(0, 22))
                Fail("placeable header truncated");
            const double left = file_.I16(6), top = file_.I16(8), right = file_.I16(10),
                         bottom = file_.I16(12);
            unitsPerInch = file_.U16(14);
            // Zero would divide the pixel size by zero below.
            if (unitsPerInch == 0)
                Fail("zero units per inch");
            box = QRectF(QPointF(left, top), QPointF(right, bottom));
            pos = 22;
        }
        if (!file_.Has(pos, 18))
            Fail("header truncated");
        // The header size at pos + 2 must be 9 words, the 18 bytes skipped below, and the
        // object-table size at pos + 10 becomes objectSlots.
        const uint16_t type = file_.U16(pos);
        if ((type != 1 && type != 2) || file_.U16(pos + 2) != 9)
            Fail("not a Windows metafile");
        builder_.data.objectSlots = file_.U16(pos + 10);
        pos += 18;

        // Each record starts with its size in 16-bit words, head included, and a function number;
        // the loop also ends when fewer than 6 bytes remain, with or without an end record.
        while (file_.Has(pos, 6)) {
            const uint32_t words = file_.U32(pos);
            const uint16_t function = file_.U16(pos + 4);
            // Fewer than 3 words could not hold the head itself, and the size below would
            // underflow.
            if (words < 3)
                Fail("record size too small");
            // Comparing words with half the remaining bytes avoids overflowing words * 2; at pos
            // 40 of a 100-byte file at most 30 words pass.
            if (words > (file_.Size() - pos) / 2)
                Fail("record runs past the end of the file");
            if (function == 0) // META_EOF
                break;
            FailIfStopRequested();
            // The view leaves out the 6-byte head, so parameter offsets count from 0.
            ReadRecord(function, Bytes(file_.View(pos + 6, size_t(words) * 2 - 6)));
            pos += size_t(words) * 2;
        }

        MetafileData& data = builder_.data;
        // The box is in logical units and the size is taken at 96 pixels per inch: a box 1440 wide
        // at 1440 units per inch is 96 pixels wide. The window extent keeps its sign, while the
        // size and viewport use its absolute value.
        if (placeable) {
            data.windowOrg = box.topLeft();
            data.windowExt = QPointF(box.width(), box.height());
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
            data.viewportExt = QPointF(std::abs(data.windowExt.x()), std::abs(data.windowExt.y()));
            data.width = int(std::lround(data.viewportExt.x()));
            data.height = int(std::lround(data.viewportExt.y()));
        }
        // The frame covers the viewport in pixels, from the origin.
        data.frame = QRectF(QPointF(0, 0), QPointF(data.viewportExt.x(), data.viewportExt.y()));
        return std::move(data);
    }

private:
    // Parameters of a record are stored in reverse order of the call's arguments.
    void ReadRecord(uint16_t function, const Bytes& p)
    {
        Builder& b = builder_;
        // w(i) is the i-th signed 16-bit parameter; with the reversed order, w(1), w(0) is x then
        // y.
        auto w = [&p](size_t index) { return double(p.I16(index * 2)); };
        switch (function) {
        case 0x020B: // META_SETWINDOWORG
            // Only the first origin is kept for measuring the picture, while every one is still
            // recorded for drawing.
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
            // Read signed, as a saved-state number may be negative.
            b.Add(MetaOp::RestoreDc, {}, p.I16(0));
            break;
        case 0x012D:
            // The handle goes in first and indexes the file's object table.
            b.Add(MetaOp::SelectObject).first = p.U16(0);
            break;
        case 0x01F0:
            b.Add(MetaOp::DeleteObject).first = p.U16(0);
            break;
        case 0x02FA: { // META_CREATEPENINDIRECT
            // Style at 0, the width's x word at 2 and the colour at 6; the word at 4 is not read.
            b.AddObject(MetaObject::OfPen(MakePen(p.U16(0), p.I16(2), p.U32(6))), -1);
            break;
        }
        case 0x02FC: { // META_CREATEBRUSHINDIRECT
            // Style at 0, colour at 2 and hatch at 6.
            b.AddObject(MetaObject::OfBrush(MakeBrush(p.U16(0), p.U32(2), p.U16(6))), -1);
            break;
        }
        case 0x0142: { // META_DIBCREATEPATTERNBRUSH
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
            // An empty object still takes a place in creation order, so the objects created after
            // it stay in step.
            b.AddObject(MetaObject{}, -1);
            break;
        case 0x0214:
            b.Add(MetaOp::MoveTo, {w(1), w(0)});
            break;
        case 0x0213:
            // A one-point box, so that the end point widens the bounds.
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
            // The box comes from words 5 to 2, and the corner size from words 1 and 0 into v[4]
            // and v[5].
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
            // The colour fills words 0 and 1, so y is word 2 and x word 3.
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
            // The string is padded to an even length: for length 5, after is 2 + 6 = 8, y is read
            // at 8 and x at 10.
            const size_t after = 2 + ((length + 1) & ~size_t(1));
            b.AddText(Ansi(p.View(2, length)), p.I16(after + 2), p.I16(after), 0, QRectF());
            break;
        }
        case 0x0A32:
            ReadExtTextOut(p);
            break;
        case 0x061D: // META_PATBLT
            // The raster operation fills words 0 and 1, so the rectangle is x, y, width, height
            // from words 5 down to 2.
            b.Add(MetaOp::PatBlt, {w(5), w(4), w(3), w(2)}, int32_t(p.U32(0)));
            break;
        case 0x0940: // META_DIBBITBLT
            // The form without a bitmap is exactly 18 bytes and carries one extra word, which
            // shifts its rectangle to words 8 to 5. With a bitmap, the DIB starts at 16 and the
            // source has the destination's size.
            if (p.Size() > 18)
                b.AddBlit(ReadDib(Bytes(p.View(16, p.Size() - 16)), nullptr), int32_t(p.U32(0)),
                          QRectF(w(7), w(6), w(5), w(4)), QRectF(w(3), w(2), w(5), w(4)), false);
            else
                b.Add(MetaOp::PatBlt, {w(8), w(7), w(6), w(5)}, int32_t(p.U32(0)));
            break;
        case 0x0B41: // META_DIBSTRETCHBLT
            // The same split at 22 bytes: the stretched form has its own source size in words 3
            // and 2, and the DIB starts at 20.
            if (p.Size() > 22)
                b.AddBlit(ReadDib(Bytes(p.View(20, p.Size() - 20)), nullptr), int32_t(p.U32(0)),
                          QRectF(w(9), w(8), w(7), w(6)), QRectF(w(5), w(4), w(3), w(2)), false);
            else
                b.Add(MetaOp::PatBlt, {w(10), w(9), w(8), w(7)}, int32_t(p.U32(0)));
            break;
        case 0x0F43: {         // META_STRETCHDIB
            // The word at offset 4 is the colour usage.
            if (p.U16(4) != 0) // palette-index colours need the device palette
                break;
            bool bottomUp = false;
            // Only this record passes bottomUp, so its source rectangle is counted from the
            // bitmap's last row.
            QImage image = ReadDib(Bytes(p.View(22, p.Size() - 22)), &bottomUp);
            b.AddBlit(std::move(image), int32_t(p.U32(0)), QRectF(w(10), w(9), w(8), w(7)),
                      QRectF(w(6), w(5), w(4), w(3)), bottomUp);
            break;
        }
        default:
            break;
        }
    }

    void ReadArc(MetaOp op, const Bytes& p)
    {
        auto w = [&p](size_t index) { return double(p.I16(index * 2)); };
        // The box is words 7 to 4; the two points after it go to v[4] to v[7], read back to front
        // like every other parameter.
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
        // The count is checked before any point is added, so a forged count fails without reading
        // past the record.
        if (!p.Has(2, count * 4))
            Fail("point count beyond the record");
        const auto first = uint32_t(builder_.data.points.size());
        for (size_t i = 0; i < count; ++i)
            builder_.AddPoint(p.I16(2 + i * 4), p.I16(4 + i * 4));
        builder_.AddPoly(op, first);
    }

    void ReadPolyPolygon(const Bytes& p)
    {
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
        // AddPolyPoly turns these points into one closed path and removes them again from the
        // point list.
        builder_.AddPolyPoly(MetaOp::PolyPolygon, first, counts, true);
    }

    void ReadFont(const Bytes& p)
    {
        MetaFont font;
        font.height = p.I16(0);
        // Escapement is stored in tenths of a degree: 900 becomes 90.
        font.escapement = p.I16(4) / 10.0;
        font.weight = p.I16(8);
        font.italic = p.U8(10);
        font.underline = p.U8(11);
        font.strikeout = p.U8(12);
        const std::string_view face =
            p.View(18, std::min<size_t>(32, p.Size() - std::min<size_t>(18, p.Size())));
        font.face = Ansi(face.substr(0, std::min(face.find('\0'), face.size())));
        builder_.AddObject(MetaObject::OfFont(std::move(font)), -1);
    }

    void ReadExtTextOut(const Bytes& p)
    {
        // The x and y are stored y first; the string follows the optional clip rectangle at 8 to
        // 15.
        const double y = p.I16(0), x = p.I16(2);
        const size_t length = p.U16(4);
        const uint32_t options = p.U16(6);
        size_t at = 8;
        QRectF rect;
        // Writers disagree on whether an opaque-only call stores its rectangle; the size tells.
        if ((options & (EtoOpaque | EtoClipped)) && p.Has(16, length)) {
            rect = QRectF(QPointF(p.I16(8), p.I16(10)), QPointF(p.I16(12), p.I16(14)));
            at = 16;
        }
        // Without a rectangle, the opaque and clip options are dropped, so the player never uses
        // an empty rectangle.
        builder_.AddText(Ansi(p.View(at, length)), x, y, rect.isNull() ? 0 : options, rect);
    }

    // A packed DIB (header, colours, bits) as an image.
    QImage ReadDib(const Bytes& dib, bool* bottomUp)
    {
        DibInfo info;
        // The pixel budget is shared by all bitmaps of the file; a header this reader does not
        // show gives a null image, which AddBlit ignores.
        if (!ReadDibInfo(dib, info, builder_.dibPixelBudget))
            return QImage();
        if (bottomUp)
            *bottomUp = info.height > 0;
        if (!dib.Has(0, info.headerAndColors))
            Fail("bitmap colour table beyond the record");
        // The whole packed DIB goes as the header, and the pixels are said to start right after
        // the header and colour table.
        return DecodeDib(dib.View(0, dib.Size()), {}, info.headerAndColors);
    }

    static QString Ansi(std::string_view bytes) { return QString::fromStdString(AnsiToUtf8(bytes)); }

    Bytes file_;
    Builder builder_;
    // True once the first window origin or extent has been seen; only that first value is kept.
    bool haveWindowOrg_ = false, haveWindowExt_ = false;
    QPointF windowOrg_, windowExt_;
};

} // namespace

MetafileData ReadWmf(std::string_view bytes)
{
    return WmfReader(bytes).Read();
}

} // namespace platform::metafile
