/*
 * Holds the process-wide resolutions in one function-local static and converts millimetres to
 * pixels with them. current is the resolution of the surface being drawn and screen the logical
 * screen resolution. useScreenResolution sets both from the fixed screen values and the stored
 * pixel ratio, so setScreenPixelRatio must come first. Conversions that return integers go through
 * roundToInt32, which throws when the rounded value falls outside the int range.
 */
#include "render/dpi.h"

#include "core/exceptions.h"
#include "platform/desktop.h"

#include <cmath>
#include <limits>

namespace zarno {

namespace {
struct DpiState
{
    // These are the program-load values, and resetToLoadValues puts them back by assigning a fresh
    // DpiState.
    TModelPoint current { 300, 300 };
    TModelPoint screen { 100, 100 };
    double fontScale = 1.0;
    double screenPixelRatio = 1.0;
};
DpiState &state()
{
    // Built on first use and shared by every TDpi call.
    static DpiState s;
    return s;
}
} // namespace

int roundToInt32(double v, const char *method)
{
    const double r = std::nearbyint(v);
    // The test is negated so that NaN, which fails every comparison, also throws.
    if (!(r >= double(std::numeric_limits<int>::min())
            && r <= double(std::numeric_limits<int>::max())))
        throw ESouteigai(QStringLiteral("TDpi"), { fmtArg(v) },
            QStringLiteral("値(%g)が整数の範囲を超えています。"), QString::fromLatin1(method));
    return int(r);
}

void TDpi::setCurrent(double x, double y)
{
    state().current = { x, y };
}

TModelPoint TDpi::current()
{
    return state().current;
}

void TDpi::setScreen(double x, double y)
{
    state().screen = { x, y };
}

TModelPoint TDpi::screen()
{
    return state().screen;
}

void TDpi::setFontScale(double scale)
{
    state().fontScale = scale;
}

double TDpi::fontScale()
{
    return state().fontScale;
}

void TDpi::setScreenPixelRatio(double ratio)
{
    // Below 1, NaN and infinity fall back to 1, so current can never be set below the screen
    // resolution through this path.
    state().screenPixelRatio = ratio >= 1 && std::isfinite(ratio) ? ratio : 1.0;
}

double TDpi::screenPixelRatio()
{
    return state().screenPixelRatio;
}

void TDpi::useScreenResolution()
{
    const double r = screenPixelRatio();
    // Example: ratio 2 makes current 180.12 × 180.14, while screen stays 90.06 × 90.07.
    setCurrent(kScreenDpiX * r, kScreenDpiY * r);
    setScreen(kScreenDpiX, kScreenDpiY);
}

void TDpi::resetToLoadValues()
{
    state() = DpiState {};
}

int TDpi::mmToPixels(double mm)
{
    const TModelPoint c = current();
    // Example: 10 mm at 300 × 300 dpi and font scale 1 gives 10 × 300 / 25.4 = 118.1, rounded to
    // 118.
    return roundToInt32(mm * fontScale() * (c.x + c.y) / 2 / 25.4, "mmToPixels");
}

double TDpi::mmToScreenPixelsF(double mm)
{
    const TModelPoint s = screen();
    // Unlike mmToPixels, no font scale is applied and the result is not rounded.
    return mm * (s.x + s.y) / 2 / 25.4;
}

double TDpi::screenPixelsToMm(double px)
{
    // Only the x resolution is used, whereas mmToScreenPixelsF averages x and y, so the two invert
    // each other exactly only when x and y are equal.
    return px / screen().x * 25.4;
}

QPoint TDpi::mmPairToScreenPixels(const TModelPoint &mm)
{
    const TModelPoint s = screen();
    return QPoint(roundToInt32(mm.x * s.x / 25.4, "mmPairToScreenPixels"),
        roundToInt32(-mm.y * s.y / 25.4, "mmPairToScreenPixels"));
}

QPoint TDpi::mmPairToPixels(const TModelPoint &mm)
{
    const TModelPoint c = current();
    return QPoint(roundToInt32(mm.x * c.x / 25.4, "mmPairToPixels"),
        roundToInt32(-mm.y * c.y / 25.4, "mmPairToPixels"));
}

QPoint TDpi::mmPairToPixelsUnflipped(const TModelPoint &mm)
{
    const TModelPoint c = current();
    return QPoint(roundToInt32(mm.x * c.x / 25.4, "mmPairToPixelsUnflipped"),
        roundToInt32(mm.y * c.y / 25.4, "mmPairToPixelsUnflipped"));
}

double TDpi::averageDpi()
{
    const TModelPoint c = current();
    return (c.x + c.y) / 2;
}

double TDpi::applyFontScale(double v)
{
    return v * fontScale();
}

QPoint TDpi::applyFontScalePair(const QPoint &p)
{
    // Each axis is scaled and rounded separately.
    return QPoint(roundToInt32(p.x() * fontScale(), "applyFontScalePair"),
        roundToInt32(p.y() * fontScale(), "applyFontScalePair"));
}

int TDpi::screenSizeAt300Dpi(int screenWidthPx, int screenHeightPx)
{
    const TModelPoint s = screen();
    // Rounding up keeps a partial pixel: a width of 1920 at 100 dpi gives 1920 × 3 = 5760.
    const double w = std::ceil(screenWidthPx * 300.0 / s.x);
    const double h = std::ceil(screenHeightPx * 300.0 / s.y);
    // Whichever dimension is larger wins, so the value bounds both sides of the screen.
    return roundToInt32(std::max(w, h), "screenSizeAt300Dpi");
}

int TDpi::screenSizeAt300Dpi()
{
    const QSize size = TDesktop::primaryScreenSize();
    return screenSizeAt300Dpi(size.width(), size.height());
}

} // namespace zarno
