/*
 * Keeps the screen back buffer in step with the drawing box it is shown in. attachMainWindow must
 * come before getViewrect, which throws without a box. prepareDraw refits the bitmap when the
 * box's pixel ratio differs from the adapter's, then sets the process-wide TDpi resolution to the
 * screen's. redraw runs prepare, clear, the field's draw, finishDraw and flush in that order. A
 * still copy of the bitmap can be restored only while the bitmap keeps its size, and every refit
 * drops it.
 */
#include "render/displayadapter.h"

#include "core/exceptions.h"
#include "model/field.h"
#include "platform/bitmap.h"
#include "render/dpi.h"

#include <cmath>

namespace zarno {

TDisplayAdapter::TDisplayAdapter()
{
    FViewerType = TViewerType::Screen;
    TCanvas &c = getCanvas();
    c.setPenColor(kColorBlack);
    c.setPenWidth(1);
    c.setPenStyle(TPenStyle::psSolid);
}

TDisplayAdapter::~TDisplayAdapter()
{
    // Takes the bitmap this adapter owns out of the box before it goes away, so the box keeps no
    // pointer to it.
    if (fBox)
        fBox->showBitmap(nullptr);
}

void TDisplayAdapter::attachMainWindow(TDrawingBox *drawingBox)
{
    if (fBox && fBox != drawingBox)
        fBox->showBitmap(nullptr);
    fBox = drawingBox;
}

double TDisplayAdapter::boxRatio() const
{
    const double r = fBox ? fBox->pixelRatio() : 1.0;
    // A ratio below 1, NaN or infinite counts as 1, the same rule TDpi::setScreenPixelRatio and
    // setPixelRatio apply.
    return r >= 1 && std::isfinite(r) ? r : 1.0;
}

void TDisplayAdapter::prepareDraw()
{
    if (fBox && boxRatio() != pixelRatio())
        fitToView();
    TDpi::setScreenPixelRatio(pixelRatio());
    TDpi::useScreenResolution();
}

void TDisplayAdapter::fitToView()
{
    dropStill();
    setPixelRatio(boxRatio());
    TImageAdapter::fitToView();
}

void TDisplayAdapter::keepStill()
{
    if (!fStill)
        fStill = std::make_unique<TBitmap>();
    fStill->copyPixelsFrom(getBitmap());
    fHasStill = true;
}

bool TDisplayAdapter::restoreStill()
{
    // A resize since keepStill makes the still unusable, so it is dropped and the caller must draw
    // afresh.
    if (!fHasStill || fStill->width() != getBitmap().width()
        || fStill->height() != getBitmap().height()) {
        fHasStill = false;
        return false;
    }
    getBitmap().copyPixelsFrom(*fStill);
    return true;
}

void TDisplayAdapter::flush()
{
    if (fBox)
        fBox->showBitmap(&getBitmap());
}

QRect TDisplayAdapter::getViewrect() const
{
    if (!fBox)
        throw ESouteigai(QStringLiteral("TDisplayAdapter"),
            QStringLiteral("メインウィンドウが設定されていません。"),
            QStringLiteral("getViewrect"));
    const QSize s = fBox->clientSize();
    const double r = boxRatio();
    if (r == 1)
        return QRect(0, 0, s.width(), s.height());
    // Rounding up keeps a fractional device pixel: a 101-pixel-wide box at ratio 1.5 gives
    // ceil(151.5) = 152.
    return QRect(0, 0, int(std::ceil(s.width() * r)), int(std::ceil(s.height() * r)));
}

void TDisplayAdapter::setAntialiasing(bool on)
{
    fAntialiasing = on;
    getCanvas().setAntialiasing(on);
}

void TDisplayAdapter::redraw(TField &field, TDrawStatus &status)
{
    prepareDraw();
    clear();
    field.draw(status, *this);
    finishDraw();
    flush();
}

} // namespace zarno
