/*
 * Builds a dialog row that edits one label of an axis: a check box turns the label on or off, a
 * preview shows its rendered bitmap, and an optional extra part can sit beside or below it. The
 * position editor is one such extra part: a ring of nine direction buttons and a 0..10 slider set
 * the label's direction and its offset of up to 5 mm, shown against a small axis drawing. The row
 * expects setGeometry before load, and load pushes the label's state. The controls write straight
 * into the label, and finish either drops the pushed state or pops it.
 */
#include "app/checkinputbox.h"

#include "app/previewbox.h"
#include "core/exceptions.h"
#include "labels/writing.h"
#include "platform/bitmap.h"
#include "render/dpi.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace zarno {

namespace {

// Sizes in screen pixels: the preview strip's height, the position editor's height, its square
// preview panel and the slider's width.
constexpr int kPreviewHeight = 50;
constexpr int kPositionHeight = 139;
constexpr int kPositionPreview = 119;
constexpr int kTrackBarWidth = 30;

// Logical pixels of the screen: the preview is a dialog's, not the field's.
int signedMmToPixels(double mm)
{
    // Rounding the magnitude and then restoring the sign keeps offsets of equal size symmetric, so
    // -1.3 mm and 1.3 mm land the same number of pixels either side of the centre.
    const int px = int(std::nearbyint(TDpi::mmToScreenPixelsF(std::fabs(mm))));
    return mm < 0 ? -px : px;
}

int nearest(double x)
{
    return int(std::nearbyint(x));
}

} // namespace

// ------------------------------------------------------------ direction group

TPositionRadioGroup::TPositionRadioGroup(QWidget *parent)
    : QWidget(parent)
{
    // Buttons 0 to 7 go round a circle and button 8 sits in the middle. The button index is the
    // value handed to T_Direction elsewhere.
    for (int i = 0; i < 9; ++i) {
        auto *b = new TDirectionRadioButton(i, this);
        fButtons[std::size_t(i)] = b;
        // Only a click by the user emits clicked, so setItemIndex can check a button without
        // calling onChange.
        QObject::connect(b, &QRadioButton::clicked, this, [this, i] {
            fItemIndex = i;
            if (onChange)
                onChange();
        });
    }
}

void TPositionRadioGroup::layoutButtons()
{
    const int w = width(), h = height();
    // Centres a 15-pixel button. With an 80x80 group, cx = cy = 32 and r = 40 * 8 / 10 = 32.
    const int cx = (w - 15) / 2, cy = (h - 15) / 2;
    const int r = (std::min(w, h) / 2) * 8 / 10;
    for (int i = 0; i < 9; ++i) {
        QPoint at(cx, cy);
        if (i < 8) {
            // Angle 0 points up and the angles grow clockwise, because sin moves right and -cos
            // moves up. For i = 1 the offset is 32 * 0.707 ≈ 23, so the button goes to (55, 9).
            const double a = i * M_PI / 4;
            at = QPoint(cx + nearest(r * std::sin(a)), cy - nearest(r * std::cos(a)));
        }
        fButtons[std::size_t(i)]->setGeometry(at.x(), at.y(), 15, 15);
    }
}

// The index must be 0..8 because it is used unchecked as an array index.
void TPositionRadioGroup::setItemIndex(int index)
{
    fItemIndex = index;
    fButtons[std::size_t(index)]->setChecked(true);
}

// ------------------------------------------------------------ position editor

TCheckInputBoxAddPosition::TCheckInputBoxAddPosition(int axisIndex, QWidget *owner)
    : fAxisIndex(axisIndex)
{
    fOuter = new QFrame(owner);
    fOuter->setFrameStyle(QFrame::NoFrame);
    auto *panel = new QFrame(fOuter);
    TSetViewStyle::stylePanel(*panel);
    panel->setObjectName(QStringLiteral("positionPanel"));
    panel->resize(kPositionPreview, kPositionPreview);
    fPreview = new TPreviewBox(panel);
    fPreview->setFrameStyle(QFrame::NoFrame);
    fPreview->setGreyWhenDisabled(true);
    TSetViewStyle::stylePaintBox(*fPreview);
    fPreview->setCursor(Qt::ArrowCursor);
    fDirections = new TPositionRadioGroup(fOuter);
    fTrackBar = new QSlider(Qt::Vertical, fOuter);
    fTrackBar->setRange(0, 10);
    fTrackBar->setPageStep(1);
    fTrackBar->setTickPosition(QSlider::TicksBothSides);
    // Position 0 at the top: the farthest distance.
    fTrackBar->setInvertedAppearance(true);
    fTrackBar->setInvertedControls(true);

    fPreview->setPainter([this](TCanvas &canvas, int w, int h) {
        canvas.setBrushColor(buttonFaceColor());
        canvas.setBrushStyle(TBrushStyle::bsSolid);
        canvas.fillRect(QRect(0, 0, w, h));
        const int cx = w / 2, cy = h / 2;
        canvas.setPenColor(kColorBlack);
        canvas.setPenWidth(1);
        // Axis 0 draws a horizontal axis with a small upright tick at the centre. Any other index
        // draws a vertical axis with a level tick.
        if (fAxisIndex == 0) {
            canvas.moveTo(0, cy);
            canvas.lineTo(w, cy);
            canvas.moveTo(cx, cy - 3);
            canvas.lineTo(cx, cy + 4);
        } else {
            canvas.moveTo(cx, 0);
            canvas.lineTo(cx, h);
            canvas.moveTo(cx - 3, cy);
            canvas.lineTo(cx + 4, cy);
        }
        if (!fWriting)
            return;
        const TModelPoint mm = offsetFor(fDirections->itemIndex(), fTrackBar->value());
        // Model y grows upward, so it is subtracted from the screen's y.
        const QPoint anchor(cx + signedMmToPixels(mm.x), cy - signedMmToPixels(mm.y));
        canvas.setPenColor(kColorRed);
        canvas.setBrushColor(kColorRed);
        canvas.ellipse(anchor.x() - 3, anchor.y() - 3, anchor.x() + 4, anchor.y() + 4);
        const TBitmap *bmp = fWriting->bitmap();
        if (bmp && !bmp->isEmpty()) {
            const QPoint at = anchor
                + textAnchorOffset(
                    bmp->width(), bmp->height(), T_Direction(fDirections->itemIndex()));
            const TCopyMode saved = canvas.copyMode();
            // The label bitmap is ANDed onto the background so that its dark text shows through.
            // The earlier copy mode is restored afterwards, because the canvas is used again on
            // the next paint.
            canvas.setCopyMode(TCopyMode::cmSrcAnd);
            canvas.drawBitmap(at.x(), at.y(), *bmp);
            canvas.setCopyMode(saved);
        }
    });
}

TCheckInputBoxAddPosition::~TCheckInputBoxAddPosition() = default;

TModelPoint TCheckInputBoxAddPosition::offsetFor(int direction, int position)
{
    // Position 0 gives 5 mm and position 10 gives 0, in steps of 0.5 mm; position 4 gives 3 mm.
    // Diagonal directions use the same distance on both axes.
    const double d = (10 - position) * 5 / 10.0;
    switch (T_Direction(direction)) {
    case T_Direction::dirN: return { 0, d };
    case T_Direction::dirNE: return { d, d };
    case T_Direction::dirE: return { d, 0 };
    case T_Direction::dirSE: return { d, -d };
    case T_Direction::dirS: return { 0, -d };
    case T_Direction::dirSW: return { -d, -d };
    case T_Direction::dirW: return { -d, 0 };
    case T_Direction::dirNW: return { -d, d };
    case T_Direction::dirCt: return { 0, 0 };
    }
    // Reached only when the value is not one of the nine named directions.
    return { 0, 0 };
}

void TCheckInputBoxAddPosition::layout(const QRect &rectangle)
{
    fOuter->setGeometry(rectangle.left(), rectangle.top(), rectangle.width(), kPositionHeight);
    // The slider sits at the right edge and the direction group 85 pixels to its left, with the
    // preview panel a third of the way into the space left over. At a width of 400: group at 285,
    // slider at 370, panel at 55.
    const int groupLeft = fOuter->width() - kTrackBarWidth - 85;
    fDirections->setGeometry(groupLeft, 19, 80, 80);
    fDirections->layoutButtons();
    fTrackBar->setGeometry(groupLeft + 80 + 5, 0, kTrackBarWidth, kPositionPreview);
    QWidget *panel = fPreview->parentWidget();
    panel->move((groupLeft - kPositionPreview) / 3, 0);
    TSetViewStyle::stylePaintBox(*fPreview);
}

void TCheckInputBoxAddPosition::load(TWriting &writing)
{
    // The slider shows the offset's distance, the farthest coordinate in
    // half millimetres up to 5 mm. An offset the editor cannot make (a label
    // at its anchor, a document from elsewhere) shows as the nearest it can,
    // and the label keeps its own until the user moves a control.
    const TModelPoint o = writing.getOffsetMmXy();
    // std::min passes a NaN through, and isfinite then turns it into 0. An infinite offset is
    // already clamped to 5 here. Example: an offset of (1.2, -2.6) gives 2.6 mm, then 10 * 2.6 / 5
    // = 5.2, which rounds to 5, so the slider is set to 5.
    const double distance = std::min(std::max(std::abs(o.x), std::abs(o.y)), 5.0);
    fWriting = nullptr; // no writes back while the controls are set
    fTrackBar->setValue(10 - nearest(10 * (std::isfinite(distance) ? distance : 0) / 5));
    fDirections->setItemIndex(int(writing.getDirection()));
    fWriting = &writing;
    // The signals are connected once, on the first load. Later loads reuse them, and fWriting
    // being null keeps them from writing back while the controls are being set.
    if (!fLoaded) {
        QObject::connect(fTrackBar, &QSlider::valueChanged, fOuter, [this] { changed(); });
        fDirections->onChange = [this] { changed(); };
        fLoaded = true;
    }
    fPreview->refresh();
}

void TCheckInputBoxAddPosition::changed()
{
    if (!fWriting)
        return;
    repaint();
}

void TCheckInputBoxAddPosition::enable(bool flag)
{
    fEnabled = flag;
    fPreview->setEnabled(flag);
    for (int i = 0; i < 9; ++i)
        fDirections->button(i)->setEnabled(flag);
    fTrackBar->setEnabled(flag);
}

// Every move of a control copies both the direction and the slider's distance into the label,
// replacing whatever offset it had.
void TCheckInputBoxAddPosition::repaint()
{
    fPreview->refresh();
    if (!fWriting)
        return;
    // The label follows at once; the row keeps or restores it at the end.
    fWriting->setDirection(T_Direction(fDirections->itemIndex()));
    fWriting->setOffsetMmXy(offsetFor(fDirections->itemIndex(), fTrackBar->value()));
}

// After finish, control changes only reach changed, which ignores them.
void TCheckInputBoxAddPosition::finish()
{
    fWriting = nullptr;
}

// --------------------------------------------------------------- the row

TCheckInputBox::TCheckInputBox(QWidget *owner, const TInputBoxInfo &info, int axisIndex,
    std::unique_ptr<TAbstractCheckInputBoxAdditional> extra)
    : fOwner(owner)
    , fInfo(info)
    , fAxisIndex(axisIndex)
    , fExtra(extra ? std::move(extra) : std::make_unique<TNullCheckBoxAdditional>())
{
    fCheck = new QCheckBox(owner);
    fLabel = new QLabel(owner);
    fPanel = new QFrame(owner);
    fPreview = new TPreviewBox(fPanel);
    fPreview->setFrameStyle(QFrame::NoFrame);
    fPreview->setPainter([this](TCanvas &canvas, int w, int h) {
        if (!fWriting)
            return;
        fWriting->renderBitmap(kColorBlack);
        fWriting->drawInDialog(canvas, w, h);
    });
    fPreview->setOnClick([this] { previewClicked(); });
    QObject::connect(fCheck, &QCheckBox::clicked, fPanel, [this] { checkClicked(); });
}

TCheckInputBox::~TCheckInputBox() = default;

QChar TCheckInputBox::previewLetter() const
{
    // Rows for successive axes get successive letters: with 'X' as the accelerator, axis 1 answers
    // to 'Y'.
    return QChar(fInfo.previewAccelerator.unicode() + fAxisIndex);
}

// Only stores the values; nothing moves until layout runs.
void TCheckInputBox::setGeometry(int checkLeft, int centre, int checkWidth, int rowWidth)
{
    fCheckLeft = checkLeft;
    fCentre = centre;
    fCheckWidth = checkWidth;
    fRowWidth = rowWidth;
}

void TCheckInputBox::layout()
{
    TSetViewStyle::stylePanel(*fPanel);
    const QChar checkKey(fInfo.checkAccelerator.unicode() + fAxisIndex);
    fCheck->setText(fInfo.caption + QStringLiteral("(&") + checkKey + QStringLiteral(")"));
    // The box stays disabled until load gives the row a label.
    fCheck->setEnabled(false);
    // Alignment 0: the caption stands left of the box.
    fCheck->setLayoutDirection(fInfo.alignment == 0 ? Qt::RightToLeft : Qt::LeftToRight);
    fLabel->setText(acceleratorCaption((fInfo.intervalPrefix ? QStringLiteral("間隔") : QString())
        + QStringLiteral("(&") + previewLetter() + QStringLiteral(")")));
    fLabel->adjustSize();
    const int checkHeight = fCheck->sizeHint().height();
    QRect extraRect;
    // In layout1 everything lines up on fCentre, and the extra part gets a full-width band 3
    // pixels below the preview. Otherwise the check box sits over the preview, both centred in the
    // owner's height, and the extra part starts right of the panel.
    if (fInfo.layout1) {
        const int panelTop = fCentre - kPreviewHeight / 2;
        fCheck->setGeometry(fCheckLeft, fCentre - checkHeight / 2, fCheckWidth, checkHeight);
        const int labelLeft = fCheckLeft + fCheckWidth + 20;
        fLabel->move(labelLeft, fCentre - fLabel->height() / 2);
        const int panelLeft = labelLeft + fLabel->width() + 8;
        fPanel->setGeometry(panelLeft, panelTop, fRowWidth - panelLeft, kPreviewHeight);
        extraRect = QRect(fCheckLeft, panelTop + kPreviewHeight + 3, fRowWidth, kPositionHeight);
    } else {
        const int top = (fOwner->height() - (checkHeight + kPreviewHeight) - 5) / 2;
        fCheck->setGeometry(fCheckLeft, top, fCheckWidth, checkHeight);
        const int panelTop = top + checkHeight + 3;
        fLabel->move(fCheckLeft, panelTop + (kPreviewHeight - fLabel->height()) / 2);
        const int panelLeft = fCheckLeft + fLabel->width() + 8;
        fPanel->setGeometry(panelLeft, panelTop, fRowWidth - panelLeft, kPreviewHeight);
        extraRect = QRect(fPanel->geometry().right() + 1, panelTop,
            fRowWidth - fPanel->geometry().right(), kPreviewHeight);
    }
    TSetViewStyle::stylePaintBox(*fPreview);
    fExtra->layout(extraRect);
}

void TCheckInputBox::load(TWriting &writing)
{
    layout();
    fWriting = &writing;
    fCheck->setEnabled(true);
    // When invert is set, a ticked box means the label is hidden.
    fCheck->setChecked(writing.view() != fInfo.invert);
    // The state pushed here is what finish pops when the dialog is not accepted.
    writing.pushCurrent();
    writing.renderBitmap(kColorBlack);
    fExtra->load(writing);
    repaint();
}

void TCheckInputBox::repaint()
{
    // The preview and the extra part are only usable while the label is shown. The extra part's
    // repaint, for the position editor, also writes its controls into the label.
    const bool on = fWriting && fWriting->view();
    fPreview->setEnabled(on);
    fExtra->enable(on);
    fPreview->refresh();
    fCheck->setChecked(on != fInfo.invert);
    fExtra->repaint();
}

void TCheckInputBox::checkClicked()
{
    if (!fWriting)
        return;
    fWriting->setView(fCheck->isChecked() != fInfo.invert);
    repaint();
}

void TCheckInputBox::previewClicked()
{
    if (fWriting && editWritingOwn(*fWriting))
        repaint();
}

bool TCheckInputBox::key(QChar letter)
{
    // Only the typed letter is upper-cased, so a match needs the preview letter itself to be upper
    // case. A hidden label does not take the key.
    if (!fWriting || letter.toUpper() != previewLetter() || !fPreview->isEnabled())
        return false;
    previewClicked();
    return true;
}

void TCheckInputBox::finish(int result)
{
    if (!fWriting)
        return;
    // The extra part lets go first, so that pop is not followed by any more writes from its
    // controls.
    fExtra->finish();
    // A result of 1 keeps the edits by dropping the pushed state; any other result restores it.
    if (result == 1)
        fWriting->clearPushed();
    else
        fWriting->pop();
    fWriting = nullptr;
}

} // namespace zarno
