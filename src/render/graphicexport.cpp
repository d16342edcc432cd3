/*
 * Works out what an image export covers and whether its size is allowed, then draws the field onto
 * a file surface and saves it. exportRectangle takes either the screen's visible model rectangle
 * with its logical-pixel size, or the shown output area with the pixel span the screen gives it.
 * exportSizeRefusal checks that result against the property's output size before
 * drawAndSaveGraphicfile draws anything. The facade's finish runs on every exit from
 * drawAndSaveGraphicfile, including a refusal.
 */
#include "render/graphicexport.h"

#include "core/exceptions.h"
#include "model/field.h"
#include "render/graphicfileadapter.h"
#include "render/graphicfilefacade.h"
#include "render/printarea.h"

#include <cmath>

namespace zarno {

TExportRectangle exportRectangle(const TImageAdapter &screen, const TShapePrintArea *area)
{
    const TUnitTransformer &t = screen.transformer();
    const TModelViewRect v = t.getModelViewRect();
    // Counted in logical pixels, so that an export's size and font scale do
    // not depend on the density of the screen it was made on.
    const double ratio = screen.pixelRatio();
    // Example: a view 2000 device pixels wide at ratio 1.5 counts as lround(1333.3) = 1333 logical
    // pixels.
    const int w = ratio == 1 ? t.width() : int(std::lround(t.width() / ratio));
    const int h = ratio == 1 ? t.height() : int(std::lround(t.height() / ratio));
    TExportRectangle result { v, QSize(w, h), false };
    // With no area, an area without parts or a hidden area, the visible field is exported at the
    // screen's logical size.
    if (!area || !area->hasParts() || !area->isShown())
        return result;
    const TModelViewRect a = area->modelRect();
    const bool inside
        = v.left <= a.left && a.right <= v.right && v.bottom <= a.bottom && a.top <= v.top;
    if (!inside) {
        result.areaOutsideView = true;
        return result;
    }
    // The pixel columns and rows the screen gives the area's edges.
    const double kx = w / (v.right - v.left), ky = h / (v.top - v.bottom);
    const int pw = int(std::nearbyint((a.right - v.left) * kx))
        - int(std::nearbyint((a.left - v.left) * kx));
    const int ph
        = int(std::nearbyint((v.top - a.bottom) * ky)) - int(std::nearbyint((v.top - a.top) * ky));
    result.model = a;
    result.pixels = QSize(pw, ph);
    return result;
}

QString areaOutsideViewMessage()
{
    return QStringLiteral("画像ファイル出力領域がフィールドの可視領域をはみ出しています。\r\n"
                          "フィールドの可視領域を画像出力領域とします。");
}

QString emptyAreaRefusal(const TExportRectangle &rectangle)
{
    const TModelViewRect &m = rectangle.model;
    if (rectangle.pixels.width() >= 1 && rectangle.pixels.height() >= 1 && m.right > m.left
        && m.top > m.bottom)
        return QString();
    return QStringLiteral("画像ファイル出力領域が小さすぎるため, 画像を作れません。\r\n"
                          "出力領域の角をドラッグして広げてください。");
}

QString exportSizeRefusal(const TExportRectangle &rectangle, const TGraphicfileProperty &property)
{
    if (QString empty = emptyAreaRefusal(rectangle); !empty.isEmpty())
        return empty;
    // outputSizeMm turns the rectangle into millimetres by the property's rules, and the pixel
    // count follows from the export resolution.
    const TModelPoint mm = property.outputSizeMm(rectangle.model, rectangle.pixels);
    const double w = std::nearbyint(mm.x * TGraphicfileAdapter::kDpi / 25.4);
    const double h = std::nearbyint(mm.y * TGraphicfileAdapter::kDpi / 25.4);
    // Written as a negated test so NaN is also refused. A default rectangle has no pixels, so this
    // returns the too-small message.
    if (!(w >= 1 && h >= 1))
        return emptyAreaRefusal({});
    // The budget limits the product of width and height, so a long, thin image can pass at a width
    // where a square would be refused.
    if (w * h <= kMaxExportPixels)
        return QString();
    return QStringLiteral("画像が大きすぎるため (%1 × %2 ピクセル), 作れません。\r\n"
                          "画像は %3 万ピクセルまでです。画像の幅を小さくするか, "
                          "出力領域を横長にしてください。")
        .arg(w, 0, 'f', 0)
        .arg(h, 0, 'f', 0)
        .arg(kMaxExportPixels / 1e4, 0, 'f', 0);
}

void drawAndSaveGraphicfile(TField &field, TGraphicfileFacade &facade,
    const TExportRectangle &rectangle, const TGraphicfileProperty &property)
{
    // The guard's destructor calls finish on every way out, so a refusal or a draw that throws
    // still puts the chosen surface back and clears the choice.
    struct Finish
    {
        TGraphicfileFacade &facade;
        ~Finish() { facade.finish(); }
    } finish { facade };
    if (const QString refusal = exportSizeRefusal(rectangle, property); !refusal.isEmpty())
        throw EFileStreamError(refusal);
    TGraphicfileAdapter *surface = facade.surface();
    if (surface)
        surface->setController(&field);
    // setupFile must come before clear and draw, because it gives the surface the rectangle, pixel
    // size and property it draws at.
    facade.setupFile(rectangle.model, rectangle.pixels, property);
    surface->clear();
    // The field is drawn as for a changed document, so every pass is run onto the file surface.
    TDrawStatus status { TCurrentDrawStatus::DocumentChanged, false };
    field.draw(status, *surface);
    facade.saveFile();
}

} // namespace zarno
