#include "platform/widgets/bitmapview.h"

#include "platform/bitmap.h"

#include <QImage>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace zarno {

TBitmapView::TBitmapView(QWidget *parent)
    : QWidget(parent)
{
    // The bitmap covers the whole widget: no background to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBitmapView::showBitmap(const TBitmap *bitmap)
{
    fBitmap = bitmap;
    update();
}

double TBitmapView::pixelRatio() const
{
    // Below 1 the bitmap stays at the logical size and the screen shrinks it.
    return std::max(1.0, devicePixelRatioF());
}

void TBitmapView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!fBitmap || fBitmap->isEmpty())
        return;
    const double ratio = pixelRatio();
    const QImage &pixels = fBitmap->image();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (ratio == 1) {
        p.drawImage(0, 0, pixels);
    } else {
        // The same pixels marked with the screen's ratio, so that they land
        // one to one on the device pixels; wrapped, not copied.
        QImage view(const_cast<uchar *>(pixels.constBits()), pixels.width(), pixels.height(),
            pixels.bytesPerLine(), pixels.format());
        view.setDevicePixelRatio(ratio);
        p.drawImage(0, 0, view);
    }
    // Moved to a screen of another density: the owner fits the bitmap anew
    // (after this paint, which must not change the bitmap it shows).
    const QSize wanted(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    if (pixels.size() != wanted && fOnResize && !fRefitQueued) {
        fRefitQueued = true;
        QTimer::singleShot(0, this, [this] {
            fRefitQueued = false;
            if (fOnResize)
                fOnResize();
        });
    }
}

void TBitmapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (fOnResize)
        fOnResize();
}

} // namespace zarno
