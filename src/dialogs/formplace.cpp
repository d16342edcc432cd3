/*
 * Saves and restores where dialogs sit on screen and gives them a shared font and OK/Cancel row.
 * Each dialog has its own section of the settings file, named by a key. The read functions check
 * the stored place against the available geometry of every screen and the title-bar height before
 * moving the form. The write functions store the place back. Every read and write does nothing
 * when the settings file is not open.
 */
#include "dialogs/formplace.h"

#include "persist/inifile.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace zarno {

namespace {

// Available geometry leaves out the parts of a screen that panels such as a taskbar cover, so a
// restored window is not placed under them.
QList<QRect> workAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

// The form's own style gives the caption height, so the check can judge whether the title bar a
// user drags by can be reached.
int captionHeight(const QWidget &form)
{
    return form.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &form);
}

} // namespace

void readFormPos(QWidget &form, const QString &key)
{
    if (!TXmlIniFile::isOpen())
        return;
    const TIniHash &section = TXmlIniFile::formPositionAndSize(key);
    constexpr int kMax = TWindowPlacement::kMaxCoordinate;
    // Left and top default to 0 and are clamped to ±kMaxCoordinate. Width and height come from the
    // form, so only its position is restored.
    QRect r(section.readInteger(QStringLiteral("left"), 0, -kMax, kMax),
        section.readInteger(QStringLiteral("top"), 0, -kMax, kMax), form.width(), form.height());
    // Saved on a monitor that is gone (or a place no window has): on the
    // primary monitor instead, where the user can reach it.
    if (!TWindowPlacement::isReachable(r, workAreas(), captionHeight(form))) {
        const QScreen *primary = QGuiApplication::primaryScreen();
        // With no primary screen at all, the form goes to the origin.
        r.moveTo(primary ? primary->availableGeometry().topLeft() : QPoint(0, 0));
    }
    form.move(r.topLeft());
}

void writeFormPos(const QWidget &form, const QString &key)
{
    if (!TXmlIniFile::isOpen())
        return;
    TIniHash &section = TXmlIniFile::formPositionAndSize(key);
    section.writeInteger(QStringLiteral("left"), form.x(), false);
    section.writeInteger(QStringLiteral("top"), form.y());
}

void readFormBounds(QWidget &form, const QString &key)
{
    if (!TXmlIniFile::isOpen())
        return;
    const TIniHash &section = TXmlIniFile::formPositionAndSize(key);
    // A dialog never seen keeps the size it was made with.
    if (section.readInteger(QStringLiteral("width"), -1) < 0) {
        readFormPos(form, key);
        return;
    }
    // TWindowPlacement::bounds builds the whole rectangle from the saved section, using the same
    // work areas and caption height as readFormPos.
    form.setGeometry(TWindowPlacement::bounds(section, workAreas(), captionHeight(form)));
}

void writeFormBounds(const QWidget &form, const QString &key)
{
    if (!TXmlIniFile::isOpen())
        return;
    TIniHash &section = TXmlIniFile::formPositionAndSize(key);
    section.writeInteger(QStringLiteral("left"), form.x(), false);
    section.writeInteger(QStringLiteral("top"), form.y(), false);
    section.writeInteger(QStringLiteral("width"), form.width(), false);
    section.writeInteger(QStringLiteral("height"), form.height());
}

void setFormFont(QWidget &form)
{
    QFont font = form.font();
    // Only the size changes; the family and style the form already has are kept.
    font.setPointSize(9);
    form.setFont(font);
}

// Returns an unparented row: a stretch pushes OK and Cancel to the right edge. The caller must add
// the row to a layout and connect the two buttons it gets back through the reference parameters.
// OK is the default button, so Enter presses it.
QHBoxLayout *okCancelRow(QDialog &dialog, QPushButton *&ok, QPushButton *&cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("キャンセル"), &dialog);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace zarno
