/*
 * Turns enhanced-metafile bytes into MetafileData. Read takes the header's device and millimetre
 * sizes to set the reference resolution, derives the frame and the natural size at 96 dots per
 * inch, then walks the records from the end of the header, checking each record's size before
 * ReadRecord maps its type onto Builder calls that add operations, points, paths, objects, texts
 * and images. Every object handle goes through Handle, which rejects indices from MaxHandles up
 * and tracks the highest one, so objectSlots covers each slot a record names. Malformed input ends
 * reading through Fail; record types not listed are skipped.
 */
#include "platform/AnsiText.h"
#include "platform/metafile/MetafileReading.h"

#include <algorithm>

namespace platform::metafile {

namespace {

class EmfReader {
public:
    explicit EmfReader(std::string_view bytes) : file_(bytes), builder_(bytes.size()) {}

    MetafileData Read()
    {
        // The header size at offset 4 must reach past offset 87, where the last resolution field
        // read below ends, be a multiple of 4 and fit in the file; records start right after it.
        const uint32_t headerSize = file_.U32(4);
        if (headerSize < 88 || headerSize % 4 != 0 || headerSize > file_.Size())
            Fail("enhanced header truncated");
        MetafileData& data = builder_.data;
        data.enhanced = true;
        // The header's handle count at offset 56; the result's slot count is the larger of this
        // and the highest handle any record uses, plus one.
        handles_ = file_.U16(56);
        const QRectF bounds(QPointF(file_.I32(8), file_.I32(12)), QPointF(file_.I32(16), file_.I32(20)));
        const QRectF frame(QPointF(file_.I32(24), file_.I32(28)), QPointF(file_.I32(32), file_.I32(36)));
        const double deviceX = file_.I32(72), deviceY = file_.I32(76);
        const double millimetresX = file_.I32(80), millimetresY = file_.I32(84);
        // Resolution in dots per inch from the reference device size in pixels and in millimetres,
        // e.g. 1920 pixels over 508 mm gives 1920 / 508 × 25.4 = 96; if any of the four is not
        // positive, MetafileData's defaults of 96 stay.
        if (deviceX > 0 && deviceY > 0 && millimetresX > 0 && millimetresY > 0) {
            data.dpiX = deviceX / millimetresX * 25.4;
            data.dpiY = deviceY / millimetresY * 25.4;
        }
        // The frame is in hundredths of a millimetre; writers that leave it empty still give the
        // bounds in device pixels.
        if (frame.width() > 0 && frame.height() > 0) {
            // The frame moves from hundredths of a millimetre into reference pixels: at 96 dpi a
            // right edge of 2540 becomes 96. The natural size is taken at 96 dpi whatever the
            // reference resolution, so a 2540 by 1270 frame gives 96 by 48.
            data.frame = QRectF(QPointF(frame.left() * data.dpiX / 2540, frame.top() * data.dpiY / 2540),
                                QPointF(frame.right() * data.dpiX / 2540, frame.bottom() * data.dpiY / 2540));
            data.width = int(std::lround(frame.width() * 96 / 2540));
            data.height = int(std::lround(frame.height() * 96 / 2540));
        } else if (bounds.width() > 0 && bounds.height() > 0) {
            // Bounds are already reference pixels; the natural size rescales them to 96 dpi, e.g.
            // 200 pixels wide at 192 dpi gives 100. When neither rectangle has a positive size the
            // frame stays empty, and playing then draws nothing.
            data.frame = bounds;
            data.width = int(std::lround(bounds.width() * 96 / data.dpiX));
            data.height = int(std::lround(bounds.height() * 96 / data.dpiY));
        }

        size_t pos = headerSize;
        // A record needs at least its 8-byte type and size; a trailing fragment shorter than that
        // ends the loop without an error.
        while (file_.Has(pos, 8)) {
            const uint32_t type = file_.U32(pos);
            const uint32_t size = file_.U32(pos + 4);
            if (size < 8 || size % 4 != 0)
                Fail("bad record size");
            // Written as a subtraction against the remaining bytes, which cannot wrap because pos
            // never passes the file size, instead of forming pos + size.
            if (size > file_.Size() - pos)
                Fail("record runs past the end of the file");
            // The end-of-file record stops reading; any bytes after it are ignored.
            if (type == 14) // EMR_EOF
                break;
            FailIfStopRequested();
            // Each record gets its own view of exactly size bytes, so offsets inside ReadRecord
            // count from the record's type field.
            ReadRecord(type, Bytes(file_.View(pos, size)));
            pos += size;
        }
        // E.g. a header declaring 3 handles while a record creates handle 5 gives 6 slots.
        data.objectSlots = std::max(handles_, maxHandle_ + 1);
        // data refers into builder_, so this moves the collected arrays out of the builder rather
        // than copying them.
        return std::move(data);
    }

private:
    void ReadRecord(uint32_t type, const Bytes& r)
    {
        Builder& b = builder_;
        // Converts one signed 32-bit field at the given offset to double for an operation's v
        // array.
        auto i = [&r](size_t at) { return double(r.I32(at)); };
        // Records with a bounds rectangle at offsets 8 to 23 leave it unread, so their own fields
        // start at 24; the mapping, mode and object records have their fields from offset 8.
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
            // Numerator and denominator for x, then for y, in the order MetaOp gives; a zero
            // denominator is left to the player to refuse.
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
            // Both carry six 32-bit floats; only the modify record has a mode, at 32, which goes
            // into the last value, where the player reads it.
            b.Add(
                type == 35 ? MetaOp::SetWorldTransform : MetaOp::ModifyWorldTransform,
                {r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28), type == 36 ? i(32) : 0.0});
            break;
        case 37:
            // Selection lets stock objects (high bit set) through; deletion does not, because a
            // stock object has no slot.
            b.Add(MetaOp::SelectObject).first = Handle(r.U32(8), true);
            break;
        case 40:
            b.Add(MetaOp::DeleteObject).first = Handle(r.U32(8), false);
            break;
        case 38: { // EMR_CREATEPEN
            // Pen style at 12, x width at 16 and colour at 24; the y width at 20 is not read.
            b.AddObject(MetaObject::OfPen(MakePen(r.U32(12), i(16), r.U32(24))),
                        int32_t(Handle(r.U32(8), false)));
            break;
        }
        case 95: { // EMR_EXTCREATEPEN
            // Extended pen fields: style at 28, width at 32, brush style at 36, colour at 40. Only
            // geometric pens pass their width on, cosmetic ones pass 0, and brush style 1 gives no
            // pen at all.
            const uint32_t style = r.U32(28);
            const bool geometric = style & 0x00010000;
            QPen pen =
                r.U32(36) == 1 ? QPen(Qt::NoPen) : MakePen(style, geometric ? r.U32(32) : 0, r.U32(40));
            b.AddObject(MetaObject::OfPen(std::move(pen)), int32_t(Handle(r.U32(8), false)));
            break;
        }
        case 39: { // EMR_CREATEBRUSHINDIRECT
            // Brush style at 12, colour at 16 and hatch at 20.
            b.AddObject(MetaObject::OfBrush(MakeBrush(r.U32(12), r.U32(16), r.U32(20))),
                        int32_t(Handle(r.U32(8), false)));
            break;
        }
        case 93:   // EMR_CREATEMONOBRUSH
        case 94: { // EMR_CREATEDIBPATTERNBRUSHPT
            // The pattern is decoded only when the usage field at 12 is 0; otherwise PatternBrush
            // gets an empty image, and the object still takes its slot so later selections and
            // deletions by that handle stay in step.
            const QImage pattern = r.U32(12) == 0 ? ReadDib(r, 16, nullptr) : QImage();
            b.AddObject(MetaObject::OfBrush(PatternBrush(pattern)), int32_t(Handle(r.U32(8), false)));
            break;
        }
        case 82:
            ReadFont(r);
            break;
        case 49: // EMR_CREATEPALETTE
            // A palette plays no part in drawing but still takes its handle, as an object of kind
            // Other that changes nothing when selected.
            b.AddObject(MetaObject{}, int32_t(Handle(r.U32(8), false)));
            break;
        case 27:
            b.Add(MetaOp::MoveTo, {i(8), i(12)});
            break;
        case 54:
            b.Add(MetaOp::LineTo, {i(8), i(12)});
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
            // Only a region of zero size with mode 5 becomes ResetClip; any other region selection
            // is dropped and the clip stays as it was.
            if (r.U32(8) == 0 && r.U32(12) == 5)
                b.Add(MetaOp::ResetClip);
            break;
        case 83:
        case 84:
            ReadExtTextOut(r, type == 84);
            break;
        case 76:   // EMR_BITBLT
        case 77: { // EMR_STRETCHBLT
            // Destination x, y, width and height at 24 to 36, raster operation at 40, source
            // origin at 44 and 48.
            const QRectF dest(i(24), i(28), i(32), i(36));
            const int32_t rop = r.I32(40);
            // A bitmap-info size of 0 at 88 means there is no source bitmap, so the operation
            // becomes a pattern fill of the destination.
            if (r.U32(88) == 0) {
                b.Add(MetaOp::PatBlt, {dest.x(), dest.y(), dest.width(), dest.height()}, rop);
                break;
            }
            // BitBlt copies a source of the destination's size; StretchBlt gives its own source
            // size at 100 and 104.
            const QSizeF sourceSize = type == 77 ? QSizeF(i(100), i(104)) : dest.size();
            // Only usage 0 at 80 is decoded; with any other usage the record adds nothing.
            if (r.U32(80) == 0)
                b.AddBlit(ReadDib(r, 84, nullptr), rop, dest, QRectF(QPointF(i(44), i(48)), sourceSize),
                          false);
            break;
        }
        case 80:   // EMR_SETDIBITSTODEVICE
        case 81: { // EMR_STRETCHDIBITS
            // A usage other than 0 at 64 skips the record.
            if (r.U32(64) != 0)
                break;
            const QRectF source(i(32), i(36), i(40), i(44));
            // StretchDIBits has its own destination size at 72 and 76 and raster operation at 68;
            // SetDIBitsToDevice places the source unscaled and always copies it.
            const QRectF dest = type == 81 ? QRectF(i(24), i(28), i(72), i(76))
                                           : QRectF(QPointF(i(24), i(28)), source.size());
            bool bottomUp = false;
            // ReadDib reports whether the header height is positive, and AddBlit receives that
            // along with the source rectangle.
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
        // Stock numbers keep their high bit and never count towards maxHandle_.
        if (allowStock && (index & StockObjectBit))
            return index;
        if (index >= MaxHandles)
            Fail("object handle out of range");
        // The highest handle seen so far; Read sizes objectSlots from it.
        maxHandle_ = std::max(maxHandle_, index);
        return index;
    }

    void ReadPoly(MetaOp op, const Bytes& r, bool shortPoints)
    {
        // Point count at 24 and points from 28, each two 32-bit coordinates, or two 16-bit ones
        // for the short variants.
        const size_t count = r.U32(24);
        const size_t pointSize = shortPoints ? 4 : 8;
        // E.g. a 44-byte record holds (44 − 28) / 8 = 2 full-size points, so a count of 3 fails;
        // the min keeps the subtraction from wrapping when a record is shorter than 28 bytes.
        if (count > (r.Size() - std::min<size_t>(28, r.Size())) / pointSize)
            Fail("point count beyond the record");
        // Index of the first point this record adds to the shared array; AddPoly receives it
        // together with the operation.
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
        // Polygon count at 24, total point count at 28, one count per polygon from 32, then the
        // points.
        const size_t polys = r.U32(24);
        const size_t total = r.U32(28);
        const size_t pointSize = shortPoints ? 4 : 8;
        const size_t room = r.Size() - std::min<size_t>(32, r.Size());
        // The first test makes polys × 4 at most room, so the second subtraction cannot wrap. E.g.
        // a 72-byte record with 2 polygons has 40 bytes of room, 8 for counts and 32 for at most 4
        // full-size points.
        if (polys > room / 4 || total > (room - polys * 4) / pointSize)
            Fail("point count beyond the record");
        std::vector<uint32_t> counts(polys);
        size_t sum = 0;
        for (size_t n = 0; n < polys; ++n)
            sum += counts[n] = r.U32(32 + n * 4);
        // Counts of 3 and 1 match a total of 4; any other sum fails rather than splitting the
        // points wrongly.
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
        // The last argument says whether the polygons close.
        builder_.AddPolyPoly(op, first, counts, op == MetaOp::PolyPolygon);
    }

    void ReadFont(const Bytes& r)
    {
        MetaFont font;
        // LOGFONT from 12: height at 12, escapement at 20 in tenths of a degree (900 becomes 90),
        // weight at 28, then italic, underline and strikeout bytes at 32 to 34; width at 16 and
        // orientation at 24 are not read.
        font.height = r.I32(12);
        font.escapement = r.I32(20) / 10.0;
        font.weight = r.I32(28);
        font.italic = r.U8(32);
        font.underline = r.U8(33);
        font.strikeout = r.U8(34);
        // The face name starts at 40 and takes at most 64 bytes, cut to what the record holds and
        // rounded down to an even length so Utf16 sees whole units; e.g. a 92-byte record gives
        // min(64, 52) = 52.
        const size_t faceBytes = std::min<size_t>(64, r.Size() - std::min<size_t>(40, r.Size())) & ~size_t(1);
        font.face = Utf16(r.View(40, faceBytes));
        // The name ends at its first NUL; a name that fills every unit stays whole.
        if (const qsizetype end = font.face.indexOf(QChar(0)); end >= 0)
            font.face.truncate(end);
        builder_.AddObject(MetaObject::OfFont(std::move(font)), int32_t(Handle(r.U32(8), false)));
    }

    void ReadExtTextOut(const Bytes& r, bool wide)
    {
        // Character count at 44 and string offset at 48, counted from the record start; options at
        // 52 and the rectangle from 56 to 68, while the reference point at 36 and 40 goes straight
        // to AddText.
        const size_t chars = r.U32(44);
        const size_t offset = r.U32(48);
        const uint32_t options = r.U32(52);
        const QRectF rect(QPointF(r.I32(56), r.I32(60)), QPointF(r.I32(64), r.I32(68)));
        // Testing chars against the record size first keeps chars × 2 from wrapping before Has
        // checks the range.
        if (chars > r.Size() || !r.Has(offset, chars * (wide ? 2 : 1)))
            Fail("text beyond the record");
        const std::string_view bytes = r.View(offset, chars * (wide ? 2 : 1));
        // Wide records hold UTF-16; narrow text goes through AnsiToUtf8.
        QString text = wide ? Utf16(bytes) : QString::fromStdString(AnsiToUtf8(bytes));
        builder_.AddText(std::move(text), r.I32(36), r.I32(40), options, rect);
    }

    // The bitmap whose info and bits offsets and sizes stand at `at` in the record.
    QImage ReadDib(const Bytes& r, size_t at, bool* bottomUp)
    {
        // Four 32-bit values at `at`: info offset, info size, bits offset and bits size, all
        // counted from the record start.
        const size_t infoOffset = r.U32(at), infoSize = r.U32(at + 4);
        const size_t bitsOffset = r.U32(at + 8), bitsSize = r.U32(at + 12);
        if (!r.Has(infoOffset, infoSize) || !r.Has(bitsOffset, bitsSize))
            Fail("bitmap beyond the record");
        const Bytes info(r.View(infoOffset, infoSize));
        DibInfo dib;
        // A header that ReadDibInfo refuses, with builder_.dibPixelBudget passed along, gives an
        // empty image rather than a failure.
        if (!ReadDibInfo(info, dib, builder_.dibPixelBudget))
            return QImage();
        if (bottomUp)
            *bottomUp = dib.height > 0;
        return DecodeDib(info.View(0, infoSize), r.View(bitsOffset, bitsSize), infoSize);
    }

    static QString Utf16(std::string_view bytes)
    {
        // Little-endian code units; an odd trailing byte is dropped by the halving, e.g. 5 bytes
        // give 2 characters.
        QString text(qsizetype(bytes.size() / 2), Qt::Uninitialized);
        for (qsizetype n = 0; n < text.size(); ++n)
            text[n] = QChar(uint16_t(uint8_t(bytes[2 * n]) | uint8_t(bytes[2 * n + 1]) << 8));
        return text;
    }

    Bytes file_;
    Builder builder_;
    // The handle count the header declares.
    uint32_t handles_ = 0;
    // The highest non-stock handle any record used.
    uint32_t maxHandle_ = 0;
};

} // namespace

// A fresh reader per call, so nothing carries over between files.
MetafileData ReadEmf(std::string_view bytes)
{
    return EmfReader(bytes).Read();
}

} // namespace platform::metafile
