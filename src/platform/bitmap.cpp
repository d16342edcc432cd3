/*
 * Pairs a QImage of RGB32 pixels with a raster canvas that paints into it. The canvas's painting
 * must be ended before anything else resizes, refills, copies into or paints on the image. The
 * canvas must also go before the image, since it holds a pointer to it.
 */
#include "platform/bitmap.h"

#include "core/exceptions.h"
#include "platform/rastercanvas.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstring>

namespace zarno {

TBitmap::TBitmap()
    : fImage(std::make_unique<QImage>())
{
    fCanvas = std::make_unique<TRasterCanvas>(fImage.get());
}

TBitmap::TBitmap(int width, int height)
    : TBitmap()
{
    setSize(width, height);
}

TBitmap::~TBitmap()
{
    fCanvas.reset(); // ends its painter before the image goes
}

int TBitmap::width() const
{
    return fImage->width();
}

int TBitmap::height() const
{
    return fImage->height();
}

void TBitmap::setSize(int width, int height)
{
    // The same size on a non-null image keeps the pixels; any other size, or a zero one, replaces
    // the image.
    if (width == this->width() && height == this->height() && !fImage->isNull())
        return;
    fCanvas->endPainting();
    if (width > 0 && height > 0) {
        *fImage = QImage(width, height, QImage::Format_RGB32);
        fImage->fill(Qt::white);
    } else {
        *fImage = QImage();
    }
}

TCanvas &TBitmap::canvas()
{
    return *fCanvas;
}

TColor TBitmap::pixel(int x, int y) const
{
    if (!fImage->valid(x, y))
        throw ESouteigai(QStringLiteral("TBitmap"), { fmtArg(x), fmtArg(y) },
            QStringLiteral("(%d, %d)はビットマップの外です。"), QStringLiteral("pixel"));
    return fromQRgb(fImage->pixel(x, y));
}

bool TBitmap::renderSvg(const QString &fileName)
{
    fCanvas->endPainting();
    fImage->fill(Qt::white);
    QSvgRenderer svg(fileName);
    // The white fill comes first so a failed read still leaves white; on a null image the fill
    // does nothing.
    if (!svg.isValid() || fImage->isNull())
        return false;
    QPainter p(fImage.get());
    svg.render(&p, QRectF(0, 0, fImage->width(), fImage->height()));
    return true;
}

bool TBitmap::saveToFile(const QString &fileName) const
{
    return fImage->save(fileName);
}

void TBitmap::copyPixelsFrom(const TBitmap &other)
{
    if (&other == this)
        return;
    // The source's painting is ended first so its pixels are complete. A null image after resizing
    // means a zero size, with nothing to copy.
    other.fCanvas->endPainting();
    setSize(other.width(), other.height());
    if (fImage->isNull())
        return;
    fCanvas->endPainting();
    const QImage &from = *other.fImage;
    // Row by row: both are RGB32 of one size, but the strides may differ.
    const qsizetype bytes = qsizetype(from.width()) * 4;
    for (int y = 0; y < from.height(); ++y)
        std::memcpy(fImage->scanLine(y), from.constScanLine(y), std::size_t(bytes));
}

QImage TBitmap::toImage() const
{
    return fImage->copy();
}

const QImage &TBitmap::image() const
{
    return *fImage;
}

QImage &TBitmap::writableImage()
{
    return *fImage;
}

} // namespace zarno
