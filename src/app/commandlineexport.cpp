/*
 * Runs a graphic export from the command line with no window. It parses the arguments and refuses
 * an output that would replace a document, then reads the input document. It takes the print
 * area's graphic-file settings, overridden by any requested width, unit length or text scaling,
 * and fits an off-screen display to the framed area to get the export rectangle. It checks that
 * rectangle against the save dialog's limits, then draws, saves and prints the file's size.
 * Process-wide hooks are installed for the run and reset on every exit. The function returns 2 for
 * bad arguments or sizes, 1 for read errors and 0 on success.
 */
#include "app/commandlineexport.h"

#include "app/appli.h"
#include "app/logic/commandline.h"
#include "app/relationclasses.h"
#include "core/exceptions.h"
#include "model/field.h"
#include "model/guidancename.h"
#include "model/relation.h"
#include "model/shapefactory.h"
#include "persist/xmltext.h"
#include "persist/zarnofile.h"
#include "platform/qtfontcatalog.h"
#include "render/displayadapter.h"
#include "render/dpi.h"
#include "render/graphicexport.h"
#include "render/graphicfileadapter.h"
#include "render/graphicfilefacade.h"
#include "render/printarea.h"
#include "typeset/fontmanage.h"
#include "typeset/typesetting.h"

#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zarno {

namespace {

void print(FILE *to, const QString &text)
{
    // The newline is added before the text is converted to the local 8-bit encoding, so the
    // console receives one complete line per call.
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), to);
}

// A screen without a window, at the document's own scale and centre, large
// enough to show the whole output area: the export needs the area's size
// in screen pixels for its aspect ratio and font scale.
QSize screenSizeFor(const TField &field, const TModelViewRect &area)
{
    // The scale is measured from the document's centre to the farther edge on each axis, because a
    // view centred there must reach both edges.
    const TModelPoint mm = field.getMmPerModel1(), c = field.getCenterXy();
    // Converts mm per model unit into screen pixels per model unit; with 10 mm per unit at 96 dpi,
    // that is 10 × 96 / 25.4 ≈ 37.8 px.
    const double ppmX = mm.x * TDpi::kScreenDpiX / 25.4, ppmY = mm.y * TDpi::kScreenDpiY / 25.4;
    const double halfW = std::max(std::fabs(area.left - c.x), std::fabs(area.right - c.x)) * ppmX;
    const double halfH = std::max(std::fabs(area.top - c.y), std::fabs(area.bottom - c.y)) * ppmY;
    // With a half-width of 151.2 px the side is ceil(302.4) + 8 = 311 px; the result is clamped to
    // between 64 and 20000 px.
    auto side = [](double half) { return int(std::clamp(std::ceil(2 * half) + 8, 64.0, 20000.0)); };
    return QSize(side(halfW), side(halfH));
}

} // namespace

int runCommandLineExport(const QStringList &arguments)
{
    QString error;
    // On failure, parse leaves the reason in error, which is printed together with the usage text.
    const std::optional<TExportRequest> request = TExportRequest::parse(arguments, error);
    if (!request) {
        print(stderr, error);
        print(stderr, TExportRequest::usage());
        return 2;
    }
    // Checked before anything is read: an export must never replace the
    // document it reads, nor any other.
    if (const QString refusal
        = TGraphicfileDialogRules::outputRefusal(request->output, request->input);
        !refusal.isEmpty()) {
        print(stderr, refusal);
        return 2;
    }
    // The screen resolution is set before anything is read or typeset.
    TDpi::useScreenResolution();
    TTeXResolution::install(&dpiTeXResolution());
    // The destructor runs on every return and on every exception, so the TeX resolution and the
    // guidance name creator never stay installed after the export.
    struct Uninstall
    {
        ~Uninstall()
        {
            TTeXResolution::install(nullptr);
            TParents2Children::setGuidanceNameCreator(nullptr);
        }
    } uninstall;
    TGuidanceNameCreator guidance;
    TParents2Children::setGuidanceNameCreator(&guidance);
    int rc = 0;
    try {
        initializeTypesetting(TQtFontCatalog::instance());
        TShapeFactory factory;
        registerEveryRelationClass(factory);

        std::unique_ptr<TZarnofile> document;
        // A separate try block for reading, so a missing or unreadable file reports its own
        // message and any other library error is reported as a damaged file.
        try {
            if (!QFileInfo::exists(request->input))
                throw EFileStreamError(
                    QStringLiteral("ファイルが見つかりません。\r\n") + request->input);
            document = TFileReader(request->input, factory).read();
        } catch (const EFileStreamError &e) {
            print(stderr, e.message());
            return 1;
        } catch (const EZarnoBase &) {
            print(stderr, TXmlText::damagedFileMessage(request->input));
            return 1;
        }
        TField &field = document->field();
        auto *area = dynamic_cast<TShapePrintArea *>(field.printArea());
        // A document without a print area starts from default settings.
        TGraphicfileProperty property = area ? area->property() : TGraphicfileProperty();
        // When both a width and a unit length are given, the unit length wins because it is
        // applied second.
        if (request->widthMm) {
            property.scaleType = TGraphicFileScaletype::gstInBox;
            property.boxSizeMm = *request->widthMm;
        }
        if (request->unitMm) {
            property.scaleType = TGraphicFileScaletype::gstHAxe1;
            property.hAxe1_mm = *request->unitMm;
        }
        // This is an optional bool: when absent, the document's font scaling stays as it is.
        if (request->textResizes)
            property.fontScaleType = *request->textResizes
                ? TGraphicFileFontScaletype::fstResize
                : TGraphicFileFontScaletype::fstSameAsDisplay;

        // The area is what the teacher framed, shown on screen or not.
        if (area && area->hasParts())
            area->setShown(true);
        // Without a framed area with parts, a fixed rectangle from −4 to 4 by 3 to −3 stands in as
        // the framed area.
        const TModelViewRect framed
            = area && area->hasParts() ? area->modelRect() : TModelViewRect { -4, 3, 4, -3 };
        TFixedDrawingBox box(screenSizeFor(field, framed));
        TDisplayAdapter screen;
        screen.attachMainWindow(&box);
        screen.setController(&field);
        // The rectangle is taken only after fitToView, because it depends on the view the display
        // shows.
        screen.fitToView();
        const TExportRectangle rectangle = exportRectangle(screen, area);

        // The same limits as the save dialog.
        const TMmRange box30 = TGraphicfileDialogRules::boxRange();
        // The maximum unit length depends on the export rectangle's model width.
        const int unitMax
            = TGraphicfileDialogRules::unitMaxFor(rectangle.model.right - rectangle.model.left);
        const TMmRange unitRange = TGraphicfileDialogRules::unitRange(unitMax);
        if (property.scaleType == TGraphicFileScaletype::gstInBox
            && !box30.contains(property.boxSizeMm)) {
            print(stderr, TGraphicfileDialogRules::boxRangeMessage(box30));
            return 2;
        }
        if (property.scaleType == TGraphicFileScaletype::gstHAxe1
            && !unitRange.contains(property.hAxe1_mm)) {
            print(stderr, TGraphicfileDialogRules::unitRangeMessage(unitRange));
            return 2;
        }

        if (const QString refusal = exportSizeRefusal(rectangle, property); !refusal.isEmpty()) {
            print(stderr, refusal);
            return 2;
        }
        // The area's frame is hidden only after every check has passed, right before drawing.
        if (area)
            area->hideForExport();
        TGraphicfileFacade facade;
        facade.choose(request->output);
        // The surface is taken after choose picks the format for the output name; its size is read
        // after saving, for the report.
        const TGraphicfileAdapter *surface = facade.surface();
        drawAndSaveGraphicfile(field, facade, rectangle, property);
        print(stdout,
            QStringLiteral("%1: %2 × %3 mm, %4 × %5 px (300 dpi)")
                .arg(request->output)
                .arg(surface->sizeMm().x, 0, 'f', 2)
                .arg(surface->sizeMm().y, 0, 'f', 2)
                .arg(surface->pixelSize().width())
                .arg(surface->pixelSize().height()));
    } catch (const EFileStreamError &e) {
        print(stderr, e.message());
        rc = 1;
    } catch (const EZarnoBase &e) {
        print(stderr, e.message());
        rc = 1;
    }
    return rc;
}

} // namespace zarno
