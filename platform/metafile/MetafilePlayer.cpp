/*
 * Replays MetafileData onto a QPainter while keeping a device context's state in DcState. Run fits
 * the frame into the target, captures the painter's transform and clip, then steps through the
 * records until StopRequested says to end. Mapping records only set dirty_; Apply rebuilds the
 * combined transform before anything is drawn and marks the mapping undrawable when it is singular
 * or not finite. Objects stay in d_.objects, and slots_ maps each handle to an index there or to
 * -1. Clipping is held in device coordinates and reapplied whole; PlayMetafile brackets a run with
 * save and restore and swallows exceptions.
 */
#include "platform/Thread.h"
#include "platform/metafile/MetafileData.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <array>
#include <cmath>

namespace platform {
namespace {

enum MapMode {
    MmText = 1,
    MmLoMetric,
    MmHiMetric,
    MmLoEnglish,
    MmHiEnglish,
    MmTwips,
    MmIsotropic,
    MmAnisotropic
};

// TaCenter contains the TaRight bit and TaBaseline the TaBottom bit, so masking with TaCenter
// gives 0 (left), TaRight or TaCenter, and masking with TaBaseline gives 0 (top), TaBottom or
// TaBaseline.
constexpr uint32_t TaUpdateCp = 1;
constexpr uint32_t TaRight = 2;
constexpr uint32_t TaCenter = 6;
constexpr uint32_t TaBottom = 8;
constexpr uint32_t TaBaseline = 24;
constexpr int32_t EtoOpaque = 0x0002;
constexpr int32_t EtoClipped = 0x0004;
constexpr uint32_t StockObjectBit = 0x80000000;
// Binary raster operations run from 1 to 16; Prepare treats these four specially.
constexpr int R2Black = 1, R2Nop = 11, R2CopyPen = 13, R2White = 16;

// The em height of a font asked for by its cell height (em plus internal leading).
constexpr double CellToEm = 0.89;
// Default font height in reference device pixels, as the system font.
constexpr double DefaultFontPixels = 16;
// Glyphs are rendered at most this large and stretched beyond, so a forged height cannot fill
// the glyph cache.
constexpr double MaxFontPixels = 2048;

// Saved states beyond this come from forged files; the saves are ignored.
constexpr size_t MaxSavedStates = 65536;

// Glyphs whose device size exceeds this are drawn as outlines.
constexpr double MaxCachedGlyphPixels = 256;

// The font until one is selected; its height of 0 makes Text use DefaultFontPixels.
const MetaFont DefaultFont{};

// Stock objects of enhanced metafiles, by their number.
const std::array<MetaObject, 20>& StockObjects()
{
    // Built once on first use and shared by every player. Entries 0 to 4 are brushes from white
    // through three greys to black, 5 the null brush, 6 to 8 white, black and null pens; 10 to 17
    // are fonts with default fields except 15, which like 9 is Other and changes nothing when
    // selected.
    static const std::array<MetaObject, 20> stock = [] {
        std::array<MetaObject, 20> objects{};
        const QColor brushColors[] = {Qt::white, QColor(192, 192, 192), QColor(128, 128, 128),
                                      QColor(64, 64, 64), Qt::black};
        for (int n = 0; n < 5; ++n)
            objects[n] = {MetaObject::Kind::Brush, QPen(), QBrush(brushColors[n]), {}};
        objects[5] = {MetaObject::Kind::Brush, QPen(), QBrush(Qt::NoBrush), {}};
        objects[6] = {MetaObject::Kind::Pen, QPen(QBrush(Qt::white), 0), QBrush(), {}};
        objects[7] = {MetaObject::Kind::Pen, QPen(QBrush(Qt::black), 0), QBrush(), {}};
        objects[8] = {MetaObject::Kind::Pen, QPen(Qt::NoPen), QBrush(), {}};
        for (int n = 10; n <= 17; ++n)
            objects[n].kind = n == 15 ? MetaObject::Kind::Other : MetaObject::Kind::Font;
        objects[18] = {MetaObject::Kind::Brush, QPen(), QBrush(Qt::white), {}};
        objects[19] = {MetaObject::Kind::Pen, QPen(QBrush(Qt::black), 0), QBrush(), {}};
        return objects;
    }();
    return stock;
}

// The part of a device context that SaveDC keeps.
struct DcState {
    // The extents start at zero here, but Run copies the file's initial window and viewport
    // extents before the first record.
    int mapMode = MmText;
    QPointF windowOrg, windowExt, viewportOrg, viewportExt;
    QTransform world;
    QPen pen{QBrush(Qt::black), 0};
    QBrush brush{Qt::white};
    // Points at DefaultFont, a stock object or an entry of d_.objects, all of which outlive the
    // player, so saved states can copy the pointer and a deleted font stays usable while selected.
    const MetaFont* font = &DefaultFont;
    QColor textColor{Qt::black};
    QColor bkColor{Qt::white};
    bool opaqueBk = true;
    uint32_t textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    int rop2 = R2CopyPen;
    QPointF position;
    bool clipped = false;
    // Device coordinates keep it in place when the mapping changes later.
    QRectF clip; // painter device coordinates
};

class Player {
public:
    Player(const MetafileData& data, QPainter& painter) : d_(data), p_(painter) {}

    void Run(const QRectF& target)
    {
        const QRectF& frame = d_.frame;
        // An empty frame or target draws nothing; this also keeps the scale factors below finite.
        if (frame.width() == 0 || frame.height() == 0 || target.isEmpty())
            return;
        // E.g. a 200×100 frame at (0,0) into a 400×100 target at (10,10) gives sx 2 and sy 1, so
        // frame point (50,50) lands on (110,60).
        const double sx = target.width() / frame.width(), sy = target.height() / frame.height();
        frameToTarget_ =
            QTransform(sx, 0, 0, sy, target.left() - frame.left() * sx, target.top() - frame.top() * sy);
        // Captured before any change; every transform set later ends with it, and the caller's
        // clip path, reported in logical coordinates, is mapped by it into device coordinates to
        // match targetClip_.
        base_ = p_.transform();
        callerClipped_ = p_.hasClipping();
        if (callerClipped_)
            callerClip_ = p_.clipPath() * base_;
        targetClip_ = base_.mapRect(target);
        ApplyClip();

        s_.windowOrg = d_.windowOrg;
        s_.windowExt = d_.windowExt;
        s_.viewportExt = d_.viewportExt;
        // -1 marks an empty slot.
        slots_.assign(d_.objectSlots, -1);
        saved_.reserve(16);
        // Brings the painter in line with composition_, which SetComposition compares against to
        // skip repeated calls.
        p_.setCompositionMode(composition_);
        ApplyBackground();
        // A thread told to end leaves the picture unfinished: it is never shown.
        for (const MetaRecord& record : d_.records) {
            // Checked before each record, so a run can end between any two records.
            if (StopRequested())
                return;
            Step(record);
        }
    }

private:
    void Step(const MetaRecord& r)
    {
        switch (r.op) {
        case MetaOp::SetWindowOrg:
            SetMapping(s_.windowOrg, QPointF(r.v[0], r.v[1]));
            break;
        case MetaOp::SetWindowExt:
            SetExtent(s_.windowExt, QPointF(r.v[0], r.v[1]));
            break;
        case MetaOp::SetViewportOrg:
            SetMapping(s_.viewportOrg, QPointF(r.v[0], r.v[1]));
            break;
        case MetaOp::SetViewportExt:
            SetExtent(s_.viewportExt, QPointF(r.v[0], r.v[1]));
            break;
        case MetaOp::OffsetWindowOrg:
            SetMapping(s_.windowOrg, s_.windowOrg + QPointF(r.v[0], r.v[1]));
            break;
        case MetaOp::OffsetViewportOrg:
            SetMapping(s_.viewportOrg, s_.viewportOrg + QPointF(r.v[0], r.v[1]));
            break;
        case MetaOp::ScaleWindowExt:
            ScaleExtent(s_.windowExt, r);
            break;
        case MetaOp::ScaleViewportExt:
            ScaleExtent(s_.viewportExt, r);
            break;
        case MetaOp::SetMapMode:
            // Values outside 1 to 8 are ignored and leave the mapping as it was.
            if (r.mode >= MmText && r.mode <= MmAnisotropic) {
                s_.mapMode = r.mode;
                dirty_ = true;
            }
            break;
        case MetaOp::SetWorldTransform:
            s_.world = Xform(r);
            dirty_ = true;
            break;
        case MetaOp::ModifyWorldTransform:
            ModifyWorld(r);
            break;
        case MetaOp::SetBkColor:
            s_.bkColor = ToColor(uint32_t(r.mode));
            ApplyBackground();
            break;
        case MetaOp::SetBkMode:
            // 1 is transparent and 2 opaque; other values are ignored.
            if (r.mode == 1 || r.mode == 2) {
                s_.opaqueBk = r.mode == 2;
                ApplyBackground();
            }
            break;
        case MetaOp::SetTextColor:
            s_.textColor = ToColor(uint32_t(r.mode));
            break;
        case MetaOp::SetTextAlign:
            s_.textAlign = uint32_t(r.mode);
            break;
        case MetaOp::SetPolyFillMode:
            // 1 (alternate) becomes odd-even filling and 2 winding; other values are ignored.
            if (r.mode == 1 || r.mode == 2)
                s_.fillRule = r.mode == 1 ? Qt::OddEvenFill : Qt::WindingFill;
            break;
        case MetaOp::SetRop2:
            if (r.mode >= R2Black && r.mode <= R2White)
                s_.rop2 = r.mode;
            break;
        case MetaOp::SaveDc:
            // Saves beyond MaxSavedStates are dropped, so a later relative restore reaches an
            // older state.
            if (saved_.size() < MaxSavedStates)
                saved_.push_back(s_);
            break;
        case MetaOp::RestoreDc:
            RestoreDc(r.mode);
            break;
        case MetaOp::CreateObject:
            CreateObject(r);
            break;
        case MetaOp::SelectObject:
            SelectObject(r.first);
            break;
        case MetaOp::DeleteObject:
            // Only the slot is emptied: a selected pen or brush was copied into s_ and stays in
            // use, and a selected font's pointer into d_.objects stays valid.
            if (r.first < slots_.size())
                slots_[r.first] = -1;
            break;
        case MetaOp::MoveTo:
            s_.position = QPointF(r.v[0], r.v[1]);
            // Inside a path a move starts a new figure at the new position.
            if (inPath_) {
                path_.moveTo(s_.position);
                figureOpen_ = true;
            }
            break;
        case MetaOp::LineTo:
            LineTo(QPointF(r.v[0], r.v[1]));
            break;
        case MetaOp::Rectangle:
        case MetaOp::RoundRect:
        case MetaOp::Ellipse:
            Shape(r);
            break;
        case MetaOp::Arc:
        case MetaOp::Pie:
        case MetaOp::Chord:
        case MetaOp::ArcTo:
            ArcShape(r);
            break;
        case MetaOp::SetPixel:
            SetPixel(r);
            break;
        case MetaOp::Polygon:
        case MetaOp::Polyline:
        case MetaOp::PolylineTo:
        case MetaOp::PolyBezier:
        case MetaOp::PolyBezierTo:
            Poly(r);
            break;
        case MetaOp::PolyPolygon:
        case MetaOp::PolyPolyline:
            PolyPoly(r);
            break;
        case MetaOp::Text:
            Text(r);
            break;
        case MetaOp::Blit:
            Blit(r);
            break;
        case MetaOp::PatBlt:
            PatBlt(r.mode, QRectF(r.v[0], r.v[1], r.v[2], r.v[3]).normalized());
            break;
        case MetaOp::BeginPath:
            path_.clear();
            inPath_ = true;
            figureOpen_ = false;
            break;
        case MetaOp::EndPath:
            inPath_ = false;
            break;
        case MetaOp::CloseFigure:
            if (inPath_) {
                path_.closeSubpath();
                figureOpen_ = false;
            }
            break;
        case MetaOp::FillPath:
            DrawPath(false, true);
            break;
        case MetaOp::StrokePath:
            DrawPath(true, false);
            break;
        case MetaOp::StrokeAndFillPath:
            DrawPath(true, true);
            break;
        case MetaOp::AbortPath:
            path_.clear();
            inPath_ = false;
            break;
        case MetaOp::IntersectClip:
            IntersectClip(Box(r));
            break;
        case MetaOp::ResetClip:
            s_.clipped = false;
            ApplyClip();
            break;
        }
    }

    // ---- mapping ----

    void SetMapping(QPointF& value, const QPointF& to)
    {
        value = to;
        dirty_ = true;
    }

    // Extents of zero are refused, as the system does.
    void SetExtent(QPointF& extent, const QPointF& to)
    {
        if (to.x() != 0 && to.y() != 0)
            SetMapping(extent, to);
    }

    void ScaleExtent(QPointF& extent, const MetaRecord& r)
    {
        // A zero denominator leaves the extent as it is; e.g. (100,100) scaled by 1/2 and 3/1
        // becomes (50,300).
        if (r.v[1] != 0 && r.v[3] != 0)
            SetExtent(extent, QPointF(extent.x() * r.v[0] / r.v[1], extent.y() * r.v[2] / r.v[3]));
    }

    static QTransform Xform(const MetaRecord& r)
    {
        return QTransform(r.v[0], r.v[1], r.v[2], r.v[3], r.v[4], r.v[5]);
    }

    void ModifyWorld(const MetaRecord& r)
    {
        // 1 resets to identity, 2 applies the given transform before the current one, 3 after it,
        // 4 replaces it; in Qt's order A * B applies A first. Other modes return without marking
        // dirty.
        switch (int(r.v[6])) {
        case 1:
            s_.world.reset();
            break;
        case 2:
            s_.world = Xform(r) * s_.world;
            break;
        case 3:
            s_.world = s_.world * Xform(r);
            break;
        case 4:
            s_.world = Xform(r);
            break;
        default:
            return;
        }
        dirty_ = true;
    }

    QTransform PageToDevice() const
    {
        double sx = 1, sy = 1;
        double unitsPerInch = 0;
        // Fixed metric modes map units per inch onto the reference resolution with y pointing up,
        // e.g. MmHiMetric at 96 dpi turns 2540 units into 96 pixels, with sy about −0.0378.
        switch (s_.mapMode) {
        case MmLoMetric:
            unitsPerInch = 254;
            break;
        case MmHiMetric:
            unitsPerInch = 2540;
            break;
        case MmLoEnglish:
            unitsPerInch = 100;
            break;
        case MmHiEnglish:
            unitsPerInch = 1000;
            break;
        case MmTwips:
            unitsPerInch = 1440;
            break;
        case MmText:
            // Windows metafiles are played into a stretched context, where their window
            // extent counts even without a mapping-mode record.
            if (d_.enhanced)
                break;
            [[fallthrough]];
        // Extent ratios, e.g. window (1000,500) onto viewport (200,200) gives sx 0.2 and sy 0.4;
        // isotropic mode takes the smaller magnitude for both, 0.2, keeping each sign.
        default:
            sx = s_.viewportExt.x() / s_.windowExt.x();
            sy = s_.viewportExt.y() / s_.windowExt.y();
            if (s_.mapMode == MmIsotropic) {
                const double scale = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(scale, sx);
                sy = std::copysign(scale, sy);
            }
        }
        if (unitsPerInch != 0) {
            sx = d_.dpiX / unitsPerInch;
            sy = -d_.dpiY / unitsPerInch;
        }
        // Puts the window origin onto the viewport origin.
        return QTransform(sx, 0, 0, sy, s_.viewportOrg.x() - s_.windowOrg.x() * sx,
                          s_.viewportOrg.y() - s_.windowOrg.y() * sy);
    }

    void Apply()
    {
        // Rebuilt only after a mapping change, a restore or a direct change of the painter's
        // transform set dirty_.
        if (!dirty_)
            return;
        // Applied in turn: world, page to device, frame to target, then the caller's own
        // transform.
        total_ = s_.world * PageToDevice() * frameToTarget_ * base_;
        // A singular or non-finite result makes every drawing call skip until the mapping changes
        // again; the painter keeps its previous transform meanwhile.
        drawable_ = std::isfinite(total_.m11()) && std::isfinite(total_.m12()) &&
                    std::isfinite(total_.m21()) && std::isfinite(total_.m22()) &&
                    std::isfinite(total_.dx()) && std::isfinite(total_.dy()) && total_.isInvertible();
        if (drawable_)
            p_.setTransform(total_);
        dirty_ = false;
    }

    // ---- state ----

    void RestoreDc(int relative)
    {
        const auto count = ptrdiff_t(saved_.size());
        // Negative counts back from the latest save, positive names a save from 1. With 3 saves,
        // −1 restores the third and keeps 2, while 1 restores the first and keeps none; 0 or an
        // index out of range does nothing.
        const ptrdiff_t index = relative < 0 ? count + relative : relative - 1;
        if (relative == 0 || index < 0 || index >= count)
            return;
        const bool wasClipped = s_.clipped;
        s_ = saved_[size_t(index)];
        saved_.resize(size_t(index));
        dirty_ = true;
        // Background mode and colour live on the painter, so restored values must be pushed; the
        // clip is redone only when either state had one.
        ApplyBackground();
        if (wasClipped || s_.clipped)
            ApplyClip();
    }

    void ApplyBackground()
    {
        p_.setBackgroundMode(s_.opaqueBk ? Qt::OpaqueMode : Qt::TransparentMode);
        p_.setBackground(s_.bkColor);
    }

    void IntersectClip(const QRectF& rect)
    {
        Apply();
        if (!drawable_)
            return;
        // mapRect takes the bounding box, so a rotated clip rectangle becomes its axis-aligned
        // bounds; later clips intersect with it.
        const QRectF device = total_.mapRect(rect);
        s_.clip = s_.clipped ? s_.clip & device : device;
        s_.clipped = true;
        ApplyClip();
    }

    // Clipping is kept in device coordinates, within the target and the caller's own clip, so
    // a picture never paints outside its rectangle.
    void ApplyClip()
    {
        // Clip rectangles are set under the identity transform so they count as device
        // coordinates; that leaves the painter's transform stale, hence dirty_.
        p_.setTransform(QTransform());
        if (callerClipped_) {
            p_.setClipPath(callerClip_);
            p_.setClipRect(targetClip_, Qt::IntersectClip);
        } else {
            p_.setClipRect(targetClip_);
        }
        if (s_.clipped)
            p_.setClipRect(s_.clip, Qt::IntersectClip);
        dirty_ = true;
    }

    void CreateObject(const MetaRecord& r)
    {
        size_t slot;
        // EMF names the slot; WMF takes the lowest empty one, appending a slot when none is free.
        // An EMF index at or past the slot count is ignored. The slot stores the object's index in
        // d_.objects.
        if (r.mode >= 0) {
            slot = size_t(r.mode);
        } else {
            slot = 0;
            while (slot < slots_.size() && slots_[slot] >= 0)
                ++slot;
            if (slot == slots_.size())
                slots_.push_back(-1);
        }
        if (slot < slots_.size())
            slots_[slot] = int32_t(r.first);
    }

    void SelectObject(uint32_t index)
    {
        // Stock numbers past the 20 entries select nothing, as does an empty or out-of-range slot.
        if (index & StockObjectBit) {
            const uint32_t stock = index & ~StockObjectBit;
            if (stock < StockObjects().size())
                Select(StockObjects()[stock]);
        } else if (index < slots_.size() && slots_[index] >= 0) {
            Select(d_.objects[size_t(slots_[index])]);
        }
    }

    void Select(const MetaObject& object)
    {
        switch (object.kind) {
        case MetaObject::Kind::Pen:
            s_.pen = object.pen;
            break;
        case MetaObject::Kind::Brush:
            s_.brush = object.brush;
            break;
        case MetaObject::Kind::Font:
            // Fonts are referenced, not copied.
            s_.font = &object.font;
            break;
        case MetaObject::Kind::Other:
            break;
        }
    }

    // ---- drawing ----

    void SetComposition(QPainter::CompositionMode mode)
    {
        if (mode != composition_) {
            p_.setCompositionMode(mode);
            composition_ = mode;
        }
    }

    // Sets the painter up to stroke and/or fill with the current pen, brush and mix mode; false
    // when the drawing would not show.
    bool Prepare(bool stroke, bool fill)
    {
        Apply();
        if (!drawable_)
            return false;
        const QPen& pen = stroke ? s_.pen : noPen_;
        const QBrush& brush = fill ? s_.brush : noBrush_;
        // Nothing shows when both pen and brush are empty, or under R2Nop; LineTo still moves the
        // current position.
        if ((pen.style() == Qt::NoPen && brush.style() == Qt::NoBrush) || s_.rop2 == R2Nop)
            return false;
        // Indexed by the binary raster operation 1 to 16; entry 0 only pads, since SetRop2 accepts
        // nothing outside that range.
        static constexpr QPainter::CompositionMode Modes[] = {
            QPainter::CompositionMode_SourceOver,
            QPainter::CompositionMode_SourceOver, // R2_BLACK: drawn in black
            QPainter::RasterOp_NotSourceAndNotDestination,
            QPainter::RasterOp_NotSourceAndDestination,
            QPainter::RasterOp_NotSource,
            QPainter::RasterOp_SourceAndNotDestination,
            QPainter::RasterOp_NotDestination,
            QPainter::RasterOp_SourceXorDestination,
            QPainter::RasterOp_NotSourceOrNotDestination,
            QPainter::RasterOp_SourceAndDestination,
            QPainter::RasterOp_NotSourceXorDestination,
            QPainter::CompositionMode_SourceOver, // R2_NOP
            QPainter::RasterOp_NotSourceOrDestination,
            QPainter::CompositionMode_SourceOver,
            QPainter::RasterOp_SourceOrNotDestination,
            QPainter::RasterOp_SourceOrDestination,
            QPainter::CompositionMode_SourceOver, // R2_WHITE: drawn in white
        };
        SetComposition(Modes[s_.rop2]);
        // Black and white keep the pen's width and style but take the fixed colour; the brush
        // becomes solid in that colour unless it is empty.
        if (s_.rop2 == R2Black || s_.rop2 == R2White) {
            const QColor color = s_.rop2 == R2Black ? Qt::black : Qt::white;
            QPen solidPen = pen;
            solidPen.setColor(color);
            p_.setPen(solidPen);
            p_.setBrush(brush.style() == Qt::NoBrush ? brush : QBrush(color));
        } else {
            p_.setPen(pen);
            p_.setBrush(brush);
        }
        return true;
    }

    static QRectF Box(const MetaRecord& r)
    {
        // Reversed corners describe the same box.
        return QRectF(QPointF(r.v[0], r.v[1]), QPointF(r.v[2], r.v[3])).normalized();
    }

    void LineTo(const QPointF& to)
    {
        // The current position moves whether or not anything was drawn.
        if (inPath_)
            PathLineTo(to);
        else if (Prepare(true, false))
            p_.drawLine(s_.position, to);
        s_.position = to;
    }

    void PathLineTo(const QPointF& to)
    {
        StartFigure();
        path_.lineTo(to);
    }

    void StartFigure()
    {
        if (!figureOpen_) {
            path_.moveTo(s_.position);
            figureOpen_ = true;
        }
    }

    void Shape(const MetaRecord& r)
    {
        const QRectF box = Box(r);
        if (inPath_) {
            if (r.op == MetaOp::Ellipse)
                path_.addEllipse(box);
            else if (r.op == MetaOp::RoundRect)
                path_.addRoundedRect(box, r.v[4] / 2, r.v[5] / 2);
            else
                path_.addRect(box);
            // Closed shapes end the figure, so a following line inside the path starts a new one
            // from the current position.
            figureOpen_ = false;
            return;
        }
        if (!Prepare(true, true))
            return;
        if (r.op == MetaOp::Ellipse)
            p_.drawEllipse(box);
        else if (r.op == MetaOp::RoundRect)
            p_.drawRoundedRect(box, r.v[4] / 2, r.v[5] / 2);
        else
            p_.drawRect(box);
    }

    // Arcs run counterclockwise on the device from the radial through the start point to the
    // radial through the end point.
    void ArcShape(const MetaRecord& r)
    {
        const QRectF box = Box(r);
        if (box.width() <= 0 || box.height() <= 0)
            return;
        const QPointF centre = box.center();
        auto angle = [&](double x, double y) {
            // Angles are taken in the box's normalised coordinates with y negated, so they match
            // Qt's counterclockwise angles on an ellipse of any aspect.
            const double radians =
                std::atan2(-(y - centre.y()) / box.height(), (x - centre.x()) / box.width());
            return radians * 180 / M_PI;
        };
        const double start = angle(r.v[4], r.v[5]);
        double sweep = angle(r.v[6], r.v[7]) - start;
        // The sweep falls in (0, 360]: start and end at 0 and 90 degrees give 90, and equal points
        // give a full ellipse.
        while (sweep <= 0)
            sweep += 360;
        Apply();
        // A mirroring mapping reverses direction on the device, so the sweep goes the other way
        // round: 90 becomes −270, which then runs counterclockwise after the flip.
        if (total_.determinant() < 0)
            sweep -= 360;

        QPainterPath& shape = inPath_ ? path_ : scratch_;
        if (!inPath_)
            scratch_.clear();
        switch (r.op) {
        case MetaOp::Pie:
            shape.moveTo(centre);
            shape.arcTo(box, start, sweep);
            shape.closeSubpath();
            break;
        case MetaOp::Chord:
            shape.arcMoveTo(box, start);
            shape.arcTo(box, start, sweep);
            shape.closeSubpath();
            break;
        case MetaOp::ArcTo:
            if (inPath_)
                StartFigure();
            else
                shape.moveTo(s_.position);
            // arcTo joins the current point to the arc's start with a line, which forms ArcTo's
            // connecting segment; the position then moves to the arc's end.
            shape.arcTo(box, start, sweep);
            s_.position = shape.currentPosition();
            break;
        default:
            shape.arcMoveTo(box, start);
            shape.arcTo(box, start, sweep);
            break;
        }
        if (inPath_) {
            // Arc and ArcTo leave the figure open for following lines; pie and chord close it.
            figureOpen_ = r.op == MetaOp::Arc || r.op == MetaOp::ArcTo;
            return;
        }
        const bool closed = r.op == MetaOp::Pie || r.op == MetaOp::Chord;
        if (Prepare(true, closed))
            p_.drawPath(scratch_);
    }

    void SetPixel(const MetaRecord& r)
    {
        Apply();
        if (!drawable_)
            return;
        // Mapped by hand and filled as one whole device pixel under the identity transform, so the
        // dot stays one pixel at any scale; dirty_ brings the mapping back afterwards.
        const QPointF device = total_.map(QPointF(r.v[0], r.v[1]));
        SetComposition(QPainter::CompositionMode_SourceOver);
        p_.setTransform(QTransform());
        p_.fillRect(QRectF(std::floor(device.x()), std::floor(device.y()), 1, 1), ToColor(uint32_t(r.mode)));
        dirty_ = true;
    }

    void Poly(const MetaRecord& r)
    {
        const QPointF* points = d_.points.data() + r.first;
        const int count = int(r.count);
        const bool continues = r.op == MetaOp::PolylineTo || r.op == MetaOp::PolyBezierTo;
        const bool bezier = r.op == MetaOp::PolyBezier || r.op == MetaOp::PolyBezierTo;
        // An empty list draws nothing and leaves the current position alone.
        if (count == 0)
            return;
        // Paths and Beziers are built as a QPainterPath; outside a path that shape is only
        // stroked, never filled.
        if (inPath_ || bezier) {
            QPainterPath& shape = inPath_ ? path_ : scratch_;
            if (!inPath_)
                scratch_.clear();
            int at = 0;
            if (continues) {
                if (inPath_)
                    StartFigure();
                else
                    shape.moveTo(s_.position);
            } else {
                shape.moveTo(points[0]);
                at = 1;
            }
            if (bezier) {
                // Three points per curve after the start; a remainder of one or two is ignored,
                // e.g. 6 points to PolyBezier draw one curve through points 1 to 3 and drop 4 and
                // 5.
                for (; at + 3 <= count; at += 3)
                    shape.cubicTo(points[at], points[at + 1], points[at + 2]);
            } else {
                for (; at < count; ++at)
                    shape.lineTo(points[at]);
            }
            if (r.op == MetaOp::Polygon)
                shape.closeSubpath();
            if (inPath_)
                figureOpen_ = r.op != MetaOp::Polygon;
            else if (Prepare(true, false))
                p_.drawPath(scratch_);
        } else if (r.op == MetaOp::Polygon) {
            if (Prepare(true, true))
                p_.drawPolygon(points, count, s_.fillRule);
        } else if (r.op == MetaOp::Polyline) {
            if (Prepare(true, false))
                p_.drawPolyline(points, count);
        } else {
            // PolylineTo outside a path draws from the current position through every point.
            scratchPoints_.clear();
            scratchPoints_.push_back(s_.position);
            scratchPoints_.insert(scratchPoints_.end(), points, points + count);
            if (Prepare(true, false))
                p_.drawPolyline(scratchPoints_.data(), int(scratchPoints_.size()));
        }
        if (continues)
            s_.position = points[count - 1];
    }

    void PolyPoly(const MetaRecord& r)
    {
        const QPainterPath& shape = d_.paths[r.first];
        const bool filled = r.op == MetaOp::PolyPolygon;
        if (inPath_) {
            path_.addPath(shape);
            figureOpen_ = false;
        } else if (!Prepare(true, filled)) {
        } else if (!filled || shape.fillRule() == s_.fillRule) {
            p_.drawPath(shape);
        } else {
            QPainterPath winding = shape;
            winding.setFillRule(s_.fillRule);
            p_.drawPath(winding);
        }
    }

    void DrawPath(bool stroke, bool fill)
    {
        // A path still being recorded, with no EndPath yet, cannot be drawn; the record is ignored
        // and the path kept.
        if (inPath_)
            return;
        path_.setFillRule(s_.fillRule);
        if (Prepare(stroke, fill))
            p_.drawPath(path_);
        // Drawing uses the path up whether or not anything showed.
        path_.clear();
    }

    void Text(const MetaRecord& r)
    {
        Apply();
        if (!drawable_)
            return;
        const QString& text = d_.texts[r.first];
        const bool updateCp = s_.textAlign & TaUpdateCp;
        // With TaUpdateCp the current position replaces the record's reference point.
        const QPointF reference = updateCp ? s_.position : QPointF(r.v[0], r.v[1]);
        const QRectF rect = QRectF(QPointF(r.v[2], r.v[3]), QPointF(r.v[4], r.v[5])).normalized();
        SetComposition(QPainter::CompositionMode_SourceOver);
        // This rectangle, and the clip rectangle below, are in logical units under total_ as set
        // by Apply, which is why both are issued before the local transform replaces it.
        if ((r.mode & EtoOpaque) && !rect.isEmpty())
            p_.fillRect(rect, s_.bkColor);
        if (text.isEmpty())
            return;

        const MetaFont& font = *s_.font;
        const double sx = std::hypot(total_.m11(), total_.m12());
        const double sy = std::hypot(total_.m21(), total_.m22());
        // Negative height is the em height, positive the cell height reduced by CellToEm, zero the
        // default scaled by the target's vertical stretch. E.g. −12 at sy 2 gives 24 pixels; 20 at
        // sy 1 gives 17.8, rendered at 18.
        const double pixels = font.height < 0   ? -font.height * sy
                              : font.height > 0 ? font.height * CellToEm * sy
                                                : DefaultFontPixels * std::abs(frameToTarget_.m22());
        // Below one pixel, or not a number, draws nothing.
        if (!(pixels >= 1) || !(sx > 0))
            return;
        // E.g. 4096 pixels render at 2048 and are stretched by 2.
        const double rendered = std::min(pixels, MaxFontPixels);
        QFont qfont(font.face.isEmpty() ? QStringLiteral("Arial") : font.face);
        qfont.setPixelSize(int(std::lround(rendered)));
        // A weight of 0 or less gives 400; others are clamped to 100 to 900.
        qfont.setWeight(QFont::Weight(font.weight <= 0 ? 400 : std::clamp(font.weight, 100, 900)));
        qfont.setItalic(font.italic);
        qfont.setUnderline(font.underline);
        qfont.setStrikeOut(font.strikeout);
        const QFontMetricsF metrics(qfont);
        const double advance = metrics.horizontalAdvance(text);
        const uint32_t horizontal = s_.textAlign & TaCenter;
        const uint32_t vertical = s_.textAlign & TaBaseline;
        const double dx = horizontal == TaCenter ? -advance / 2 : horizontal == TaRight ? -advance : 0;
        const double dy = vertical == TaBaseline ? 0
                          : vertical == TaBottom ? -metrics.descent()
                                                 : metrics.ascent();

        // Text stays upright and unmirrored whatever the mapping, as on the system.
        const double stretch = pixels / rendered;
        const QPointF device = total_.map(reference);
        QTransform local;
        local.translate(device.x(), device.y());
        local.rotate(-font.escapement);
        // The x scale keeps the mapping's aspect, so sx 2 over sy 1 makes glyphs twice as wide;
        // both scales are magnitudes, so a mirrored mapping leaves text unmirrored.
        local.scale(stretch * sx / sy, stretch);

        p_.save();
        if ((r.mode & EtoClipped) && !rect.isEmpty())
            p_.setClipRect(rect, Qt::IntersectClip);
        p_.setTransform(local);
        p_.setFont(qfont);
        if (s_.opaqueBk)
            p_.fillRect(QRectF(dx, dy - metrics.ascent(), advance, metrics.height()), s_.bkColor);
        if (rendered * std::max(stretch, stretch * sx / sy) > MaxCachedGlyphPixels) {
            // Large or strongly stretched glyphs go as outlines: the glyph cache cannot take them.
            scratch_.clear();
            scratch_.addText(QPointF(dx, dy), qfont, text);
            p_.fillPath(scratch_, s_.textColor);
        } else {
            p_.setPen(s_.textColor);
            p_.drawText(QPointF(dx, dy), text);
        }
        p_.restore();
        if (updateCp)
            s_.position.rx() += advance * stretch / sy;
    }

    static QPainter::CompositionMode BlitMode(uint32_t rop)
    {
        switch (rop) {
        case 0x008800C6:
            return QPainter::RasterOp_SourceAndDestination; // SRCAND
        case 0x00EE0086:
            return QPainter::RasterOp_SourceOrDestination; // SRCPAINT
        case 0x00660046:
            return QPainter::RasterOp_SourceXorDestination; // SRCINVERT
        case 0x00330008:
            return QPainter::RasterOp_NotSource; // NOTSRCCOPY
        case 0x00440328:
            return QPainter::RasterOp_SourceAndNotDestination; // SRCERASE
        case 0x00BB0226:
            return QPainter::RasterOp_NotSourceOrDestination; // MERGEPAINT
        case 0x001100A6:
            return QPainter::RasterOp_NotSourceAndNotDestination; // NOTSRCERASE
        default:
            return QPainter::CompositionMode_SourceOver;
        }
    }

    void Blit(const MetaRecord& r)
    {
        const auto rop = uint32_t(r.mode);
        const QRectF dest = QRectF(r.v[0], r.v[1], r.v[2], r.v[3]).normalized();
        // Operations that ignore the source are pattern fills.
        const uint32_t code = (rop >> 16) & 0xFF;
        // Bits 16 to 23 hold the ternary raster code, which ignores the source when its bits for
        // source set equal those for source clear. PATCOPY 0xF0 gives 0x30 on both sides and
        // becomes a pattern fill; SRCCOPY 0xCC gives 0x00 against 0x33 and blits.
        if ((code & 0x33) == ((code >> 2) & 0x33)) {
            PatBlt(int32_t(rop), dest);
            return;
        }
        Apply();
        if (!drawable_)
            return;
        SetComposition(BlitMode(rop));
        // The source rectangle is in image pixels.
        p_.drawImage(dest, d_.images[r.first], QRectF(r.v[4], r.v[5], r.v[6], r.v[7]).normalized());
    }

    void PatBlt(int32_t rop, const QRectF& rect)
    {
        Apply();
        if (!drawable_)
            return;
        // Raster operations not listed here paint nothing.
        switch (uint32_t(rop)) {
        case 0x00F00021: // PATCOPY
            SetComposition(QPainter::CompositionMode_SourceOver);
            p_.fillRect(rect, s_.brush);
            break;
        case 0x005A0049: // PATINVERT
            SetComposition(QPainter::RasterOp_SourceXorDestination);
            p_.fillRect(rect, s_.brush);
            break;
        case 0x00550009: // DSTINVERT
            SetComposition(QPainter::RasterOp_NotDestination);
            p_.fillRect(rect, Qt::black);
            break;
        case 0x00000042: // BLACKNESS
        case 0x00FF0062: // WHITENESS
            SetComposition(QPainter::CompositionMode_SourceOver);
            p_.fillRect(rect, rop == 0x42 ? Qt::black : Qt::white);
            break;
        default:
            break;
        }
    }

    const MetafileData& d_;
    QPainter& p_;
    QTransform base_, frameToTarget_, total_;
    bool callerClipped_ = false;
    QPainterPath callerClip_;
    QRectF targetClip_;
    bool dirty_ = true;
    bool drawable_ = false;
    QPainter::CompositionMode composition_ = QPainter::CompositionMode_SourceOver;
    DcState s_;
    std::vector<DcState> saved_;
    std::vector<int32_t> slots_;
    QPainterPath path_, scratch_;
    bool inPath_ = false;
    bool figureOpen_ = false;
    std::vector<QPointF> scratchPoints_;
    const QPen noPen_{Qt::NoPen};
    const QBrush noBrush_{Qt::NoBrush};
};

} // namespace

void PlayMetafile(const MetafileData& data, QPainter& painter, const QRectF& target)
{
    // An inactive painter has no device to draw on, so nothing happens.
    if (!painter.isActive())
        return;
    // save and restore undo the transform, clip, composition mode, pen, brush and background that
    // the player changes.
    painter.save();
    try {
        Player(data, painter).Run(target);
    } catch (...) {
        // A picture that cannot be drawn leaves what was drawn so far.
    }
    painter.restore();
}

} // namespace platform
