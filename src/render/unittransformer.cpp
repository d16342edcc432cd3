/*
 * Converts between model coordinates and the pixels of one view rectangle, reading the scale (mm
 * per model unit) and the centre from the controller on every call, so nothing here is cached.
 * modelLeft/Right/Top/Bottom derive the visible model rectangle from the view size, the centre and
 * the current DPI; mapping() turns that into a linear map used by the modelToPixel methods, and
 * the pixelToModel methods invert it. A controller must be set before any conversion, or ctl()
 * throws.
 */
#include "render/unittransformer.h"

#include "core/exceptions.h"
#include "model/scalecontroller.h"
#include "render/dpi.h"

#include <cmath>

namespace zarno {

namespace {
const QString kClass = QStringLiteral("TUnitTransformer");
}

TScaleController &TUnitTransformer::ctl() const
{
    // Every conversion comes through here, so a missing controller surfaces as ESouteigai instead
    // of a null dereference.
    if (!fController)
        throw ESouteigai(kClass, QStringLiteral("controllerが設定されていません。"),
            QStringLiteral("controller"));
    return *fController;
}

void TUnitTransformer::pushMmPerModel1(const TModelPoint &mm, const TModelPoint &centre)
{
    ctl().pushMmPerModel1(mm, centre);
}

void TUnitTransformer::popMmPerModel1()
{
    ctl().popMmPerModel1();
}

void TUnitTransformer::setViewRect(int left, int top, int right, int bottom)
{
    // The fields are assigned before the check, so after the throw they hold the rejected
    // rectangle.
    fLeft = left;
    fTop = top;
    fRight = right;
    fBottom = bottom;
    if (left == right || top == bottom)
        throw ESouteigai(kClass, { fmtArg("view") },
            QStringLiteral("%sのcanvasの左上と右下の座標が一致しています。"),
            QStringLiteral("setViewRect"));
}

void TUnitTransformer::setViewRect(const QRect &rect)
{
    // left + width rather than QRect::right(), which is left + width − 1: the stored right and
    // bottom are exclusive.
    setViewRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
}

QRect TUnitTransformer::getViewRect() const
{
    return QRect(fLeft, fTop, fRight - fLeft, fBottom - fTop);
}

bool TUnitTransformer::isInView(int px, int py) const
{
    return fLeft <= px && px <= fRight && fTop <= py && py <= fBottom;
}

double TUnitTransformer::pixelsPerModelX() const
{
    // mm per model unit times dots per inch over 25.4 mm per inch; for example 1 mm at 96 dpi
    // gives about 3.78 pixels per model unit.
    return ctl().getMmPerModel1().x * TDpi::current().x / 25.4;
}

double TUnitTransformer::pixelsPerModelY() const
{
    return ctl().getMmPerModel1().y * TDpi::current().y / 25.4;
}

// The (w + 1) and (h + 1) make the edge pixels' centres land exactly on the
// model rectangle's edges.
double TUnitTransformer::modelLeft() const
{
    return ctl().getCenterXy().x - (width() + 1) * 0.5 / pixelsPerModelX();
}

double TUnitTransformer::modelRight() const
{
    return ctl().getCenterXy().x + (width() + 1) * 0.5 / pixelsPerModelX();
}

double TUnitTransformer::modelTop() const
{
    return ctl().getCenterXy().y + (height() + 1) * 0.5 / pixelsPerModelY();
}

double TUnitTransformer::modelBottom() const
{
    return ctl().getCenterXy().y - (height() + 1) * 0.5 / pixelsPerModelY();
}

TModelViewRect TUnitTransformer::getModelViewRect() const
{
    return { modelLeft(), modelTop(), modelRight(), modelBottom() };
}

TUnitTransformer::Mapping TUnitTransformer::mapping() const
{
    const double mLeft = modelLeft(), mRight = modelRight();
    const double mTop = modelTop(), mBottom = modelBottom();
    Mapping m;
    // Width 100 from left 0, 10 pixels per unit, centre 0: the model edges are ±5.05, so sx =
    // 100/10.1 ≈ 9.90 and ox = 50, putting model 0 at pixel 50.
    m.sx = width() / (mRight - mLeft);
    m.ox = fLeft - m.sx * mLeft;
    // mBottom is below mTop, so sy comes out negative: model y grows upward while pixel y grows
    // downward.
    m.sy = height() / (mBottom - mTop);
    m.oy = fTop - m.sy * mTop;
    return m;
}

int TUnitTransformer::toPixel(double v, const char *method)
{
    if (std::isnan(v))
        throw ESouteigai(
            kClass, QStringLiteral("NaNが渡されました。"), QString::fromLatin1(method));
    if (v > 10000)
        v = kClampPixel;
    else if (v < -10000)
        v = -kClampPixel;
    // Half away from zero: 2.5 gives 3 and −2.5 gives −3; 10000.4 first becomes 10001.
    return int(v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5));
}

int TUnitTransformer::modelToPixelX(double x) const
{
    const Mapping m = mapping();
    return toPixel(m.sx * x + m.ox, "modelToPixelX");
}

int TUnitTransformer::modelToPixelY(double y) const
{
    const Mapping m = mapping();
    return toPixel(m.sy * y + m.oy, "modelToPixelY");
}

QPoint TUnitTransformer::modelToPixel(const TModelPoint &p) const
{
    const Mapping m = mapping();
    return QPoint(
        toPixel(m.sx * p.x + m.ox, "modelToPixelX"), toPixel(m.sy * p.y + m.oy, "modelToPixelY"));
}

double TUnitTransformer::pixelToModelX(double px) const
{
    const double mLeft = modelLeft();
    // kx is 1/sx, so this inverts mapping() exactly, and a fractional px lands between pixel
    // centres.
    const double kx = (modelRight() - mLeft) / width();
    return kx * px + (mLeft - kx * fLeft);
}

double TUnitTransformer::pixelToModelY(double py) const
{
    const double mTop = modelTop();
    const double ky = (modelBottom() - mTop) / height();
    return ky * py + (mTop - ky * fTop);
}

TModelPoint TUnitTransformer::modelPerPixel() const
{
    return { 1 / pixelsPerModelX(), 1 / pixelsPerModelY() };
}

TModelPoint TUnitTransformer::mmToModel(const TModelPoint &mm) const
{
    const TModelPoint s = ctl().getMmPerModel1();
    return { mm.x / s.x, mm.y / s.y };
}

TModelPoint TUnitTransformer::modelToMm(const TModelPoint &model) const
{
    const TModelPoint s = ctl().getMmPerModel1();
    return { model.x * s.x, model.y * s.y };
}

TModelPoint TUnitTransformer::pixelVectorToModel(const QPoint &v) const
{
    // Pixel y grows downward, so the vertical component is negated to point up in the model.
    return { v.x() / pixelsPerModelX(), -v.y() / pixelsPerModelY() };
}

} // namespace zarno
