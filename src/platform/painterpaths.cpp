/*
 * Turns the canvas's pen, brush, clip-region and arc descriptions into Qt pens, brush styles,
 * regions and painter paths. Widths and arc angles are converted to fit the canvas's pixel rules.
 */
#include "platform/painterpaths.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace zarno {

namespace {

// Qt's arc angle (degrees, counter-clockwise as seen) of the ellipse point on
// the radial through (x, y): the parameter of the point, not its polar angle.
qreal parametricDegrees(const QRectF &box, int x, int y)
{
    const qreal a = box.width() / 2, b = box.height() / 2;
    // Screen y grows downwards, so v is negated. A point at the centre counts as angle 0. Dividing
    // by the half axes gives the parameter: box (0,0)-(200,100) and point (200,0) give atan2(1,1),
    // 45 degrees, where the polar angle is about 26.6.
    qreal u = x - box.center().x(), v = box.center().y() - y;
    if (u == 0 && v == 0)
        u = 1;
    const qreal t = std::atan2(b > 0 ? v / b : v, a > 0 ? u / a : u);
    return t * 180 / M_PI;
}

} // namespace

QList<qreal> dashPattern(TPenStyle style, bool wide)
{
    switch (style) {
    // Qt measures dash lengths in pen widths, so the wide patterns are short. At width 1 the thin
    // ones are lengths in pixels.
    case TPenStyle::psDash: return wide ? QList<qreal> { 4, 2 } : QList<qreal> { 18, 6 };
    case TPenStyle::psDot: return wide ? QList<qreal> { 1, 2 } : QList<qreal> { 3, 3 };
    case TPenStyle::psDashDot:
        return wide ? QList<qreal> { 4, 2, 1, 2 } : QList<qreal> { 9, 6, 3, 6 };
    case TPenStyle::psDashDotDot:
        return wide ? QList<qreal> { 4, 2, 1, 2, 1, 2 } : QList<qreal> { 9, 3, 3, 3, 3, 3 };
    case TPenStyle::psSolid:
    case TPenStyle::psClear: break;
    }
    return {};
}

QPen painterPen(TColor color, int width, TPenStyle style, double ratio)
{
    if (style == TPenStyle::psClear)
        return QPen(Qt::NoPen);
    width = std::max(1, width);
    // Rounded to whole device pixels: width 1 at ratio 1.5 gives 2.
    const int device = std::max(1, int(width * ratio + 0.5));
    QPen pen(QColor(colorRed(color), colorGreen(color), colorBlue(color)), device);
    if (style == TPenStyle::psSolid) {
        // A thin solid line gets square caps so that it covers both end pixels.
        pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::SquareCap);
        pen.setJoinStyle(width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    } else {
        pen.setDashPattern(dashPattern(style, width > 1));
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

Qt::BrushStyle qtBrushStyle(TBrushStyle style)
{
    switch (style) {
    case TBrushStyle::bsSolid: return Qt::SolidPattern;
    case TBrushStyle::bsClear: return Qt::NoBrush;
    case TBrushStyle::bsHorizontal: return Qt::HorPattern;
    case TBrushStyle::bsVertical: return Qt::VerPattern;
    case TBrushStyle::bsFDiagonal: return Qt::FDiagPattern;
    case TBrushStyle::bsBDiagonal: return Qt::BDiagPattern;
    case TBrushStyle::bsCross: return Qt::CrossPattern;
    case TBrushStyle::bsDiagCross: return Qt::DiagCrossPattern;
    }
    return Qt::NoBrush;
}

QRegion regionOf(const QVector<QRect> &rects)
{
    QRegion r;
    r.setRects(rects.constData(), int(rects.size()));
    return r;
}

QPainterPath regionOutline(const QVector<QRect> &rects)
{
    QPainterPath path;
    if (rects.isEmpty())
        return path;
    // The region merges rows with equal runs into one rectangle, which
    // leaves the simplification far fewer edges to join.
    path.addRegion(regionOf(rects));
    return path.simplified();
}

QRectF boxOf(int x1, int y1, int x2, int y2)
{
    // The box is normalised, and its width is x2 - x1, so the outline runs through the centres of
    // pixels x1 and x2.
    return QRectF(
        QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)));
}

QPainterPath arcPath(const QRectF &box, int x3, int y3, int x4, int y4)
{
    const qreal start = parametricDegrees(box, x3, y3);
    qreal sweep = parametricDegrees(box, x4, y4) - start;
    // Equal angles give a sweep of 0, which becomes 360, so the sweep is always in (0, 360].
    while (sweep <= 0)
        sweep += 360;
    const qreal cx = box.center().x(), cy = box.center().y();
    const qreal su = x3 - cx, sv = cy - y3, eu = x4 - cx, ev = cy - y4;
    // An exact test on the integer offsets: a zero cross product and positive dot mean one radial.
    // With centre (100,50), the points (150,50) and (200,50) give a whole ellipse.
    if (su * ev - sv * eu == 0 && su * eu + sv * ev > 0)
        sweep = 360;
    QPainterPath path;
    // Without arcMoveTo, arcTo would first draw a line from the path's start at (0,0).
    path.arcMoveTo(box, start);
    path.arcTo(box, start, sweep);
    return path;
}

} // namespace zarno
