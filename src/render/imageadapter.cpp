/*
 * Draws model-space shapes onto an owned bitmap through a unit transformer that maps model
 * coordinates to device pixels. Each primitive applies a pen-brush for its own length through a
 * scoped helper, then calls a pixel-level method (linePx, ellipsePx, arcPx and others) that does
 * the canvas work. Segments, circles and arcs whose pixels would leave a ±10000 square are cut or
 * sampled here, because the transform would clamp each distant point separately. fitToView sizes
 * the transform and bitmap from getViewrect, which this base version refuses. The pixel ratio from
 * setPixelRatio also reaches the canvas and maps pointer positions to device pixels.
 */
#include "render/imageadapter.h"

#include "base/penbrush.h"
#include "core/exceptions.h"
#include "model/geometry/segmentclip.h"
#include "platform/bitmap.h"
#include "platform/regionmask.h"
#include "render/dpi.h"
#include "render/pointbuffer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace zarno {

namespace {

const QString kClass = QStringLiteral("TImageAdapter");
// Circles, ellipses and arcs with a model radius above this are not drawn at all.
constexpr double kMaxRadius = 10000;

// Applies a pen-brush for the length of one primitive and releases its pen
// afterwards, also when the drawing raises.
class TAppliedPenBrush
{
public:
    TAppliedPenBrush(TPenBrush &pb, bool forOutput, TCanvas &canvas, bool wide = false)
        : fPb(pb)
        , fCanvas(canvas)
    {
        // The wide application is the one used for dots.
        if (wide)
            pb.applyToCanvasWide(forOutput, canvas);
        else
            pb.applyToCanvas(forOutput, canvas);
    }
    // Releasing in the destructor pairs every apply with a release, even when a canvas call
    // throws.
    ~TAppliedPenBrush() { fPb.releasePen(fCanvas); }
    TAppliedPenBrush(const TAppliedPenBrush &) = delete;
    TAppliedPenBrush &operator=(const TAppliedPenBrush &) = delete;

private:
    TPenBrush &fPb;
    TCanvas &fCanvas;
};

// Pixel coordinates up to this far from the origin are drawn as they are;
// further away the transform would clamp them one by one (to ±10001), which
// bends the direction of a segment and the shape of a circle.
constexpr double kSafePixel = 10000;

struct TPixelF
{
    double x, y;
};

bool inSafeSquare(const TPixelF &p)
{
    return std::fabs(p.x) <= kSafePixel && std::fabs(p.y) <= kSafePixel;
}

// Cuts p–q to the safe square; false when nothing is left. keptEnd tells
// whether q itself was kept.
bool clipToSafeSquare(TPixelF &p, TPixelF &q, bool *keptEnd = nullptr)
{
    // clipSegmentToBox returns the part of p→q that is kept as the parameter range t0 to t1; an
    // empty optional means the segment misses the square.
    const std::optional<TSegmentPart> part = clipSegmentToBox(
        { p.x, p.y }, { q.x, q.y }, TClipBox { -kSafePixel, kSafePixel, -kSafePixel, kSafePixel });
    if (!part)
        return false;
    const double dx = q.x - p.x, dy = q.y - p.y;
    const TPixelF a { p.x + part->t0 * dx, p.y + part->t0 * dy },
        b { p.x + part->t1 * dx, p.y + part->t1 * dy };
    if (keptEnd)
        *keptEnd = part->t1 == 1;
    p = a;
    q = b;
    return true;
}

QPoint toPixelPoint(const TPixelF &p)
{
    return QPoint(TUnitTransformer::toPixel(p.x, "modelToPixelX"),
        TUnitTransformer::toPixel(p.y, "modelToPixelY"));
}

} // namespace

TImageAdapter::TImageAdapter()
    : fBitmap(std::make_unique<TBitmap>())
{ }

TImageAdapter::~TImageAdapter() = default;

TCanvas &TImageAdapter::getCanvas()
{
    return fBitmap->canvas();
}

QRect TImageAdapter::getViewrect() const
{
    // The base adapter has no view of its own, so fitToView on it always throws.
    throw ESouteigai(kClass, QStringLiteral("getViewrect"));
}

void TImageAdapter::fitToView()
{
    const QRect r = getViewrect();
    // The transform and the bitmap take the same rectangle, so in-view model points land inside
    // the bitmap.
    fTransformer.setViewRect(r);
    fBitmap->setSize(r.width(), r.height());
}

void TImageAdapter::clear()
{
    TCanvas &c = getCanvas();
    c.setBrushColor(kColorWhite);
    c.setBrushStyle(TBrushStyle::bsSolid);
    // Fills the whole bitmap white and leaves the brush solid white for whatever draws next.
    c.fillRect(QRect(0, 0, fBitmap->width(), fBitmap->height()));
}

void TImageAdapter::paramCopyTo(TAbstractImageAdapter &other)
{
    // The other adapter receives this one's view rectangle, scale controller and bitmap size; the
    // base receiver throws.
    other.paramCopyTo_s(
        fTransformer.getViewRect(), fTransformer.controller(), fBitmap->width(), fBitmap->height());
}

void TImageAdapter::paramCopyTo_s(const QRect &, TScaleController *, int, int)
{
    throw ESouteigai(kClass, QStringLiteral("paramCopyTo_s"));
}

std::unique_ptr<TPenBrush> TImageAdapter::outlinePenBrush(const TPenBrush &pb)
{
    // A clone is changed so the caller's pen-brush keeps its brush. Marking the brush style as
    // selected, as drawArrowHead does for its fill, makes the clear style the one applied.
    std::unique_ptr<TPenBrush> outline = pb.clone();
    outline->setBrushStyle(TBrushStyle::bsClear);
    outline->setState(TPenBrush::aBrushStyle, TPenBrushState::pbSelect);
    return outline;
}

void TImageAdapter::drawSegment(TPenBrush &pb, double x1, double y1, double x2, double y2)
{
    // With an invisible pen no transform or clipping is done.
    if (!pb.isPenVisible())
        return;
    const TUnitTransformer::Mapping m = fTransformer.mapping();
    // The mapping is done in doubles so far-off points can be cut before they are rounded to
    // pixels.
    TPixelF p { m.sx * x1 + m.ox, m.sy * y1 + m.oy }, q { m.sx * x2 + m.ox, m.sy * y2 + m.oy };
    QPoint p1 = toPixelPoint(p), p2 = toPixelPoint(q); // refuses NaN
    const bool finite
        = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(q.x) && std::isfinite(q.y);
    // Example: with p at (5000, 0) and q at (30000, 0), q is cut to (10000, 0) and the line stays
    // horizontal, where a clamp on each point separately could tilt it.
    if (finite && (!inSafeSquare(p) || !inSafeSquare(q))) {
        // Cut the segment where it leaves the square, keeping its direction.
        if (!clipToSafeSquare(p, q))
            return;
        p1 = toPixelPoint(p);
        p2 = toPixelPoint(q);
    }
    TAppliedPenBrush applied(pb, forOutput(), getCanvas());
    // linePx drops a segment whose two ends round to the same pixel.
    linePx(p1.x(), p1.y(), p2.x(), p2.y());
}

void TImageAdapter::drawPolyline(
    TPenBrush &pb, const TModelPoint &offset, int lastIndex, const double *xs, const double *ys)
{
    // lastIndex is the index of the last point, so a line needs at least 1, which means two
    // points.
    if (lastIndex <= 0)
        return;
    const TPointBuffer::Points pts = TPointBuffer::convert(fTransformer, offset, lastIndex, xs, ys);
    TCanvas &c = getCanvas();
    TAppliedPenBrush applied(pb, forOutput(), c);
    // Set after the pen-brush is applied, so a polyline is never filled, whatever brush it
    // carries.
    c.setBrushStyle(TBrushStyle::bsClear);
    c.polyline(pts.data, pts.count);
}

void TImageAdapter::drawPolygon(
    TPenBrush &pb, const TModelPoint &offset, int lastIndex, const double *xs, const double *ys)
{
    if (lastIndex <= 0)
        return;
    const TPointBuffer::Points pts = TPointBuffer::convert(fTransformer, offset, lastIndex, xs, ys);
    TCanvas &c = getCanvas();
    TAppliedPenBrush applied(pb, forOutput(), c);
    c.polygon(pts.data, pts.count);
}

void TImageAdapter::drawDot(TPenBrush &pb, double x, double y)
{
    const QPoint p = fTransformer.modelToPixel({ x, y });
    // Dots use the wide application, and dotPx sizes the dot from the pen width.
    TAppliedPenBrush applied(pb, forOutput(), getCanvas(), true);
    dotPx(p.x(), p.y());
}

void TImageAdapter::drawCircle(TPenBrush &pb, double cx, double cy, double r)
{
    // A radius that TCheckZeroInfinity counts as zero, and one above kMaxRadius, are skipped
    // silently; only a radius left after those checks can throw as negative.
    if (TCheckZeroInfinity::isZero(r) || r > kMaxRadius)
        return;
    if (r < 0)
        throw ESouteigai(
            kClass, QStringLiteral("円の半径は正でなければなりません。"), QStringLiteral("circle"));
    drawOutlineEllipse(pb, cx, cy, r, r);
}

void TImageAdapter::drawEllipse(TPenBrush &pb, double cx, double cy, double a, double b)
{
    // Either semi-axis may be the degenerate or the huge one.
    if (TCheckZeroInfinity::isZero(a) || TCheckZeroInfinity::isZero(b) || a > kMaxRadius
        || b > kMaxRadius)
        return;
    if (a < 0 || b < 0)
        throw ESouteigai(kClass, QStringLiteral("楕円の長軸,短軸の長さは正でなければなりません。"),
            QStringLiteral("ellipse"));
    drawOutlineEllipse(pb, cx, cy, a, b);
}

void TImageAdapter::drawOutlineEllipse(TPenBrush &pb, double cx, double cy, double a, double b)
{
    // The box's top-left is (cx − a, cy + b) because the box is given by its upper model y.
    const QPoint p1 = fTransformer.modelToPixel({ cx - a, cy + b });
    const QPoint p2 = fTransformer.modelToPixel({ cx + a, cy - b });
    std::unique_ptr<TPenBrush> outline = outlinePenBrush(pb);
    TAppliedPenBrush applied(*outline, forOutput(), getCanvas());
    // A bounding box that leaves the safe square is drawn as sampled chords, so clamping cannot
    // distort the curve.
    if (!boxInSafeRange(cx, cy, a, b)) {
        drawConicSampled(cx, cy, a, b, 0, 2 * M_PI);
        return;
    }
    ellipsePx(p1.x(), p1.y(), p2.x(), p2.y());
}

void TImageAdapter::drawArc(
    TPenBrush &pb, double cx, double cy, double r, double x1, double y1, double x2, double y2)
{
    if (TCheckZeroInfinity::isZero(r) || r > kMaxRadius)
        return;
    // The radius checks come first, so a negative radius is not reported when the pen is
    // invisible.
    if (!pb.isPenVisible())
        return;
    if (r < 0)
        throw ESouteigai(
            kClass, QStringLiteral("円の半径は正でなければなりません。"), QStringLiteral("arc"));
    const QPoint b1 = fTransformer.modelToPixel({ cx - r, cy + r });
    const QPoint b2 = fTransformer.modelToPixel({ cx + r, cy - r });
    const QPoint s = fTransformer.modelToPixel({ x1, y1 });
    const QPoint e = fTransformer.modelToPixel({ x2, y2 });
    std::unique_ptr<TPenBrush> outline = outlinePenBrush(pb);
    TAppliedPenBrush applied(*outline, forOutput(), getCanvas());
    if (!boxInSafeRange(cx, cy, r, r)) {
        // Counter-clockwise from the first radial to the second; the same
        // radial twice is the whole circle, as on the canvas.
        const double t0 = std::atan2(y1 - cy, x1 - cx);
        const double u1 = x1 - cx, v1 = y1 - cy, u2 = x2 - cx, v2 = y2 - cy;
        double sweep = std::atan2(y2 - cy, x2 - cx) - t0;
        // Example: radials at angles 0 and π/2 give a sweep of π/2; from π/2 back to 0 gives −π/2
        // + 2π = 3π/2.
        while (sweep <= 0)
            sweep += 2 * M_PI;
        // Same direction (cross product zero, dot product positive) forces a full circle even when
        // atan2 of two different points on the radial leaves a small positive sweep.
        if (u1 * v2 - v1 * u2 == 0 && u1 * u2 + v1 * v2 > 0)
            sweep = 2 * M_PI;
        drawConicSampled(cx, cy, r, r, t0, sweep);
        return;
    }
    // The bounding box is followed by the two points that fix where the arc starts and ends.
    arcPx(b1.x(), b1.y(), b2.x(), b2.y(), s.x(), s.y(), e.x(), e.y());
}

bool TImageAdapter::boxInSafeRange(double cx, double cy, double a, double b) const
{
    const TUnitTransformer::Mapping m = fTransformer.mapping();
    // Testing the two opposite corners covers the whole box, since the square is convex and
    // axis-aligned.
    const TPixelF corners[2] = { { m.sx * (cx - a) + m.ox, m.sy * (cy + b) + m.oy },
        { m.sx * (cx + a) + m.ox, m.sy * (cy - b) + m.oy } };
    return inSafeSquare(corners[0]) && inSafeSquare(corners[1]);
}

void TImageAdapter::drawConicSampled(
    double cx, double cy, double a, double b, double t0, double sweep)
{
    const TUnitTransformer::Mapping m = fTransformer.mapping();
    // Steps whose chords stay within 0.2 pixels of the curve.
    const double radius = std::max(a * std::fabs(m.sx), b * std::fabs(m.sy));
    const double step = 2 * std::sqrt(2 * 0.2 / radius);
    // Example: a radius of 1000 pixels gives a step of 0.04 rad, so a full circle is ceil(157.08)
    // = 158 chords; the clamp keeps at least 8 and at most 400000.
    const int n = int(std::clamp(std::ceil(sweep / step), 8.0, 400000.0));
    auto at = [&](int i) {
        const double t = t0 + sweep * i / n;
        return TPixelF { m.sx * (cx + a * std::cos(t)) + m.ox,
            m.sy * (cy + b * std::sin(t)) + m.oy };
    };
    TCanvas &c = getCanvas();
    // run gathers chords that join end to start, so each connected piece inside the square becomes
    // a single polyline.
    std::vector<QPoint> run;
    const auto flush = [&] {
        if (run.size() >= 2)
            c.polyline(run.data(), int(run.size()));
        run.clear();
    };
    TPixelF prev = at(0);
    for (int i = 1; i <= n; ++i) {
        const TPixelF next = at(i);
        TPixelF p = prev, q = next;
        bool keptEnd = false;
        // A chord wholly outside the square ends the current run.
        if (!clipToSafeSquare(p, q, &keptEnd)) {
            flush();
        } else {
            const QPoint start = toPixelPoint(p);
            // A chord whose start was cut, or that does not continue the last point, starts a new
            // run.
            if (run.empty() || run.back() != start) {
                flush();
                run.push_back(start);
            }
            run.push_back(toPixelPoint(q));
            // When q was cut the curve leaves the square here, so the run is closed.
            if (!keptEnd)
                flush();
        }
        // The unclipped sample carries forward, so the next chord starts on the true curve.
        prev = next;
    }
    flush();
}

void TImageAdapter::drawRectangle(TPenBrush &pb, double x1, double y1, double x2, double y2)
{
    const QPoint p1 = fTransformer.modelToPixel({ x1, y1 });
    const QPoint p2 = fTransformer.modelToPixel({ x2, y2 });
    TAppliedPenBrush applied(pb, forOutput(), getCanvas());
    rectanglePx(p1.x(), p1.y(), p2.x(), p2.y());
}

void TImageAdapter::floodFill(const TBitmap &mask, TPenBrush &pb, double, double)
{
    // The mask was drawn at this surface's size and scale, so its pixels are
    // this surface's: the brush covers exactly its non-white pixels. A fill
    // from the seed inside that clip would give the same; the region needs
    // no seed.
    const TRegion region = TRegion::makeRgnFromBitmap(mask, kColorWhite);
    // An all-white mask gives an empty region, and then no pen-brush is applied.
    if (region.isEmpty())
        return;
    TCanvas &c = getCanvas();
    TAppliedPenBrush applied(pb, forOutput(), c);
    c.fillRegion(region.rects());
}

void TImageAdapter::drawArrowHead(TPenBrush &pb, double tipX, double tipY, double vx, double vy)
{
    const QPoint tip = fTransformer.modelToPixel({ tipX, tipY });
    // The head is kArrowHeadMm long at the current resolution and font scale.
    const double length = TDpi::mmToPixels(kArrowHeadMm);
    const TUnitTransformer::Mapping m = fTransformer.mapping();
    // The direction takes only the scale, without the offset, since it is a vector and not a
    // point.
    double dx = m.sx * vx, dy = m.sy * vy;
    const double norm = std::hypot(dx, dy);
    // An arrow without a direction has no head.
    if (!(norm > 0) || !std::isfinite(norm))
        return;
    // Scaled to the head's length; a zero, NaN or infinite direction has already returned above.
    dx *= length / norm;
    dy *= length / norm;
    const double c = std::cos(kArrowWingAngle), s = std::sin(kArrowWingAngle);
    auto at = [&](double ox, double oy) {
        return QPoint(roundToInt32(tip.x() + ox, "drawArrowHead"),
            roundToInt32(tip.y() + oy, "drawArrowHead"));
    };
    // The points are the tip, the tip plus the length vector turned by +kArrowWingAngle, the tip
    // minus 0.7 of that vector, and the tip plus the vector turned by −kArrowWingAngle.
    const QPoint points[4] = {
        tip,
        at(dx * c - dy * s, dx * s + dy * c),
        at(-0.7 * dx, -0.7 * dy),
        at(dx * c + dy * s, -dx * s + dy * c),
    };
    std::unique_ptr<TPenBrush> solid = pb.clone();
    // A solid pen keeps the head's outline closed when the arrow's pen is dashed.
    solid->setPenStyle(TPenStyle::psSolid);
    // The head is always filled with the brush, also where the kind of arrow
    // does not offer the brush style for editing.
    solid->setState(TPenBrush::aBrushStyle, TPenBrushState::pbSelect);
    TCanvas &canvas = getCanvas();
    TAppliedPenBrush applied(*solid, forOutput(), canvas);
    canvas.polygon(points, 4);
}

TModelViewRect TImageAdapter::textExtentToModel(const TPixelSized &box)
{
    // The height is negated, so with a positive pixelsPerModelY the box reaches down from y 0 in
    // model units.
    return { 0, 0, box.pixelWidth() / fTransformer.pixelsPerModelX(),
        -box.pixelHeight() / fTransformer.pixelsPerModelY() };
}

void TImageAdapter::drawBitmap(const TBitmap &bmp, double x, double y)
{
    const QPoint p = fTransformer.modelToPixel({ x, y });
    TCanvas &c = getCanvas();
    const TCopyMode saved = c.copyMode();
    // Source-AND copy: white bitmap pixels leave the canvas as it is and darker ones darken it;
    // the caller's copy mode is put back afterwards.
    c.setCopyMode(TCopyMode::cmSrcAnd);
    c.drawBitmap(p.x(), p.y(), bmp);
    c.setCopyMode(saved);
}

void TImageAdapter::drawBitmapOffsetPx(
    const TBitmap &bmp, const TModelPoint &point, const QPoint &offset)
{
    drawBitmapOffsetPxReal(bmp, point, TModelPoint { double(offset.x()), double(offset.y()) });
}

void TImageAdapter::drawBitmapOffsetPxReal(
    const TBitmap &bmp, const TModelPoint &point, const TModelPoint &offset)
{
    const TModelPoint mpp = getModelPerPixel();
    // The x offset is added and the y offset subtracted, so a downward pixel offset lowers the
    // model y.
    drawBitmap(bmp, point.x + offset.x * mpp.x, point.y - offset.y * mpp.y);
}

void TImageAdapter::copyWindowFrom(const TBitmap &bmp, int cx, int cy)
{
    // Halves are rounded down: an 801 × 600 view takes an 800 × 600 source centred on (cx, cy).
    const int hw = fTransformer.width() / 2, hh = fTransformer.height() / 2;
    const QRect source(cx - hw, cy - hh, 2 * hw, 2 * hh);
    TCanvas &c = getCanvas();
    const TCopyMode saved = c.copyMode();
    c.setCopyMode(TCopyMode::cmSrcAnd);
    c.copyRect(fTransformer.getViewRect(), bmp, source);
    c.setCopyMode(saved);
}

void TImageAdapter::copyFromBitmap(const TBitmap &bmp)
{
    TCanvas &c = getCanvas();
    const TCopyMode saved = c.copyMode();
    c.setCopyMode(TCopyMode::cmSrcAnd);
    c.copyRect(fTransformer.getViewRect(), bmp, QRect(0, 0, bmp.width(), bmp.height()));
    c.setCopyMode(saved);
}

TModelPoint TImageAdapter::pixelToModel(int px, int py) const
{
    return { fTransformer.pixelToModelX(px), fTransformer.pixelToModelY(py) };
}

void TImageAdapter::setPixelRatio(double ratio)
{
    // Below 1, NaN and infinity fall back to 1, and the canvas gets the same value.
    fPixelRatio = ratio >= 1 && std::isfinite(ratio) ? ratio : 1;
    getCanvas().setPixelRatio(fPixelRatio);
}

namespace {

// The device pixel under the centre of a logical pixel.
double pointerToDevice(int v, double ratio)
{
    // Example: at ratio 2, logical pixel 10 covers device pixels 20 and 21, and its centre maps to
    // (10.5) × 2 − 0.5 = 20.5.
    return ratio == 1 ? v : (v + 0.5) * ratio - 0.5;
}

} // namespace

TModelPoint TImageAdapter::pointerToModel(int x, int y) const
{
    return { fTransformer.pixelToModelX(pointerToDevice(x, fPixelRatio)),
        fTransformer.pixelToModelY(pointerToDevice(y, fPixelRatio)) };
}

bool TImageAdapter::isPointerInView(int x, int y) const
{
    if (fPixelRatio == 1)
        return isInView(x, y);
    // The device position is rounded half up to pick a single device pixel for the view test.
    const int px = int(std::floor(pointerToDevice(x, fPixelRatio) + 0.5));
    const int py = int(std::floor(pointerToDevice(y, fPixelRatio) + 0.5));
    return isInView(px, py);
}

void TImageAdapter::dotPx(int x, int y)
{
    TCanvas &c = getCanvas();
    const int w = c.penWidth();
    // The radius is the pen's width in logical pixels.
    const int r = fPixelRatio == 1 ? w : c.devicePixels(w);
    // A 2-pixel pen and a solid brush draw the dot, and the caller's pen width is put back so
    // later primitives keep theirs.
    c.setPenWidth(2);
    c.setBrushStyle(TBrushStyle::bsSolid);
    c.ellipse(x - r, y - r, x + r, y + r);
    c.setPenWidth(w);
}

void TImageAdapter::linePx(int x1, int y1, int x2, int y2)
{
    // A line or rectangle whose corners round to the same pixel draws nothing.
    if (x1 == x2 && y1 == y2)
        return;
    TCanvas &c = getCanvas();
    c.setBrushStyle(TBrushStyle::bsClear);
    c.moveTo(x1, y1);
    c.lineTo(x2, y2);
}

void TImageAdapter::rectanglePx(int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2)
        return;
    TCanvas &c = getCanvas();
    // A clear brush leaves the inside unfilled, so a rectangle is only an outline.
    c.setBrushStyle(TBrushStyle::bsClear);
    c.rectangle(x1, y1, x2, y2);
}

void TImageAdapter::ellipsePx(int x1, int y1, int x2, int y2)
{
    getCanvas().ellipse(x1, y1, x2, y2);
}

void TImageAdapter::arcPx(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    getCanvas().arc(x1, y1, x2, y2, x3, y3, x4, y4);
}

} // namespace zarno
