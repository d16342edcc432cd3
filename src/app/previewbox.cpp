/*
 * Draws small framed previews and holds helpers that the label and formula dialogs share.
 * TPreviewBox renders through the owner's painter callback into an off-screen bitmap on each
 * refresh and keeps the result as a QImage. paintEvent only copies that image inside the frame. A
 * resize triggers a new refresh, and a left click reaches the owner's click callback while the box
 * is enabled. The free functions typeset TeX centred in a height, pick the editor for a writing,
 * underline an accelerator letter in HTML, and restore or store window places through the ini
 * file.
 */
#include "app/previewbox.h"

#include "dialogs/formplace.h"
#include "labels/labeldialogs.h"
#include "labels/writing.h"
#include "persist/inifile.h"
#include "platform/bitmap.h"
#include "typeset/drawformulafacade.h"
#include "typeset/tex2list.h"
#include "typeset/texsymbol.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <algorithm>

namespace zarno {

namespace {

TColor toTColor(const QColor &c)
{
    // Puts red in the low byte, green in the next and blue above it, so QColor(255, 0, 0) gives
    // 0x0000FF.
    return TColor(c.red()) | TColor(c.green()) << 8 | TColor(c.blue()) << 16;
}

} // namespace

TColor buttonFaceColor()
{
    return toTColor(QPalette().color(QPalette::Button));
}

TPreviewBox::TPreviewBox(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumHeight(20);
    setCursor(Qt::PointingHandCursor);
}

void TPreviewBox::refresh()
{
    const QRect r = contentsRect();
    // Clamped to 1 so the bitmap is never built with zero size, even before the frame is laid out.
    const int w = std::max(1, r.width()), h = std::max(1, r.height());
    TBitmap bmp(w, h);
    TCanvas &canvas = bmp.canvas();
    canvas.setBrushColor(isEnabled() ? kColorWhite : buttonFaceColor());
    canvas.setBrushStyle(TBrushStyle::bsSolid);
    canvas.fillRect(QRect(0, 0, w, h));
    canvas.setPenColor(kColorBlack);
    // The painter gets a canvas already filled with the background and holding a black pen; with
    // no painter the box shows only the fill.
    if (fPainter)
        fPainter(canvas, w, h);
    fPicture = bmp.toImage();
    if (fGreyWhenDisabled && !isEnabled())
        for (int y = 0; y < fPicture.height(); ++y) {
            // Each scanline is read as 32-bit pixels, and ORing in light grey lightens every
            // pixel: the RGB of black becomes 0xC0C0C0, while white stays white.
            auto *line = reinterpret_cast<QRgb *>(fPicture.scanLine(y));
            for (int x = 0; x < fPicture.width(); ++x)
                line[x] |= 0xC0C0C0;
        }
    // Only schedules a repaint; painting copies the stored picture and never calls the painter.
    update();
}

void TPreviewBox::click()
{
    if (isEnabled() && fOnClick)
        fOnClick();
}

void TPreviewBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // Drawn at the contents rectangle's corner so the sunken frame drawn by the base class stays
    // visible.
    painter.drawImage(contentsRect().topLeft(), fPicture);
}

void TPreviewBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        click();
}

void TPreviewBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Runs after the base handler, so contentsRect already has the new size and the picture is
    // redrawn to fit it.
    refresh();
}

void TSetViewStyle::stylePanel(QFrame &panel)
{
    panel.setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    panel.setAutoFillBackground(true);
    QPalette p = panel.palette();
    p.setColor(QPalette::Window, QColor(0xd7, 0xe4, 0xf2)); // inactive caption gradient
    panel.setPalette(p);
    panel.setEnabled(true);
    panel.setVisible(true);
}

void TSetViewStyle::stylePaintBox(TPreviewBox &box)
{
    // Inset by 2 pixels on each side: a 100x50 parent gives a 96x46 box at (2, 2).
    if (QWidget *parent = box.parentWidget())
        box.setGeometry(2, 2, parent->width() - 4, parent->height() - 4);
    box.setEnabled(true);
    box.setVisible(true);
}

bool drawTeXCentred(TCanvas &canvas, int height, const QString &tex, int pt)
{
    // Without the symbol table nothing is drawn and the call reports an error.
    if (!TTeXDrawSymbolList::isBuilt())
        return true;
    TTeX2ListFacade parser;
    const bool error = parser.analyze(tex);
    TDrawFormulaFacade layout;
    // Measured first so the offset can centre it: height 40 and total height 20 give (40 - 20) / 2
    // - 5 = 5.
    const TWhdXy box = layout.measure(canvas, *parser.tokenList(), pt);
    // drawAt puts the top 5 pixels below the given line.
    layout.drawAt(canvas, 3, *parser.tokenList(), pt, (height - box.totalHeight()) / 2 - 5);
    return error;
}

bool editWritingOwn(TWriting &writing)
{
    // Kind 0 goes to the number dialog, which edits the writing itself. Other kinds edit copies of
    // the text and size, which are written back only on OK, so a cancel leaves the writing
    // unchanged.
    if (writing.kind() == 0)
        return TNumberDialogFacade::edit(writing.minValue(), writing.maxValue(), writing);
    QString text = writing.text();
    int pt = writing.pt();
    if (!TWritingDialogFacade::edit(text, pt))
        return false;
    writing.setText(text);
    writing.setPt(pt);
    return true;
}

QString acceleratorCaption(const QString &caption)
{
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    // Only the first ampersand counts. With none, or with one at the very end, the whole caption
    // is escaped and nothing is underlined. "Save (&S)" gives "Save (<u>S</u>)".
    if (at < 0 || at + 1 >= caption.size())
        return caption.toHtmlEscaped();
    return caption.left(at).toHtmlEscaped() + QStringLiteral("<u>") + caption.at(at + 1)
        + QStringLiteral("</u>") + caption.mid(at + 2).toHtmlEscaped();
}

void restoreFormPosition(QWidget &form, const QString &key)
{
    // A dialog never placed keeps the place the platform gives it.
    if (!TXmlIniFile::isOpen() || TXmlIniFile::formPositionAndSize(key).isEmpty())
        return;
    readFormPos(form, key);
}

void storeFormPosition(const QWidget &form, const QString &key, bool withSize)
{
    // withSize chooses between writing the full bounds and writing only the position under key.
    withSize ? writeFormBounds(form, key) : writeFormPos(form, key);
}

} // namespace zarno
