/*
 * Dialogs for editing a point's coordinate formulas and for setting how a coordinate read-out or a
 * value label is displayed. Each facade owns one dialog and forwards to it. The dialogs keep
 * pointers to the edited objects only while exec runs and clear them afterwards, so the paint,
 * click and shortcut callbacks, which check those pointers, do nothing outside an edit. Formulas
 * are analysed and edited on a scratch facade, so the caller's facade is untouched when a preview
 * draws or an edit is cancelled.
 */
#include "app/coorddialogs.h"

#include "app/previewbox.h"
#include "dialogs/formplace.h"
#include "formula/calcformulafacade.h"
#include "labels/shapevariable2value.h"
#include "labels/writing.h"
#include "labels/zahyouproperty.h"
#include "model/zahyou.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zarno {

namespace {

// The preview and the formula dialog work on a facade of their own with the
// point's variable switch: analysing a text on the point's own facade would
// leave it compiled for that text, also when the dialog is cancelled.
std::unique_ptr<TCalcFormulaFacade> scratchLike(const TCalcFormulaFacade &facade)
{
    // Only the variable switch is copied; nothing else of the original facade carries over.
    auto scratch = TCalcFormulaFacade::createCalcFormulaFacade();
    scratch->setCalcSymbolOnOff(facade.calcSymbolOnOff());
    return scratch;
}

// A formula typeset for a preview; answers whether it has an error (in the
// formula or in its typeset text).
bool drawCalcFormula(
    const TCalcFormulaFacade &facade, const QString &formula, TCanvas &canvas, int height, int pt)
{
    // Both checks run even when the formula fails to analyse, so the preview still shows whatever
    // TeX text the analysis left.
    auto scratch = scratchLike(facade);
    const bool calcError = scratch->analyzeFormula(formula) != 0;
    const bool texError = drawTeXCentred(canvas, height, scratch->getTeXString(), pt);
    return calcError || texError;
}

// OK answers 1, cancel 2, as the facades report them.
QHBoxLayout *okCancelRow(QDialog &dialog, QPushButton *&ok)
{
    // The shared row builder creates the buttons; this wrapper makes OK end exec with 1 and Cancel
    // with 2.
    QPushButton *cancel = nullptr;
    QHBoxLayout *row = zarno::okCancelRow(dialog, ok, cancel);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(1); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(2); });
    return row;
}

} // namespace

// ---------------------------------------------------------------- coordinates

TFrmInputZahyou::TFrmInputZahyou(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("点の座標の入力"));
    auto *layout = new QVBoxLayout(this);
    const char *titles[] = { "x 座標", "y 座標" };
    const char *freeCaptions[] = { "自由移動(&F)", "自由移動(&G)" };
    const char *labels[] = { "(&X)", "(&Y)" };
    // Builds one group per axis, index 0 for x and 1 for y; every per-axis array member is filled
    // with the same index.
    for (int i = 0; i < 2; ++i) {
        auto *box = new QGroupBox(QString::fromUtf8(titles[i]), this);
        auto *grid = new QGridLayout(box);
        fFree[std::size_t(i)] = new QCheckBox(QString::fromUtf8(freeCaptions[i]), box);
        grid->addWidget(fFree[std::size_t(i)], 0, 0, 1, 2);
        auto *label = new QLabel(acceleratorCaption(QString::fromUtf8(labels[i])), box);
        grid->addWidget(label, 1, 0, Qt::AlignVCenter);
        auto *preview = new TPreviewBox(box);
        preview->setMinimumSize(360, 60);
        grid->addWidget(preview, 1, 1);
        grid->setColumnStretch(1, 1);
        fPreview[std::size_t(i)] = preview;
        fGroup[std::size_t(i)] = box;
        layout->addWidget(box, 1);
        // The painter and the click handler capture the axis index, so one method serves both
        // previews.
        preview->setPainter([this, i](TCanvas &canvas, int, int h) { paintPreview(i, canvas, h); });
        preview->setOnClick([this, i] { editFormula(i); });
        // clicked fires only on user action, so the setChecked calls in run do not reach
        // freeClicked.
        connect(fFree[std::size_t(i)], &QCheckBox::clicked, this, [this, i] { freeClicked(i); });
        // The label's accelerator opens the formula, as a click on the box does.
        auto *shortcut
            = new QShortcut(QKeySequence(Qt::ALT | (i == 0 ? Qt::Key_X : Qt::Key_Y)), this);
        connect(shortcut, &QShortcut::activated, this, [this, i] {
            // A checked free box disables that axis's formula, so the accelerator is ignored then;
            // editFormula also checks that the preview is enabled.
            if (!(fFree[std::size_t(i)]->isVisible() && fFree[std::size_t(i)]->isChecked()))
                editFormula(i);
        });
    }
    layout->addLayout(okCancelRow(*this, fOk));
}

TFrmInputZahyou::~TFrmInputZahyou() = default;

// The caller's objects are held only for this exec; the method returns 1 for OK and 2 for anything
// else.
int TFrmInputZahyou::run(TCalcFormulaFacade &facadeX, TCalcFormulaFacade &facadeY, TZahyou &zahyou)
{
    fFacade[0] = &facadeX;
    fFacade[1] = &facadeY;
    fZahyou = &zahyou;
    // Both axes start as erroneous; paintPreview clears an axis's error once its formula draws
    // without one.
    fError = { 1, 1 };
    for (int i = 0; i < 2; ++i) {
        // The free boxes are hidden for a point that cannot be free, and are otherwise set from
        // the point's current flags.
        fFree[std::size_t(i)]->setVisible(zahyou.canBeFree());
        fFree[std::size_t(i)]->setChecked(i == 0 ? zahyou.fXfree() : zahyou.fYfree());
    }
    refresh();
    const int result = exec() == 1 ? 1 : 2;
    // Cleared after exec so late repaints or clicks find no point and return early.
    fZahyou = nullptr;
    fFacade[0] = fFacade[1] = nullptr;
    return result;
}

void TFrmInputZahyou::showEvent(QShowEvent *event)
{
    // The position is stored on hide and restored on show under the same key.
    restoreFormPosition(*this, QStringLiteral("inputZahyou"));
    QDialog::showEvent(event);
}

void TFrmInputZahyou::hideEvent(QHideEvent *event)
{
    storeFormPosition(*this, QStringLiteral("inputZahyou"), true);
    QDialog::hideEvent(event);
}

void TFrmInputZahyou::paintPreview(int axis, TCanvas &canvas, int height)
{
    if (!fZahyou)
        return;
    // A reference into the point; the formula is only read here.
    const QString &text = axis == 0 ? fZahyou->xstr() : fZahyou->ystr();
    // The per-axis error flag is what refresh uses to enable OK.
    fError[std::size_t(axis)]
        = drawCalcFormula(*fFacade[axis], text, canvas, height, fZahyou->formulaFontPt) ? 1 : 0;
}

void TFrmInputZahyou::refresh()
{
    if (!fZahyou)
        return;
    for (int i = 0; i < 2; ++i) {
        const bool free = i == 0 ? fZahyou->fXfree() : fZahyou->fYfree();
        // A free axis has no formula to enter, so its preview is disabled and its error does not
        // block OK.
        fPreview[std::size_t(i)]->setEnabled(!free);
        fPreview[std::size_t(i)]->refresh();
    }
    // OK is enabled only when each axis is either free or has a formula without an error.
    fOk->setEnabled((fZahyou->fXfree() || fError[0] == 0) && (fZahyou->fYfree() || fError[1] == 0));
}

void TFrmInputZahyou::freeClicked(int axis)
{
    if (!fZahyou)
        return;
    // The flag is written into the point at once, not on OK.
    if (axis == 0)
        fZahyou->setFXfree(fFree[0]->isChecked());
    else
        fZahyou->setFYfree(fFree[1]->isChecked());
    refresh();
}

void TFrmInputZahyou::editFormula(int axis)
{
    // The preview's enabled state mirrors the free flag, so a free axis cannot be edited.
    if (!fZahyou || !fPreview[std::size_t(axis)]->isEnabled())
        return;
    QString text = axis == 0 ? fZahyou->xstr() : fZahyou->ystr();
    int pt = fZahyou->formulaFontPt;
    auto scratch = scratchLike(*fFacade[axis]);
    // The text and size are edited on copies; the last argument is whether the current text is
    // exactly "0". A false return leaves the point unchanged.
    if (!TCalcFormulaDialogFacade::edit(
            QStringLiteral("inputZahyou"), *scratch, text, pt, text == QStringLiteral("0")))
        return;
    // Only the text is stored; the edited point size is not used.
    if (axis == 0)
        fZahyou->setXstr(text);
    else
        fZahyou->setYstr(text);
    refresh();
}

// The dialog is created once with the owner as parent and reused for every edit.
TZahyouFacade::TZahyouFacade(QWidget *owner)
    : fForm(std::make_unique<TFrmInputZahyou>(owner))
{ }

TZahyouFacade::~TZahyouFacade() = default;

int TZahyouFacade::editZahyou(
    TCalcFormulaFacade &facadeX, TCalcFormulaFacade &facadeY, TZahyou &zahyou)
{
    return fForm->run(facadeX, facadeY, zahyou);
}

// ------------------------------------------------------ display of a read-out

TFrmInputZahyouProperty::TFrmInputZahyouProperty(QWidget *parent)
    : QDialog(parent)
{
    // One dialog class serves two modes: coordinate display (x and y groups) and value display
    // (one group plus a value formula row).
    auto *layout = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(acceleratorCaption(QStringLiteral("ラベル(&L)")), this));
    fNamePreview = new TPreviewBox(this);
    fNamePreview->setMinimumSize(300, 56);
    nameRow->addWidget(fNamePreview, 1);
    layout->addLayout(nameRow);
    fNamePreview->setPainter([this](TCanvas &canvas, int w, int h) {
        // The label is rendered in black before it is drawn, so the preview reflects the latest
        // edit.
        if (fName) {
            fName->renderBitmap(kColorBlack);
            fName->drawInDialog(canvas, w, h);
        }
    });
    fNamePreview->setOnClick([this] { editName(); });

    auto *valueRow = new QHBoxLayout;
    fValueLabel = new QLabel(acceleratorCaption(QStringLiteral("値(&V)")), this);
    valueRow->addWidget(fValueLabel);
    fValuePreview = new TPreviewBox(this);
    fValuePreview->setMinimumSize(300, 56);
    valueRow->addWidget(fValuePreview, 1);
    layout->addLayout(valueRow);
    fValuePreview->setPainter([this](TCanvas &canvas, int, int h) {
        if (fFacade)
            drawCalcFormula(*fFacade, fValueStr, canvas, h, 11);
    });
    fValuePreview->setOnClick([this] { editValueFormula(); });

    auto *digitsRow = new QHBoxLayout;
    auto *digitsLabel = new QLabel(
        QStringLiteral("小数点以下の桁数(1～%1)(&D)").arg(TZahyouProperty::kMaxDigits), this);
    digitsRow->addWidget(digitsLabel);
    fDigits = new QSpinBox(this);
    digitsLabel->setBuddy(fDigits); // Alt+D
    // The spin box limits the digits to the property's own range, as the label text states.
    fDigits->setRange(TZahyouProperty::kMinDigits, TZahyouProperty::kMaxDigits);
    fDigits->setStyleSheet(QStringLiteral("QSpinBox { background: #dadac0; }"));
    digitsRow->addWidget(fDigits);
    digitsRow->addStretch(1);
    layout->addLayout(digitsRow);

    const char *forms[] = { "実数", "実数×π", "度数法", "非表示" };
    // Each group has its own accelerator letters, so all eight radios can be reached from the
    // keyboard.
    const char letters[2][4] = { { 'R', 'P', 'G', 'I' }, { 'S', 'Q', 'H', 'J' } };
    auto *groups = new QHBoxLayout;
    QFont gothic(QStringLiteral("ＭＳ Ｐゴシック"), 10);
    for (int g = 0; g < 2; ++g) {
        auto *box = new QGroupBox(this);
        box->setFont(gothic);
        auto *column = new QVBoxLayout(box);
        fGroup[std::size_t(g)] = new QButtonGroup(box);
        for (int i = 0; i < 4; ++i) {
            auto *radio = new QRadioButton(QString::fromUtf8(forms[i]) + QStringLiteral("(&")
                    + QChar::fromLatin1(letters[g][i]) + QStringLiteral(")"),
                box);
            // Button ids 0 to 3 are the scale type values: check converts a type to an id and
            // checkedIn converts back.
            fGroup[std::size_t(g)]->addButton(radio, i);
            column->addWidget(radio);
        }
        fGroupBox[std::size_t(g)] = box;
        groups->addWidget(box);
    }
    layout->addLayout(groups, 1);
    layout->addLayout(okCancelRow(*this, fOk));

    auto *altL = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_L), this);
    connect(altL, &QShortcut::activated, this, [this] { editName(); });
    auto *altV = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_V), this);
    connect(altV, &QShortcut::activated, this, [this] {
        // Alt+V works only in value mode, where the value row is shown.
        if (fValueMode)
            editValueFormula();
    });
}

TFrmInputZahyouProperty::~TFrmInputZahyouProperty() = default;

QRadioButton *TFrmInputZahyouProperty::scaleRadio(int group, int index) const
{
    // The cast holds because only radio buttons are added to the groups.
    return static_cast<QRadioButton *>(fGroup[std::size_t(group)]->button(index));
}

int TFrmInputZahyouProperty::checkedIn(int group) const
{
    const int id = fGroup[std::size_t(group)]->checkedId();
    // With no radio checked, the first type (id 0) is answered.
    return id < 0 ? 0 : id;
}

void TFrmInputZahyouProperty::check(int group, TZahyouScaletype type)
{
    scaleRadio(group, int(type))->setChecked(true);
}

void TFrmInputZahyouProperty::layoutForMode()
{
    fValueLabel->setVisible(fValueMode);
    fValuePreview->setVisible(fValueMode);
    // Value mode shows the value row and hides the y group; coordinate mode does the reverse.
    fGroupBox[1]->setVisible(!fValueMode);
    fGroupBox[0]->setTitle(fValueMode ? QStringLiteral("数値の種類") : QStringLiteral("x 座標"));
    fGroupBox[1]->setTitle(QStringLiteral("y 座標"));
    setWindowTitle(fValueMode ? QStringLiteral("形の属性を使った式の表示設定")
                              : QStringLiteral("座標の表示設定"));
    adjustSize();
    // Width comes from adjustSize; the height is fixed per mode at 440 or 360 px.
    resize(width(), fValueMode ? 440 : 360);
    fNamePreview->refresh();
    fValuePreview->refresh();
}

bool TFrmInputZahyouProperty::editZahyouProperty(TZahyouProperty &property)
{
    fValueMode = false;
    fName = &property.name();
    fFacade = nullptr;
    // The name is edited in place, so its current state is pushed: cancel pops it back and OK
    // drops the saved copy.
    fName->pushCurrent();
    fDigits->setValue(property.digits);
    check(0, property.xScaletype);
    check(1, property.yScaletype);
    layoutForMode();
    const bool ok = exec() == 1;
    if (ok) {
        property.xScaletype = TZahyouScaletype(checkedIn(0));
        property.yScaletype = TZahyouScaletype(checkedIn(1));
        property.digits = fDigits->value();
        fName->clearPushed();
    } else {
        fName->pop();
    }
    fName = nullptr;
    return ok;
}

// The name is edited in place without a push; the formula text is copied and written back only on
// OK, along with digits and type. Returns 1 for OK, 2 otherwise.
int TFrmInputZahyouProperty::editValue(TCalcFormulaFacade &facade, TValueDisplay &value)
{
    fValueMode = true;
    fName = value.name;
    fFacade = &facade;
    fValueStr = value.valueStr;
    fDigits->setValue(value.digits);
    check(0, value.scaletype);
    layoutForMode();
    const int result = exec() == 1 ? 1 : 2;
    if (result == 1) {
        value.scaletype = TZahyouScaletype(checkedIn(0));
        value.digits = fDigits->value();
        value.valueStr = fValueStr;
    }
    fName = nullptr;
    fFacade = nullptr;
    return result;
}

void TFrmInputZahyouProperty::editName()
{
    // The preview is redrawn only when the writing editor reports a change.
    if (fName && editWritingOwn(*fName))
        fNamePreview->refresh();
}

void TFrmInputZahyouProperty::editValueFormula()
{
    if (!fFacade)
        return;
    QString text = fValueStr;
    // Value formulas are always edited at 11 pt; the size chosen in the formula dialog is
    // discarded.
    int pt = 11;
    auto scratch = scratchLike(*fFacade);
    if (TCalcFormulaDialogFacade::edit(
            QStringLiteral("zahyouProperty"), *scratch, text, pt, text == QStringLiteral("0"))) {
        fValueStr = text;
        fValuePreview->refresh();
    }
}

void TFrmInputZahyouProperty::showEvent(QShowEvent *event)
{
    restoreFormPosition(*this, QStringLiteral("inputZahyouProperty"));
    QDialog::showEvent(event);
}

void TFrmInputZahyouProperty::hideEvent(QHideEvent *event)
{
    // Stored without the extra flag used by the coordinate dialog.
    storeFormPosition(*this, QStringLiteral("inputZahyouProperty"));
    QDialog::hideEvent(event);
}

TZahyouPropertyFacade::TZahyouPropertyFacade(QWidget *owner)
    : fForm(std::make_unique<TFrmInputZahyouProperty>(owner))
{ }

TZahyouPropertyFacade::~TZahyouPropertyFacade() = default;

bool TZahyouPropertyFacade::editZahyouProperty(TZahyouProperty &property)
{
    return fForm->editZahyouProperty(property);
}

int TZahyouPropertyFacade::editValue(TCalcFormulaFacade &facade, TValueDisplay &value)
{
    return fForm->editValue(facade, value);
}

// Value labels use the same dialog class as coordinate properties, in value mode.
TValueLabelFacade::TValueLabelFacade(QWidget *owner)
    : fForm(std::make_unique<TFrmInputZahyouProperty>(owner))
{ }

TValueLabelFacade::~TValueLabelFacade() = default;

bool TValueLabelFacade::editValue(TCalcFormulaFacade &facade, TShapeVariable2value &value)
{
    // The name is edited in place; the caller saved it with the rest.
    TValueDisplay display { &value.name(), value.valueStr, value.scaletype,
        value.ketasuuBelowPoint };
    if (fForm->editValue(facade, display) != 1)
        return false;
    value.valueStr = display.valueStr;
    value.scaletype = display.scaletype;
    value.ketasuuBelowPoint = display.digits;
    return true;
}

} // namespace zarno
