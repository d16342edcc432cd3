/*
 * Shows the figure's shapes as a checkable list in a tool window beside the main window and passes
 * check changes to the controller's selection. Each row stores the shape pointer, its
 * number-and-kind text and its guidance name in item roles. A custom delegate draws the number and
 * the name in two columns, using the widest number measured while rows are added. showList and
 * showListAndSelection rebuild the rows with fFilling set, so check changes made by the code are
 * not sent to the controller. place sizes and positions the window from a menu action and the
 * saved width; hiding writes the width back and unchecks that action.
 */
#include "app/shapelistwindow.h"

#include "app/logic/controller.h"
#include "model/shape.h"
#include "model/shapelist.h"
#include "persist/inifile.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace zarno {

namespace {

// Item data roles above Qt::UserRole: the shape pointer, the number text, and the name text with
// its separator each have their own role.
constexpr int kShapeRole = Qt::UserRole;
constexpr int kNumberRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;

QString separatorAndName(const TShape &shape)
{
    // The name role keeps this separator at its front; the delegate draws the separator on its own
    // and strips it by its length.
    return QStringLiteral(" : ") + shape.guidanceName();
}

// Draws the number and kind ("#3点") and the guidance name in two columns,
// so that the names line up whatever the numbers' widths.
class TShapeRowDelegate : public QStyledItemDelegate
{
public:
    TShapeRowDelegate(const TFormViewShapeList &form, QObject *parent)
        : QStyledItemDelegate(parent)
        , fForm(form)
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The text is cleared so the style draws only the background, check box and focus; the two
        // columns are drawn by hand below.
        opt.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const QRect text = style ? style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget)
                                 : option.rect;
        painter->save();
        painter->setPen(opt.palette.color(
            opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(text.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
            index.data(kNumberRole).toString());
        // The separator on its own: drawn together with a Japanese name it
        // would take that name's font and push the name off the column.
        const QString name = index.data(kNameRole).toString();
        const QString separator = QStringLiteral(" : ");
        // Names start 4 pixels past the widest number, so every row's separator falls in the same
        // column.
        const int at = fForm.firstColumnWidth() + 4;
        painter->drawText(text.adjusted(at, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, separator);
        painter->drawText(
            text.adjusted(at + painter->fontMetrics().horizontalAdvance(separator), 0, 0, 0),
            Qt::AlignVCenter | Qt::AlignLeft, name.mid(separator.size()));
        painter->restore();
    }

private:
    const TFormViewShapeList &fForm;
};

QRect workAreaOf(const QWidget &w)
{
    // Uses the screen under the window's centre, then the primary screen. With no screen at all it
    // returns an invalid rectangle, which place checks.
    QScreen *screen = QGuiApplication::screenAt(w.geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

TFormViewShapeList::TFormViewShapeList(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::Tool)
{
    setWindowTitle(QStringLiteral("図形リスト"));
    setMinimumWidth(kMinWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(6, 4, 6, 4);
    fCount = new QLabel(this);
    fClose = new QPushButton(QStringLiteral("閉じる"), this);
    top->addWidget(fCount, 1);
    top->addWidget(fClose);
    layout->addLayout(top);
    fList = new QListWidget(this);
    // The delegate reads the first-column width from this form, which owns the list and so
    // outlives the delegate.
    fList->setItemDelegate(new TShapeRowDelegate(*this, fList));
    // Rows are never selected, only checked; the checks stand for the selection.
    fList->setSelectionMode(QAbstractItemView::NoSelection);
    fList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette p = fList->palette();
    p.setColor(QPalette::Base, QColor(0xfd, 0xfa, 0xe8)); // 15268861 as the platform reads it
    fList->setPalette(p);
    fList->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(fList, 1);
    fPopup = new QMenu(this);
    connect(fClose, &QPushButton::clicked, this, [this] { hide(); });
    connect(fList, &QListWidget::itemChanged, this,
        [this](QListWidgetItem *item) { rowChanged(item); });
    connect(fList, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // A right click with Ctrl held opens no popup.
        if (!(QGuiApplication::keyboardModifiers() & Qt::ControlModifier))
            showPopup(fList->viewport()->mapToGlobal(at));
    });
    resize(kMinWidth, 400);
}

TFormViewShapeList::~TFormViewShapeList() = default;

TShape *TFormViewShapeList::shapeAt(int row) const
{
    QListWidgetItem *item = fList->item(row);
    // The shape pointer is kept as void* in the item; a row index outside the list gives null.
    return item ? static_cast<TShape *>(item->data(kShapeRole).value<void *>()) : nullptr;
}

void TFormViewShapeList::addRow(TShape *shape)
{
    const QString number = shape->noAndShapetypeString();
    const QString name = separatorAndName(*shape);
    auto *item = new QListWidgetItem(shape->shapetypeString() + name);
    item->setData(kShapeRole, QVariant::fromValue(static_cast<void *>(shape)));
    item->setData(kNumberRole, number);
    item->setData(kNameRole, name);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    const QFontMetrics metrics(fList->font());
    // fFirstColumn only grows while rows are added, so the delegate uses the widest number;
    // showList resets it to 0 first. The size hint adds that width, the name's width and 25 + 24
    // pixels, and uses the font height plus 4.
    fFirstColumn = std::max(fFirstColumn, metrics.horizontalAdvance(number));
    // Wide enough for the longest row, so that it scrolls instead of clipping.
    item->setSizeHint(
        QSize(fFirstColumn + metrics.horizontalAdvance(name) + 25 + 24, metrics.height() + 4));
    fList->addItem(item);
}

void TFormViewShapeList::showList(const TShapeList &shapes)
{
    // The earlier fFilling value is restored afterwards, so a call from showListAndSelection keeps
    // suppression on until that caller clears it.
    const bool filling = fFilling;
    fFilling = true;
    fList->clear();
    fFirstColumn = 0;
    for (TShape *s : shapes.items())
        if (s->getFView2list())
            addRow(s);
    fCount->setText(QStringLiteral("%1 個").arg(fList->count()));
    fFilling = filling;
    fList->viewport()->update();
}

void TFormViewShapeList::showListAndSelection(const TShapeList &field, const TShapeList *selection)
{
    fFilling = true;
    showList(field);
    if (selection)
        for (int i = 0; i < fList->count(); ++i)
            if (selection->contains(shapeAt(i)))
                fList->item(i)->setCheckState(Qt::Checked);
    fFilling = false;
}

void TFormViewShapeList::rowChanged(QListWidgetItem *item)
{
    // Ignored while rows are being filled and when no controller is attached.
    if (fFilling || !fController)
        return;
    TShape *shape = static_cast<TShape *>(item->data(kShapeRole).value<void *>());
    if (item->checkState() == Qt::Checked)
        fController->addToSelection(shape);
    else
        fController->removeFromSelection(shape);
}

void TFormViewShapeList::showPopup(const QPoint &at)
{
    // An empty menu is not opened.
    if (!fPopup->isEmpty())
        fPopup->popup(at);
}

void TFormViewShapeList::place(QAction *command, int left, int height, int top)
{
    fCommand = command;
    // A missing or unchecked action hides the window. fCommand is stored first so that hideEvent
    // can uncheck it later.
    if (!command || !command->isChecked()) {
        hide();
        return;
    }
    int width = kMinWidth;
    if (TXmlIniFile::isOpen())
        width = std::max(kMinWidth,
            TXmlIniFile::formPositionAndSize(QStringLiteral("viewShapeList"))
                .readInteger(
                    QStringLiteral("width"), kMinWidth, 1, TWindowPlacement::kMaxCoordinate));
    // move() places the frame, as the main window's edge is measured.
    resize(width, height);
    move(left, top);
    // The frame is known once shown.
    show();
    // Inside the work area's right edge: narrower first, then further left.
    const QRect area = workAreaOf(*this);
    // Example: with the area's right edge at 1919, a frame ending at 2019 is 100 over, so a width
    // of 400 becomes 300 (but not below kMinWidth). If the frame still sticks out, the window
    // moves left by the rest.
    if (area.isValid() && frameGeometry().right() > area.right()) {
        const int over = frameGeometry().right() - area.right();
        resize(std::max(kMinWidth, width - over), height);
        const int still = frameGeometry().right() - area.right();
        if (still > 0)
            move(left - still, top);
    }
}

void TFormViewShapeList::hideEvent(QHideEvent *event)
{
    if (TXmlIniFile::isOpen())
        TXmlIniFile::formPositionAndSize(QStringLiteral("viewShapeList"))
            .writeInteger(QStringLiteral("width"), width());
    // Unchecks the menu action so it matches the hidden window; the width is saved just before.
    if (fCommand && fCommand->isChecked())
        fCommand->setChecked(false);
    QWidget::hideEvent(event);
}

void TFormViewShapeList::closeEvent(QCloseEvent *event)
{
    // Closing only hides the form, so it keeps its rows and can be shown again.
    event->accept();
    hide();
}

// A tool window of the main window: it stays above it and does not keep the
// program running once the main window is closed. The facade goes before
// the main window, so the form is never freed twice.
TViewShapeListFacade::TViewShapeListFacade(QWidget *mainWindow)
    : fForm(std::make_unique<TFormViewShapeList>(mainWindow))
{ }

TViewShapeListFacade::~TViewShapeListFacade()
{
    // Writes the width here as well, so a form that is still shown when the facade is destroyed
    // also keeps its width.
    if (TXmlIniFile::isOpen())
        TXmlIniFile::formPositionAndSize(QStringLiteral("viewShapeList"))
            .writeInteger(QStringLiteral("width"), fForm->width());
}

} // namespace zarno
