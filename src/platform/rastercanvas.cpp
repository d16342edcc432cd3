/*
 * Draws onto a QImage for the canvas interface, choosing per call between the integer rasterizer,
 * which writes straight into the 32-bit scanlines, and a QPainter opened on first use. Aliased
 * solid pens whose coordinates lie in the rasterizer's range take the direct path through
 * pixelTarget, which hands over the bits, stride, clip bounds and clip rectangles. Everything else
 * goes through painter(), which reuses one QPainter and changes its transform or hint only when
 * the requested geometry or pixel ratio differs. Pen, brush, clip and font are state set
 * beforehand and read by every drawing call.
 */
#include "platform/rastercanvas.h"

#include "platform/bitmap.h"
#include "platform/glyphoutline.h"
#include "platform/painterpaths.h"
#include "platform/rasterizer.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace zarno {

namespace {

// Whether our rasterizer's integer arithmetic covers these coordinates.
bool inRasterRange(std::initializer_list<int> coords)
{
    // Each coordinate is checked on its own against ±kMaxCoordinate; one out of range sends the
    // whole shape to QPainter.
    for (int c : coords)
        if (c < -raster::kMaxCoordinate || c > raster::kMaxCoordinate)
            return false;
    return true;
}

} // namespace

TRasterCanvas::TRasterCanvas(QImage *image)
    : fImage(image)
{ }

TRasterCanvas::~TRasterCanvas()
{
    endPainting();
}

void TRasterCanvas::endPainting()
{
    fPainter.reset();
}

void TRasterCanvas::setPenColor(TColor color)
{
    // Changing any part of the ordinary pen also drops the geometric pen, as releaseGeometricPen
    // does.
    fGeometric = false;
    fPen.color = color;
}

void TRasterCanvas::setPenWidth(int width)
{
    fGeometric = false;
    fPen.width = width;
}

void TRasterCanvas::setPenStyle(TPenStyle style)
{
    fGeometric = false;
    fPen.style = style;
}

void TRasterCanvas::setGeometricPen(TPenStyle style, int width, TColor color)
{
    // Kept apart from fPen, so the ordinary pen and its getters keep their values while this one
    // is active.
    fGeometricPen = { color, width, style };
    fGeometric = true;
}

void TRasterCanvas::releaseGeometricPen()
{
    fGeometric = false;
}

void TRasterCanvas::setBrushColor(TColor color)
{
    fBrushColor = color;
}

void TRasterCanvas::setBrushStyle(TBrushStyle style)
{
    fBrushStyle = style;
}

bool TRasterCanvas::fastOutline() const
{
    const Pen &p = activePen();
    // Antialiasing always goes to QPainter, since the rasterizer writes whole pixels in a single
    // colour.
    return !fAntialiasing && p.style == TPenStyle::psSolid && p.width <= 1;
}

int TRasterCanvas::thinThickness() const
{
    return devicePixels(1);
}

bool TRasterCanvas::wideOutline() const
{
    const Pen &p = activePen();
    return !fAntialiasing && p.style == TPenStyle::psSolid && p.width > 1;
}

void TRasterCanvas::plotLine(const raster::TPixelTarget &t, int x0, int y0, int x1, int y1) const
{
    // Widths of 1 or less, 0 included, draw the thin line at thinThickness; wider ones draw a
    // round-ended band of the device width.
    const int width = activePen().width;
    if (width > 1)
        raster::wideLine(t, x0, y0, x1, y1, devicePixels(width));
    else
        raster::thickLine(t, x0, y0, x1, y1, thinThickness());
}

void TRasterCanvas::fillEllipseWithBrush(int x1, int y1, int x2, int y2)
{
    if (!brushVisible())
        return;
    // A solid brush fills the pixel centres strictly inside the box's ellipse with the
    // rasterizer's spans; a null image leaves pixelTarget false and nothing is drawn.
    if (fBrushStyle == TBrushStyle::bsSolid) {
        raster::TPixelTarget t;
        if (pixelTarget(t)) {
            t.color = toQRgb(fBrushColor);
            raster::fillEllipse(t, x1, y1, x2, y2);
        }
        return;
    }
    // Hatches need QPainter's pattern; Shapes geometry lines the box up with QPainter's pixel
    // centres.
    QPainter &p = painter(Geometry::Shapes);
    p.setPen(Qt::NoPen);
    p.setBrush(qtBrush());
    p.drawEllipse(boxOf(x1, y1, x2, y2));
}

bool TRasterCanvas::pixelTarget(raster::TPixelTarget &target)
{
    // Callers draw nothing when this is false.
    if (fImage->isNull())
        return false;
    target.bits = reinterpret_cast<std::uint32_t *>(fImage->bits());
    // The stride counts 32-bit pixels: an image 400 pixels wide with 1600 bytes per line gives
    // 400.
    target.stride = fImage->bytesPerLine() / 4;
    target.bounds = fImage->rect();
    // The bounds shrink to the clip's bounding box. The rectangle list is passed only when there
    // are several, because a single rectangle is its own bounding box.
    if (fClipped) {
        target.bounds &= fClipBounds;
        if (fClipRects.size() > 1)
            target.rects = &fClipRects;
    }
    // Defaults to the active pen's colour; brush fills overwrite it.
    target.color = toQRgb(activePen().color);
    return true;
}

QPainter &TRasterCanvas::painter(Geometry geometry)
{
    // A new QPainter has the identity transform and the pattern hint off, which is what Pixels and
    // ratio 1 record, so the checks below change only what differs.
    if (!fPainter) {
        fPainter = std::make_unique<QPainter>(fImage);
        fPainter->setRenderHint(QPainter::Antialiasing, fAntialiasing);
        if (fClipped)
            fPainter->setClipRegion(regionOf(fClipRects));
        fPainterGeometry = Geometry::Pixels;
        fPainterRatio = 1;
    }
    if (fPainterRatio != pixelRatio()) {
        // Hatches are cosmetic by default: their 8 × 8 pixels stay device
        // pixels whatever the brush's transform, which scales them here.
        fPainter->setRenderHint(QPainter::NonCosmeticBrushPatterns, pixelRatio() != 1);
        fPainterRatio = pixelRatio();
    }
    if (geometry != fPainterGeometry) {
        // Shapes: QPainter's pixel centres lie at +0.5, ours at the integers.
        fPainter->setTransform(
            geometry == Geometry::Shapes ? QTransform::fromTranslate(0.5, 0.5) : QTransform());
        fPainterGeometry = geometry;
    }
    return *fPainter;
}

QPen TRasterCanvas::qtPen() const
{
    const Pen &p = activePen();
    // The width goes in logical pixels; painterPen widens it by the ratio.
    return painterPen(p.color, p.width, p.style, pixelRatio());
}

QBrush TRasterCanvas::qtBrush() const
{
    QBrush brush(QColor(toQRgb(fBrushColor)), qtBrushStyle(fBrushStyle));
    // Hatch lines as far apart in logical pixels as at ratio 1.
    if (pixelRatio() != 1 && fBrushStyle != TBrushStyle::bsSolid)
        brush.setTransform(QTransform::fromScale(pixelRatio(), pixelRatio()));
    return brush;
}

void TRasterCanvas::moveTo(int x, int y)
{
    // Only records the position; lineTo draws from it.
    fPos = QPoint(x, y);
}

void TRasterCanvas::lineTo(int x, int y)
{
    // Draws from the stored position and then moves it, so successive lineTo calls chain into
    // connected segments.
    outlineLine(fPos.x(), fPos.y(), x, y);
    fPos = QPoint(x, y);
}

void TRasterCanvas::outlineLine(int x0, int y0, int x1, int y1)
{
    // A clear pen or a null image draws nothing.
    if (!penVisible() || fImage->isNull())
        return;
    // Solid aliased pens within range go to the rasterizer, thin or wide by width.
    if ((fastOutline() || wideOutline()) && inRasterRange({ x0, y0, x1, y1 })) {
        raster::TPixelTarget t;
        if (pixelTarget(t))
            plotLine(t, x0, y0, x1, y1);
        return;
    }
    QPainter &p = painter(Geometry::Shapes);
    p.setPen(qtPen());
    p.setBrush(Qt::NoBrush);
    p.drawLine(x0, y0, x1, y1);
}

void TRasterCanvas::polyline(const QPoint *points, int count)
{
    // Fewer than two points draws nothing.
    if (count < 2 || !penVisible() || fImage->isNull())
        return;
    bool inRange = true;
    // The scan stops at the first point out of range.
    for (int i = 0; i < count && inRange; ++i)
        inRange = inRasterRange({ points[i].x(), points[i].y() });
    if ((fastOutline() || wideOutline()) && inRange) {
        // A solid pen's round joins are its round ends overlapping, so the
        // lines can go one by one.
        raster::TPixelTarget t;
        if (pixelTarget(t))
            for (int i = 1; i < count; ++i)
                plotLine(t, points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y());
        return;
    }
    // One path, so that a dash pattern runs on across the corners.
    QPainter &p = painter(Geometry::Shapes);
    p.setPen(qtPen());
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(points, count);
}

void TRasterCanvas::polygon(const QPoint *points, int count)
{
    // The pen is not checked here: a clear pen is neither fast nor wide, so it takes the QPainter
    // branch, which still fills with the brush.
    if (count < 2 || fImage->isNull())
        return;
    bool inRange = true;
    for (int i = 0; i < count && inRange; ++i)
        inRange = inRasterRange({ points[i].x(), points[i].y() });
    if (!(fastOutline() || wideOutline()) || !inRange) {
        // Styled pens, antialiasing or coordinates out of range: QPainter draws outline and fill
        // in one call.
        QPainter &p = painter(Geometry::Shapes);
        p.setPen(qtPen());
        p.setBrush(brushVisible() ? qtBrush() : QBrush(Qt::NoBrush));
        p.drawPolygon(points, count, Qt::OddEvenFill);
        return;
    }
    // The brush goes first so that the rasterized outline lies on top of the fill's edge.
    if (brushVisible()) {
        QPainter &p = painter(Geometry::Shapes);
        p.setPen(Qt::NoPen);
        p.setBrush(qtBrush());
        p.drawPolygon(points, count, Qt::OddEvenFill);
    }
    raster::TPixelTarget t;
    if (pixelTarget(t))
        for (int i = 0; i < count; ++i) {
            const QPoint &a = points[i];
            // The modulo closes the figure: for three points the edges are 0–1, 1–2 and 2–0.
            const QPoint &b = points[(i + 1) % count];
            plotLine(t, a.x(), a.y(), b.x(), b.y());
        }
}

void TRasterCanvas::ellipse(int x1, int y1, int x2, int y2)
{
    if (fImage->isNull())
        return;
    const bool inRange = inRasterRange({ x1, y1, x2, y2 });
    // With a solid brush, wideEllipse paints ring and inside row by row in one pass. A hatched
    // brush is laid first, and the ring then goes over it with fill off. A clear brush leaves
    // fillEllipseWithBrush doing nothing.
    if (wideOutline() && inRange) {
        // Pen and solid fill in one pass over the rows.
        raster::TPixelTarget t;
        if (!pixelTarget(t))
            return;
        const bool solidFill = fBrushStyle == TBrushStyle::bsSolid;
        if (!solidFill)
            fillEllipseWithBrush(x1, y1, x2, y2);
        raster::wideEllipse(
            t, x1, y1, x2, y2, devicePixels(activePen().width), solidFill, toQRgb(fBrushColor));
        return;
    }
    // A thin solid pen, or no pen at all: the fill first, then the thin outline if the pen shows.
    if ((fastOutline() || !penVisible()) && inRange) {
        fillEllipseWithBrush(x1, y1, x2, y2);
        raster::TPixelTarget t;
        if (penVisible() && pixelTarget(t))
            raster::thickEllipse(t, x1, y1, x2, y2, thinThickness());
        return;
    }
    // Styled pens, antialiasing or coordinates out of range.
    QPainter &p = painter(Geometry::Shapes);
    p.setPen(qtPen());
    p.setBrush(brushVisible() ? qtBrush() : QBrush(Qt::NoBrush));
    p.drawEllipse(boxOf(x1, y1, x2, y2));
}

void TRasterCanvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    // Arcs have no inside, so only the pen matters.
    if (!penVisible() || fImage->isNull())
        return;
    if ((fastOutline() || wideOutline()) && inRasterRange({ x1, y1, x2, y2, x3, y3, x4, y4 })) {
        raster::TPixelTarget t;
        if (!pixelTarget(t))
            return;
        // Thin solid pens walk the thickened outline; wide ones paint the ring rows within the
        // sweep.
        if (fastOutline())
            raster::thickArc(t, x1, y1, x2, y2, thinThickness(), x3, y3, x4, y4);
        else
            raster::wideArc(t, x1, y1, x2, y2, devicePixels(activePen().width), x3, y3, x4, y4);
        return;
    }
    // The sweep runs counter-clockwise from the radial through (x3, y3) to the one through (x4,
    // y4).
    const QPainterPath path = arcPath(boxOf(x1, y1, x2, y2), x3, y3, x4, y4);
    QPainter &p = painter(Geometry::Shapes);
    p.setPen(qtPen());
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void TRasterCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    if (fImage->isNull())
        return;
    // boxOf's edges pass through the corner pixels, so truncating them below gives the corners
    // that the four thin lines join.
    const QRectF box = boxOf(x1, y1, x2, y2);
    // Only the thin pen takes the rasterizer here; wide solid pens go to QPainter like styled
    // ones.
    if (!fastOutline() || !inRasterRange({ x1, y1, x2, y2 })) {
        QPainter &p = painter(Geometry::Shapes);
        p.setPen(qtPen());
        p.setBrush(brushVisible() ? qtBrush() : QBrush(Qt::NoBrush));
        p.drawRect(box);
        return;
    }
    if (brushVisible()) {
        QPainter &p = painter(Geometry::Shapes);
        p.setPen(Qt::NoPen);
        p.setBrush(qtBrush());
        p.drawRect(box);
    }
    raster::TPixelTarget t;
    if (pixelTarget(t)) {
        const int l = int(box.left()), r = int(box.right()), top = int(box.top()),
                  b = int(box.bottom());
        const int k = thinThickness();
        raster::thickLine(t, l, top, r, top, k);
        raster::thickLine(t, r, top, r, b, k);
        raster::thickLine(t, r, b, l, b, k);
        raster::thickLine(t, l, b, l, top, k);
    }
}

void TRasterCanvas::fillRect(const QRect &rect)
{
    if (!brushVisible() || fImage->isNull())
        return;
    // Solid fills with no clip or antialiasing write the scanlines directly, and a rectangle
    // covering the whole image becomes one QImage::fill.
    if (fBrushStyle == TBrushStyle::bsSolid && !fClipped && !fAntialiasing) {
        // Normalising lets a rectangle given with negative size still fill; the intersection keeps
        // every write inside the image.
        const QRect r = rect.normalized() & fImage->rect();
        if (r.isEmpty())
            return;
        const QRgb c = toQRgb(fBrushColor);
        if (r == fImage->rect()) {
            fImage->fill(c);
            return;
        }
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(fImage->scanLine(y));
            // QRect's right edge is inclusive, hence the +1.
            std::fill(line + r.left(), line + r.right() + 1, c);
        }
        return;
    }
    // Otherwise QPainter, in pixel geometry, where the clip region applies.
    painter(Geometry::Pixels).fillRect(rect, qtBrush());
}

void TRasterCanvas::fillRegion(const QVector<QRect> &rects)
{
    if (!brushVisible() || fImage->isNull() || rects.isEmpty())
        return;
    // Which pixels of an 8 × 8 tile the brush paints: QPainter's own hatch,
    // so a region looks like every other hatched shape.
    bool pattern[8][8];
    if (fBrushStyle == TBrushStyle::bsSolid) {
        for (auto &row : pattern)
            std::fill(std::begin(row), std::end(row), true);
    } else {
        // QPainter's hatch is rendered in black onto a white 8 × 8 tile placed at the origin; the
        // pixels that came out black are the pattern's painted cells.
        QImage tile(8, 8, QImage::Format_RGB32);
        tile.fill(Qt::white);
        {
            QPainter p(&tile);
            p.fillRect(QRect(0, 0, 8, 8), QBrush(Qt::black, qtBrushStyle(fBrushStyle)));
        }
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pattern[y][x] = (tile.pixel(x, y) & 0xFFFFFF) == 0;
    }
    const QRgb c = toQRgb(fBrushColor);
    const QRect bounds = fImage->rect();
    // The tile's pixels are logical ones: ratio × ratio device pixels each.
    const double ratio = pixelRatio();
    // Maps a device coordinate to a tile cell: at ratio 1, x = 17 gives 17 & 7 = 1; at ratio 2, 17
    // / 2 = 8 gives 0.
    const auto cell = [ratio](int v) { return ratio == 1 ? v & 7 : int(v / ratio) & 7; };
    // Only inside the clip, as every other drawing: a region painted during
    // a partial repaint stays within the part being repainted.
    QVector<QRect> parts;
    // Unclipped rectangles are cut to the image, clipped ones to each clip rectangle. An empty
    // intersection has its bottom above its top, so its loop runs no row.
    for (const QRect &rect : rects) {
        if (!fClipped) {
            parts.append(rect & bounds);
            continue;
        }
        for (const QRect &clip : fClipRects)
            parts.append(rect & clip & bounds);
    }
    for (const QRect &r : parts) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(fImage->scanLine(y));
            const bool *tileRow = pattern[cell(y)];
            // A solid brush fills the whole span without consulting the tile.
            if (fBrushStyle == TBrushStyle::bsSolid) {
                std::fill(line + r.left(), line + r.right() + 1, c);
                continue;
            }
            for (int x = r.left(); x <= r.right(); ++x)
                if (tileRow[cell(x)])
                    line[x] = c;
        }
    }
}

void TRasterCanvas::copyImage(const QRect &dest, const QImage &source, const QRect &sourceRect)
{
    // A null image, a null source or an empty destination does nothing.
    if (fImage->isNull() || source.isNull() || dest.isEmpty())
        return;
    QPainter &p = painter(Geometry::Pixels);
    // cmSrcAnd ANDs the source into the destination; every other mode replaces the pixels
    // outright.
    p.setCompositionMode(fCopyMode == TCopyMode::cmSrcAnd ? QPainter::RasterOp_SourceAndDestination
                                                          : QPainter::CompositionMode_Source);
    // A copy within one image must read the pixels as they were before.
    if (&source == fImage)
        p.drawImage(dest, source.copy(sourceRect));
    else
        p.drawImage(dest, source, sourceRect);
    // Restored so later QPainter drawings blend normally.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TRasterCanvas::drawBitmap(int x, int y, const TBitmap &bitmap)
{
    if (bitmap.isEmpty())
        return;
    const QRect r(0, 0, bitmap.width(), bitmap.height());
    // The bitmap's whole area, placed with its top-left corner at (x, y).
    copyImage(r.translated(x, y), bitmap.image(), r);
}

void TRasterCanvas::copyRect(const QRect &dest, const TBitmap &source, const QRect &sourceRect)
{
    copyImage(dest, source.image(), sourceRect);
}

void TRasterCanvas::setClipRects(const QVector<QRect> &rects)
{
    // The rasterizer clips to the union's bounding box, narrowed by the list when it holds several
    // rectangles. An empty list still turns clipping on with null bounds, which leaves the direct
    // path an empty target.
    fClipRects = rects;
    fClipBounds = QRect();
    for (const QRect &r : rects)
        fClipBounds |= r;
    fClipped = true;
    // An open painter takes the new clip at once; one opened later gets it in painter().
    if (fPainter)
        fPainter->setClipRegion(regionOf(rects));
}

void TRasterCanvas::clearClip()
{
    fClipped = false;
    fClipRects.clear();
    // A painter whose clipping was switched off ignored the next clip region
    // it was given (the next clipped fill covered the clip's whole bounding
    // box): the next drawing opens a fresh painter instead.
    endPainting();
}

TRasterCanvas::FontEntry::FontEntry(const QFont &f)
    : font(f)
    , metrics(f)
{
    metric.height = metrics.height();
    metric.ascent = metrics.ascent();
    metric.descent = metrics.descent();
    // Height minus pixel size, never negative: a height of 15 at pixel size 12 gives 3.
    metric.internalLeading = std::max(0, metrics.height() - font.pixelSize());
    metric.externalLeading = std::max(0, metrics.leading());
    metric.averageCharWidth = metrics.averageCharWidth();
    metric.maxCharWidth = metrics.maxWidth();
}

void TRasterCanvas::setFont(const QString &family, int pixelSize, TColor color)
{
    fFontColor = color;
    pixelSize = std::max(1, pixelSize);
    // The colour is always updated because it is not part of the cached entry; the same family and
    // size keep the current entry.
    if (fCurrentFont && pixelSize == fFontPixelSize && family == fFontFamily)
        return;
    fFontFamily = family;
    fFontPixelSize = pixelSize;
    // The font itself is built only at the next currentFont call.
    fCurrentFont = nullptr;
}

const TRasterCanvas::FontEntry &TRasterCanvas::currentFont()
{
    if (fCurrentFont)
        return *fCurrentFont;
    const QPair<QString, int> key(fFontFamily, fFontPixelSize);
    auto it = fFonts.constFind(key);
    if (it == fFonts.constEnd()) {
        // At 64 entries the whole cache is dropped. This happens only while fCurrentFont is null,
        // so no pointer into it is left behind.
        if (fFonts.size() >= 64)
            fFonts.clear();
        QFont font(fFontFamily);
        font.setPixelSize(fFontPixelSize);
        it = fFonts.insert(key, std::make_shared<const FontEntry>(font));
    }
    fCurrentFont = it->get();
    return *fCurrentFont;
}

void TRasterCanvas::textOut(int x, int y, const QString &text)
{
    if (fImage->isNull() || text.isEmpty())
        return;
    const FontEntry &f = currentFont();
    QPainter &p = painter(Geometry::Pixels);
    p.setFont(f.font);
    p.setPen(QColor(toQRgb(fFontColor)));
    p.setBrush(Qt::NoBrush);
    // The y given is the top of the text; adding the ascent gives the baseline drawText expects.
    p.drawText(QPoint(x, y + f.metrics.ascent()), text);
}

QSize TRasterCanvas::textExtent(const QString &text)
{
    const QFontMetrics &fm = currentFont().metrics;
    // The width is the advance, and the height is the font's full line height, not the text's ink.
    return QSize(fm.horizontalAdvance(text), fm.height());
}

TTextMetric TRasterCanvas::textMetric()
{
    return currentFont().metric;
}

const QRawFont &TRasterCanvas::rawFont(const QString &family, double pixelSize)
{
    const QPair<QString, double> key(family, pixelSize);
    auto it = fRawFonts.constFind(key);
    if (it != fRawFonts.constEnd())
        return *it;
    // Sizes come from a few levels of a few base sizes; a drawing that cycles
    // through many more (a zoom) starts the cache afresh.
    if (fRawFonts.size() >= 64)
        fRawFonts.clear();
    // Whatever glyphRawFont returns is kept, an invalid font included; drawGlyphText checks
    // isValid before use.
    return *fRawFonts.insert(key, glyphRawFont(family, pixelSize));
}

void TRasterCanvas::drawGlyphText(
    double x, double baseline, const QString &text, const TGlyphFont &font)
{
    // The negated comparisons also reject NaN sizes and scales.
    if (fImage->isNull() || text.isEmpty() || !(font.pixelSize > 0) || !(font.scaleX > 0)
        || !(font.scaleY > 0))
        return;
    QPainter &p = painter(Geometry::Pixels);
    p.setPen(QColor(toQRgb(font.color)));
    p.setBrush(Qt::NoBrush);
    // The origin moves to (x, baseline) and is scaled, so glyph positions below are in unscaled
    // font pixels.
    p.setTransform(QTransform(font.scaleX, 0, 0, font.scaleY, x, baseline));
    // Synthetic bold: the run once more, a hair to the right.
    const qreal boldOffset = std::max(1.0, font.pixelSize / 24) / font.scaleX;
    // Each character gets its glyph from the font's own character map. Glyphs sit one after
    // another at the running sum of their design advances.
    if (font.characterMapOnly) {
        const QRawFont &raw = rawFont(font.family, font.pixelSize);
        if (raw.isValid()) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(text);
            const QList<QPointF> advances
                = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
            QList<QPointF> positions(glyphs.size());
            QPointF pen(0, 0);
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                positions[i] = pen;
                // A missing advance reads as a zero point.
                pen += advances.value(i);
            }
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            run.setUnderline(font.underline);
            p.drawGlyphRun(QPointF(0, 0), run);
            if (font.bold)
                p.drawGlyphRun(QPointF(boldOffset, 0), run);
        }
    } else {
        QFont qfont(font.family);
        // Rounded to a whole pixel size of at least 1: 11.6 becomes 12.
        qfont.setPixelSize(std::max(1, int(std::lround(font.pixelSize))));
        qfont.setUnderline(font.underline);
        qfont.setBold(font.bold);
        p.setFont(qfont);
        p.drawText(QPointF(0, 0), text);
    }
    // Identity again, which matches the Pixels geometry requested above.
    p.setTransform(QTransform());
}

void TRasterCanvas::setAntialiasing(bool on)
{
    fAntialiasing = on;
    // An open painter switches at once; the direct paths read fAntialiasing on every call.
    if (fPainter)
        fPainter->setRenderHint(QPainter::Antialiasing, on);
}

} // namespace zarno
