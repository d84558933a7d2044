#pragma once

#include "platform/metafile/MetafileData.h"

#include <QBrush>
#include <QImage>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

// What the Windows metafile reader and the enhanced metafile reader share: the bounds-checked
// record view, the GDI objects both formats describe, embedded bitmaps and the record list they
// build. Used by the two readers only.
namespace platform::metafile {

inline constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
inline constexpr uint32_t EmfSignature = 0x464D4520;
inline constexpr uint32_t StockObjectBit = 0x80000000;
// Handle tables beyond this are forged; real pictures use a few dozen.
inline constexpr uint32_t MaxHandles = 65536;
// Embedded bitmaps above this many pixels, alone or together, are refused, so forged (or
// run-length compressed) headers cannot claim gigabytes.
inline constexpr int64_t MaxDibPixels = 16 * 1024 * 1024;
inline constexpr int64_t MaxTotalDibPixels = 2 * MaxDibPixels;

// What the parsed drawing of one picture (records, points, paths, objects, texts) may take in
// memory: a few times the file, and never more than the absolute cap. Drawing time grows with it,
// so the cap also bounds what one picture costs to draw. Embedded bitmaps have a budget of their
// own above.
inline constexpr size_t MinParsedBytes = 64 * 1024;
inline constexpr size_t ParsedBytesPerFileByte = 16;
inline constexpr size_t MaxParsedBytes = 64 * 1024 * 1024;

// Wider pens are forged; the painter refuses them.
inline constexpr double MaxPenWidth = 32767;

inline constexpr uint32_t EtoOpaque = 0x0002;
inline constexpr uint32_t EtoClipped = 0x0004;
inline constexpr int32_t SrcCopy = 0x00CC0020;

// Raises the reader's error for malformed input.
[[noreturn]] void Fail(const char* what);

// Raises the reader's error when the thread reading is to end (a large file takes long).
void FailIfStopRequested();

// Raises the reader's error for a picture beyond the parsed-memory budget.
[[noreturn]] void FailTooLarge(size_t budget);

// A bounds-checked little-endian view of one record.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

    size_t Size() const { return bytes_.size(); }
    bool Has(size_t at, size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }

    uint8_t U8(size_t at) const { return Raw(at, 1)[0]; }
    uint16_t U16(size_t at) const
    {
        const auto* p = Raw(at, 2);
        return uint16_t(p[0] | p[1] << 8);
    }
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
        return std::isfinite(value) ? value : 0.0f;
    }
    std::string_view View(size_t at, size_t count) const
    {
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

QPen MakePen(uint32_t style, double width, uint32_t colorRef);
QBrush MakeBrush(uint32_t style, uint32_t colorRef, uint32_t hatch);

// Pattern brushes whose bitmap cannot be shown paint grey.
QBrush PatternBrush(const QImage& pattern);

// Geometry of a device-independent bitmap, read from its info header.
struct DibInfo {
    int width = 0;
    int height = 0; // negative: rows run top-down
    size_t headerAndColors = 0;
};

// Returns false for headers that are not a DIB this program shows; fails for forged sizes.
bool ReadDibInfo(const Bytes& dib, DibInfo& info, int64_t& pixelBudget);

// Decodes a DIB through the bitmap reader by giving it the file header it lacks; a null image for
// bitmaps the reader refuses.
QImage DecodeDib(std::string_view header, std::string_view bits, size_t bitsOffset);

// Builds the record list shared by both formats, within the parsed-memory budget of a file of
// `fileSize` bytes.
class Builder {
public:
    explicit Builder(size_t fileSize)
        : budget_(fileSize < MaxParsedBytes / ParsedBytesPerFileByte
                      ? std::min(MaxParsedBytes, MinParsedBytes + fileSize * ParsedBytesPerFileByte)
                      : MaxParsedBytes)
    {
    }

    MetafileData data;
    int64_t dibPixelBudget = MaxTotalDibPixels;

    MetaRecord& Add(MetaOp op, std::initializer_list<double> values = {}, int32_t mode = 0)
    {
        Spend(sizeof(MetaRecord));
        MetaRecord& record = data.records.emplace_back();
        record.op = op;
        record.mode = mode;
        std::copy(values.begin(), values.end(), record.v);
        return record;
    }

    void AddBox(MetaOp op, double left, double top, double right, double bottom)
    {
        Add(op, {left, top, right, bottom});
        Extend(QPointF(left, top));
        Extend(QPointF(right, bottom));
    }

    void AddPoint(double x, double y)
    {
        Spend(sizeof(QPointF));
        data.points.emplace_back(x, y);
        Extend(data.points.back());
    }

    void AddPoly(MetaOp op, uint32_t first)
    {
        MetaRecord& record = Add(op);
        record.first = first;
        record.count = uint32_t(data.points.size() - first);
    }

    // The points from `first` on as one path of figures with the given point counts.
    void AddPolyPoly(MetaOp op, uint32_t first, const std::vector<uint32_t>& counts, bool closed)
    {
        Spend((data.points.size() - first) * sizeof(QPainterPath::Element));
        QPainterPath path;
        uint32_t at = first;
        for (uint32_t count : counts) {
            if (count == 0)
                continue;
            path.moveTo(data.points[at]);
            for (uint32_t i = 1; i < count; ++i)
                path.lineTo(data.points[at + i]);
            if (closed)
                path.closeSubpath();
            at += count;
        }
        data.points.resize(first);
        Add(op).first = uint32_t(data.paths.size());
        data.paths.push_back(std::move(path));
    }

    void AddObject(MetaObject object, int32_t handle)
    {
        Spend(sizeof(MetaObject));
        Add(MetaOp::CreateObject, {}, handle).first = uint32_t(data.objects.size());
        data.objects.push_back(std::move(object));
    }

    void AddText(QString text, double x, double y, uint32_t options, const QRectF& rect)
    {
        Spend(sizeof(QString) + size_t(text.size()) * sizeof(QChar));
        MetaRecord& record =
            Add(MetaOp::Text, {x, y, rect.left(), rect.top(), rect.right(), rect.bottom()}, int32_t(options));
        record.first = uint32_t(data.texts.size());
        data.texts.push_back(std::move(text));
        Extend(QPointF(x, y));
    }

    // A blit of `image`; source coordinates of a bottom-up DIB count from its last row.
    void AddBlit(QImage image, int32_t rop, const QRectF& dest, QRectF source, bool bottomUpSource)
    {
        if (image.isNull())
            return;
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

    QRectF Bounds() const { return haveBounds_ ? QRectF(min_, max_) : QRectF(); }

private:
    void Spend(size_t bytes)
    {
        if (bytes > budget_ - spent_)
            FailTooLarge(budget_);
        spent_ += bytes;
    }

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

    size_t budget_;
    size_t spent_ = 0;
    bool haveBounds_ = false;
    QPointF min_, max_;
};

// The records of a Windows metafile, placeable or not, and of an enhanced metafile.
MetafileData ReadWmf(std::string_view bytes);
MetafileData ReadEmf(std::string_view bytes);

} // namespace platform::metafile
