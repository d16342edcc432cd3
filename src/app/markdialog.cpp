/*
 * Holds two modal settings dialogs, one for a mark's count, size and side and one for how an angle
 * measure is written, with facades that run them. Each facade creates its dialog once, parented to
 * the owner. For each edit it loads the current values, runs exec and copies the values back only
 * when the dialog is accepted, returning whether it did. Each dialog stores its position on hide
 * and restores it on show under its own fixed key.
 */
#include "app/markdialog.h"

#include "app/previewbox.h"
#include "labels/writinginfo.h"
#include "marks/shapemark.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zarno {

namespace {

// The count caption names what is being counted for each kind, and falls back to a general
// caption.
QString countCaption(TFiguretype kind)
{
    switch (kind) {
    case TFiguretype::FIG_angleMark: return QStringLiteral("弧の数(&N):");
    case TFiguretype::FIG_equalLengthMark: return QStringLiteral("線の数(&N):");
    default: return QStringLiteral("印の数(&N):");
    }
}

// The size caption names the dimension the size sets: a radius, a square's side, a line's length
// or a width.
QString sizeCaption(TFiguretype kind)
{
    switch (kind) {
    case TFiguretype::FIG_angleMark: return QStringLiteral("半径 [mm](&S):");
    case TFiguretype::FIG_rightAngleMark: return QStringLiteral("一辺 [mm](&S):");
    case TFiguretype::FIG_equalLengthMark: return QStringLiteral("線の長さ [mm](&S):");
    default: return QStringLiteral("印の幅 [mm](&S):");
    }
}

} // namespace

TfrmMark::TfrmMark(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("記号の設定"));
    setObjectName(QStringLiteral("frmMark"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    fCount = new QSpinBox(this);
    // QSpinBox clamps out-of-range values, so a loaded count below 1 shows as 1.
    fCount->setRange(1, TMarkGeometry::kMaxCount);
    fCountLabel = new QLabel(this);
    fCountLabel->setBuddy(fCount);
    form->addRow(fCountLabel, fCount);
    fSize = new QDoubleSpinBox(this);
    // The size can be entered to one decimal in 0.5 mm steps, and is clamped to the mark limits.
    fSize->setRange(TMarkGeometry::kMinSizeMm, TMarkGeometry::kMaxSizeMm);
    fSize->setDecimals(1);
    fSize->setSingleStep(0.5);
    fSizeLabel = new QLabel(this);
    fSizeLabel->setBuddy(fSize);
    form->addRow(fSizeLabel, fSize);
    layout->addLayout(form);
    fOtherSide = new QCheckBox(QStringLiteral("180°を超える側の角に印をつける(&O)"), this);
    layout->addWidget(fOtherSide);
    auto *buttons = new QDialogButtonBox(this);
    // The accept and reject roles make exec return Accepted or Rejected, which the facades test.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TfrmMark::load(TFiguretype kind, const TMarkSettings &settings)
{
    // A right-angle mark is one square; only an angle mark has two sides.
    const bool counted = kind != TFiguretype::FIG_rightAngleMark;
    fCountLabel->setText(countCaption(kind));
    fCountLabel->setVisible(counted);
    // A hidden count is still loaded, so a right-angle mark's count comes back unchanged from
    // settings().
    fCount->setVisible(counted);
    fCount->setValue(settings.count);
    fSizeLabel->setText(sizeCaption(kind));
    fSize->setValue(settings.sizeMm);
    fSided = kind == TFiguretype::FIG_angleMark;
    fOtherSide->setVisible(fSided);
    fOtherSide->setChecked(settings.otherSide);
    // adjustSize lets the dialog shrink after rows are hidden or grow after they are shown again.
    adjustSize();
}

TMarkSettings TfrmMark::settings() const
{
    TMarkSettings s;
    s.count = fCount->value();
    s.sizeMm = fSize->value();
    // Read once the dialog is closed, when no box is visible any more.
    s.otherSide = fSided && fOtherSide->isChecked();
    return s;
}

void TfrmMark::showEvent(QShowEvent *event)
{
    // The key "markProperty" is shared by every kind of mark, so all kinds reopen at the same
    // place.
    restoreFormPosition(*this, QStringLiteral("markProperty"));
    QDialog::showEvent(event);
}

void TfrmMark::hideEvent(QHideEvent *event)
{
    storeFormPosition(*this, QStringLiteral("markProperty"));
    QDialog::hideEvent(event);
}

TfrmAngleMeasure::TfrmAngleMeasure(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("角の大きさの表示設定"));
    setObjectName(QStringLiteral("frmAngleMeasure"));
    auto *layout = new QVBoxLayout(this);
    auto *unit = new QGroupBox(QStringLiteral(" 表し方 "), this);
    auto *unitLayout = new QVBoxLayout(unit);
    fDegree = new QRadioButton(QStringLiteral("度 (60°)(&D)"), unit);
    fRadian = new QRadioButton(QStringLiteral("弧度法 (1.05)(&R)"), unit);
    fPi = new QRadioButton(QStringLiteral("πの倍数 (0.33π)(&P)"), unit);
    unitLayout->addWidget(fDegree);
    unitLayout->addWidget(fRadian);
    unitLayout->addWidget(fPi);
    layout->addWidget(unit);
    auto *form = new QFormLayout;
    fDigits = new QSpinBox(this);
    fDigits->setRange(0, TAngleMeasure::kMaxDigits);
    auto *digitsLabel = new QLabel(QStringLiteral("小数点以下の桁数(&N):"), this);
    digitsLabel->setBuddy(fDigits);
    form->addRow(digitsLabel, fDigits);
    fPt = new QSpinBox(this);
    fPt->setRange(TWritingInfo::kMinPt, TWritingInfo::kMaxPt);
    auto *ptLabel = new QLabel(QStringLiteral("文字の大きさ [pt](&S):"), this);
    ptLabel->setBuddy(fPt);
    form->addRow(ptLabel, fPt);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TfrmAngleMeasure::load(const TAngleMeasure &measure, int pt)
{
    fPt->setValue(pt);
    // Any scale type other than the two named here selects degrees, and measure() then returns
    // zstDegree for it.
    switch (measure.scaletype) {
    case TZahyouScaletype::zstDouble: fRadian->setChecked(true); break;
    case TZahyouScaletype::zstDoublePi: fPi->setChecked(true); break;
    default: fDegree->setChecked(true); break;
    }
    fDigits->setValue(measure.digits);
}

TAngleMeasure TfrmAngleMeasure::measure() const
{
    TAngleMeasure m;
    // Exactly one radio in the group is checked after load, so the ending zstDegree branch means
    // degrees.
    m.scaletype = fRadian->isChecked() ? TZahyouScaletype::zstDouble
        : fPi->isChecked()             ? TZahyouScaletype::zstDoublePi
                                       : TZahyouScaletype::zstDegree;
    m.digits = fDigits->value();
    return m;
}

int TfrmAngleMeasure::pt() const
{
    return fPt->value();
}

void TfrmAngleMeasure::showEvent(QShowEvent *event)
{
    restoreFormPosition(*this, QStringLiteral("angleMeasureProperty"));
    QDialog::showEvent(event);
}

void TfrmAngleMeasure::hideEvent(QHideEvent *event)
{
    storeFormPosition(*this, QStringLiteral("angleMeasureProperty"));
    QDialog::hideEvent(event);
}

// The dialog is a child of owner, so Qt deletes it with the owner; the facade never deletes it.
TAngleMeasureFacade::TAngleMeasureFacade(QWidget *owner)
    : fForm(new TfrmAngleMeasure(owner))
{ }

bool TAngleMeasureFacade::editMeasure(TAngleMeasure &measure, int &pt)
{
    fForm->load(measure, pt);
    // On cancel, measure and pt are left exactly as the caller passed them.
    if (fForm->exec() != QDialog::Accepted)
        return false;
    measure = fForm->measure();
    pt = fForm->pt();
    return true;
}

TMarkFacade::TMarkFacade(QWidget *owner)
    : fForm(new TfrmMark(owner))
{ }

bool TMarkFacade::editMark(TFiguretype kind, TMarkSettings &settings)
{
    fForm->load(kind, settings);
    if (fForm->exec() != QDialog::Accepted)
        return false;
    // settings() is read after exec returns, while the dialog is hidden, which is why it relies on
    // fSided rather than visibility.
    settings = fForm->settings();
    return true;
}

} // namespace zarno
