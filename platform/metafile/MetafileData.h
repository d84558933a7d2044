#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

class QPainter;

namespace platform {

// The drawing operations of both metafile formats. The reader turns WMF and EMF records into
// these once, so playing needs neither byte decoding nor allocation per record.
enum class MetaOp : uint8_t {
    SetWindowOrg,
    SetWindowExt,
    SetViewportOrg,
    SetViewportExt,
    OffsetWindowOrg,
    OffsetViewportOrg,
    ScaleWindowExt,   // v: x numerator, x denominator, y numerator, y denominator
    ScaleViewportExt, // as ScaleWindowExt
    SetMapMode,
    SetWorldTransform,    // v: m11 m12 m21 m22 dx dy
    ModifyWorldTransform, // v as SetWorldTransform, mode
    SetBkColor,
    SetBkMode,
    SetTextColor,
    SetTextAlign,
    SetPolyFillMode,
    SetRop2,
    SaveDc,
    RestoreDc,
    CreateObject, // first: object; mode: handle index (EMF) or -1 (WMF: lowest free slot)
    SelectObject, // first: slot or stock object
    DeleteObject,
    MoveTo,
    LineTo,
    Rectangle,
    RoundRect, // v: box, corner width and height
    Ellipse,
    Arc, // v: box, start point, end point
    Pie,
    Chord,
    ArcTo,
    SetPixel,
    Polygon, // first, count: points
    Polyline,
    PolylineTo,
    PolyBezier,
    PolyBezierTo,
    PolyPolygon, // first: path
    PolyPolyline,
    Text,   // first: text; mode: ETO options; v: reference point, rectangle
    Blit,   // first: image; mode: raster operation; v: destination x y w h, source x y w h
    PatBlt, // mode: raster operation; v: x y w h
    BeginPath,
    EndPath,
    CloseFigure,
    FillPath,
    StrokePath,
    StrokeAndFillPath,
    AbortPath,
    IntersectClip,
    ResetClip,
};

struct MetaRecord {
    MetaOp op;
    int32_t mode = 0; // a mode, colour, count or raster operation
    uint32_t first = 0;
    uint32_t count = 0;
    double v[8] = {};
};

// A Windows colour value 0x00BBGGRR; palette-index flags in the high byte are ignored.
inline QColor ToColor(uint32_t colorRef)
{
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

struct MetaFont {
    QString face;
    double height = 0; // logical units; negative: character height, positive: cell height
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    double escapement = 0; // degrees, counterclockwise
};

struct MetaObject {
    enum class Kind : uint8_t { Pen, Brush, Font, Other };
    Kind kind = Kind::Other;
    QPen pen;
    QBrush brush;
    MetaFont font;

    static MetaObject OfPen(QPen pen) { return {Kind::Pen, std::move(pen), {}, {}}; }
    static MetaObject OfBrush(QBrush brush) { return {Kind::Brush, {}, std::move(brush), {}}; }
    static MetaObject OfFont(MetaFont font) { return {Kind::Font, {}, {}, std::move(font)}; }
};

struct MetafileData {
    bool enhanced = false;
    std::vector<MetaRecord> records;
    std::vector<QPointF> points;
    std::vector<QPainterPath> paths;
    std::vector<MetaObject> objects;
    std::vector<QString> texts;
    std::vector<QImage> images;
    uint32_t objectSlots = 0;

    // Initial mapping: the window maps onto the viewport in reference device pixels, and the
    // frame (in those pixels) is what gets stretched into the target rectangle.
    QPointF windowOrg, windowExt{1, 1}, viewportExt{1, 1};
    QRectF frame;
    double dpiX = 96, dpiY = 96;

    int width = 0;
    int height = 0;
};

// Parses WMF (placeable or plain) or EMF bytes; throws EMetafileError on malformed input and
// EMetafileTooLarge for a drawing beyond what a picture needs.
MetafileData ReadMetafile(std::string_view bytes);

// Draws `data` stretched into `target`.
void PlayMetafile(const MetafileData& data, QPainter& painter, const QRectF& target);

} // namespace platform
