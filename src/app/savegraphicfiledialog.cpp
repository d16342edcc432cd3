/*
 * Builds the dialog for saving an image. It embeds a non-native Qt file dialog above two groups of
 * radio buttons: one group chooses how the image is scaled, the other how text is sized. Ranges,
 * filters and messages come from TGraphicfileDialogRules, and each size edit turns red and
 * underlined while out of range. When the file dialog reports a chosen file, the dialog validates
 * the active size, copies every setting into its property and accepts.
 * TQtSaveGraphicfileDialog::execute runs it modally and writes the name and property back only on
 * acceptance.
 */
#include "app/savegraphicfiledialog.h"

#include "core/messagedialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarno {

namespace {

QString filterText(const QPair<QString, QString> &filter)
{
    // The display text is what the file dialog shows and reports back, so filterChosen matches on
    // it.
    return filter.first;
}

QLabel *rangeLabel(const TMmRange &range)
{
    // For a range of 10 to 500 the label reads "mm (10〜500mm)".
    return new QLabel(QStringLiteral("mm (") + QString::number(range.min) + QStringLiteral("〜")
        + QString::number(range.max) + QStringLiteral("mm)"));
}

} // namespace

TSaveGraphicfileDialogWidget::TSaveGraphicfileDialogWidget(
    QWidget *parent, const QString &fileName, const TGraphicfileProperty &property, int unitMax)
    : QDialog(parent)
    , fBoxRange(TGraphicfileDialogRules::boxRange())
    , fUnitRange(TGraphicfileDialogRules::unitRange(unitMax))
    , fUnitOffered(TGraphicfileDialogRules::unitRowOffered(unitMax))
    , fProperty(property)
{
    setWindowTitle(QStringLiteral("名前を付けて画像ファイルを保存"));
    auto *layout = new QVBoxLayout(this);

    fFiles = new QFileDialog(this, windowTitle());
    // Qt::Widget embeds the file dialog in the layout as a child instead of a separate window;
    // only the non-native dialog can be embedded this way.
    fFiles->setWindowFlags(Qt::Widget);
    fFiles->setOption(QFileDialog::DontUseNativeDialog);
    fFiles->setAcceptMode(QFileDialog::AcceptSave);
    fFiles->setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const auto &f : TGraphicfileDialogRules::filters())
        filters << filterText(f);
    fFiles->setNameFilters(filters);
    const int filterIndex = TGraphicfileDialogRules::filterIndexFor(fileName);
    // value() gives an empty string for an index out of range, so nothing is selected then. The
    // default suffix drops the extension's first character, so ".png" becomes "png".
    fFiles->selectNameFilter(filters.value(filterIndex));
    // A name typed without an extension gets the chosen type's, so that it
    // is never written as an image without saying which.
    fFiles->setDefaultSuffix(TGraphicfileDialogRules::filters().value(filterIndex).second.mid(1));
    const QFileInfo info(fileName);
    // A bare name has the path "."; only a name with a folder moves the dialog there.
    if (info.path() != QStringLiteral("."))
        fFiles->setDirectory(info.absolutePath());
    fFiles->selectFile(info.fileName());
    layout->addWidget(fFiles);

    auto *panels = new QHBoxLayout;
    auto *size = new QGroupBox(QStringLiteral(" 画像ファイルの大きさの設定 "));
    auto *sizeLayout = new QVBoxLayout(size);
    // Adds one radio button and its edit row. The edit is limited to the range's maximum length
    // and to integers from 0 to 99999, and every change re-marks it against its own range.
    auto row = [&](QRadioButton *radio, QLineEdit *edit, const TMmRange &range, QLabel **label) {
        sizeLayout->addWidget(radio);
        auto *line = new QHBoxLayout;
        edit->setMaxLength(range.maxLength());
        edit->setValidator(new QIntValidator(0, 99999, edit));
        edit->setMaximumWidth(80);
        line->addSpacing(20);
        line->addWidget(edit);
        QLabel *l = rangeLabel(range);
        line->addWidget(l);
        line->addStretch();
        sizeLayout->addLayout(line);
        if (label)
            *label = l;
        connect(edit, &QLineEdit::textChanged, this, [edit, range] { markRange(edit, range); });
    };
    fBoxRadio = new QRadioButton(QStringLiteral(
        "縦横比を固定したまま, 画像の横がこの長さになるように, 拡大・縮小する。(&1)"));
    fBoxEdit = new QLineEdit;
    row(fBoxRadio, fBoxEdit, fBoxRange, nullptr);
    fUnitRadio = new QRadioButton(
        QStringLiteral("縦横比を固定したまま, x軸の1がこの長さになるように, 拡大・縮小する。(&2)"));
    fUnitEdit = new QLineEdit;
    row(fUnitRadio, fUnitEdit, fUnitRange, &fUnitLabel);
    panels->addWidget(size, 2);

    auto *text = new QGroupBox(QStringLiteral(" 文字列の大きさの設定 "));
    auto *textLayout = new QVBoxLayout(text);
    fResizeRadio = new QRadioButton(QStringLiteral("画像に合わせて拡大・縮小する。(&3)"));
    fSameRadio = new QRadioButton(QStringLiteral("設定したサイズのままにする。(&4)"));
    textLayout->addWidget(fResizeRadio);
    textLayout->addWidget(fSameRadio);
    textLayout->addStretch();
    panels->addWidget(text, 1);
    layout->addLayout(panels);

    // Both edits are filled even though only one is active, so switching radio buttons shows a
    // value at once.
    fBoxEdit->setText(
        QString::number(TGraphicfileDialogRules::initialValue(property.boxSizeMm, fBoxRange)));
    fUnitEdit->setText(
        QString::number(TGraphicfileDialogRules::initialValue(property.hAxe1_mm, fUnitRange)));
    // The unit radio button is checked only when that row is offered and the stored scale is
    // gstHAxe1; otherwise the box radio button is checked.
    const bool unit = fUnitOffered && property.scaleType == TGraphicFileScaletype::gstHAxe1;
    (unit ? fUnitRadio : fBoxRadio)->setChecked(true);
    // When the unit row is not offered it is disabled and hidden, so the box radio button is the
    // only scale choice.
    if (!fUnitOffered) {
        fUnitRadio->setEnabled(false);
        fUnitRadio->hide();
        fUnitEdit->hide();
        fUnitLabel->hide();
    }
    (property.fontScaleType == TGraphicFileFontScaletype::fstSameAsDisplay ? fSameRadio
                                                                           : fResizeRadio)
        ->setChecked(true);
    connect(fBoxRadio, &QRadioButton::toggled, this, [this] { updateEdits(); });
    connect(fUnitRadio, &QRadioButton::toggled, this, [this] { updateEdits(); });
    // Run once so the edits' enabled states and marks match the initial choices before any signal
    // fires.
    updateEdits();
    markRange(fBoxEdit, fBoxRange);
    markRange(fUnitEdit, fUnitRange);

    // fileSelected drives acceptance, and a rejected file dialog rejects the whole dialog.
    connect(fFiles, &QFileDialog::fileSelected, this, &TSaveGraphicfileDialogWidget::filesChosen);
    connect(
        fFiles, &QFileDialog::filterSelected, this, &TSaveGraphicfileDialogWidget::filterChosen);
    connect(fFiles, &QFileDialog::rejected, this, &QDialog::reject);
}

bool TSaveGraphicfileDialogWidget::markedOutOfRange(const QLineEdit *edit)
{
    return edit->property("outOfRange").toBool();
}

void TSaveGraphicfileDialogWidget::markRange(QLineEdit *edit, const TMmRange &range)
{
    bool ok = false;
    const int v = edit->text().toInt(&ok);
    // Text that is not an integer counts as out of range, as does a number outside the range.
    const bool out = !ok || !range.contains(v);
    // Kept as a dynamic property so markedOutOfRange can read it back without parsing again.
    edit->setProperty("outOfRange", out);
    QFont f = edit->font();
    f.setUnderline(out);
    edit->setFont(f);
    QPalette p = edit->palette();
    // Out of range turns the text red; back in range restores the application's text colour, not
    // the edit's earlier one.
    p.setColor(
        QPalette::Text, out ? QColor(Qt::red) : QApplication::palette().color(QPalette::Text));
    edit->setPalette(p);
}

void TSaveGraphicfileDialogWidget::updateEdits()
{
    // Only the edit beside the checked radio button accepts typing.
    fBoxEdit->setEnabled(fBoxRadio->isChecked());
    fUnitEdit->setEnabled(fUnitRadio->isChecked());
}

void TSaveGraphicfileDialogWidget::filterChosen(const QString &filter)
{
    const auto list = TGraphicfileDialogRules::filters();
    for (const auto &f : list) {
        // Only the matching filter acts. Its extension becomes the default suffix and replaces the
        // extension of any name already typed in the file dialog's child named fileNameEdit.
        if (filterText(f) != filter)
            continue;
        fFiles->setDefaultSuffix(f.second.mid(1));
        auto *edit = fFiles->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // With no such child, or with an empty name, only the suffix changes.
        const QString name = edit ? edit->text() : QString();
        if (!name.isEmpty())
            fFiles->selectFile(TGraphicfileDialogRules::replaceExtension(name, f.second));
    }
}

bool TSaveGraphicfileDialogWidget::validateAndTake()
{
    const bool unit = fUnitRadio->isChecked();
    // Only the active row is checked; the other row's text is stored as it stands.
    const TMmRange &range = unit ? fUnitRange : fBoxRange;
    bool ok = false;
    const int v = (unit ? fUnitEdit : fBoxEdit)->text().toInt(&ok);
    // A warning names the range and the dialog stays open, with fProperty unchanged.
    if (!ok || !range.contains(v)) {
        showAppMessage(unit ? TGraphicfileDialogRules::unitRangeMessage(range)
                            : TGraphicfileDialogRules::boxRangeMessage(range),
            TMsgDlgType::mtWarning);
        return false;
    }
    // toInt gives 0 for text it cannot parse, so an invalid inactive edit is stored as 0.
    fProperty.boxSizeMm = fBoxEdit->text().toInt();
    fProperty.hAxe1_mm = fUnitEdit->text().toInt();
    fProperty.scaleType = unit ? TGraphicFileScaletype::gstHAxe1 : TGraphicFileScaletype::gstInBox;
    fProperty.fontScaleType = fSameRadio->isChecked() ? TGraphicFileFontScaletype::fstSameAsDisplay
                                                      : TGraphicFileFontScaletype::fstResize;
    return true;
}

void TSaveGraphicfileDialogWidget::filesChosen(const QString &file)
{
    if (!validateAndTake()) {
        // The file dialog closed itself on its Save button; the whole
        // dialog stays open for the correction.
        fFiles->setVisible(true);
        return;
    }
    // Stored before accept so that execute can read it after exec returns.
    fChosen = file;
    accept();
}

bool TQtSaveGraphicfileDialog::execute(
    QString &fileName, TGraphicfileProperty &property, int unitMax)
{
    TSaveGraphicfileDialogWidget dialog(fOwner, fileName, property, unitMax);
    // A cancel, or an accept with an empty file name, leaves the caller's arguments untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.chosenFile().isEmpty())
        return false;
    fileName = dialog.chosenFile();
    property = dialog.property();
    return true;
}

} // namespace zarno
