/*
 * Builds the main window's widgets and turns their input into calls on a controller. TViewWidget
 * sends mouse, wheel and menu-key events on as controller calls, with Qt buttons and modifiers
 * converted to the model's own values. Two TZoomSlider instances act as spring-loaded zoom
 * controls whose positions zoomChanged turns into zoom exponents. TRulerWidget paints centimetre
 * ticks. TfrmMain lays these out in a grid, creates the toolbars, popup and status label, and
 * answers the port methods by passing them to the controller and to the menu and figure-tool
 * managers; each of these stays null until setController or setManagers is called, and every path
 * checks it first.
 */
#include "app/mainwindow.h"

#include "app/figureactionmanager.h"
#include "app/logic/commands.h"
#include "app/logic/controller.h"
#include "app/menuactionmanager.h"
#include "app/penbrushlists.h"
#include "app/shapelistwindow.h"
#include "app/splash.h"
#include "core/commonprocs.h"
#include "core/messagedialogs.h"
#include "model/field.h"
#include "render/dpi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>

namespace zarno {

namespace {

// Shift, Alt and Ctrl each set their own ss flag, so Shift+Ctrl gives ssShift | ssCtrl; any other
// modifier, such as Meta, is dropped.
unsigned shiftFlags(Qt::KeyboardModifiers m)
{
    unsigned f = 0;
    if (m & Qt::ShiftModifier)
        f |= ssShift;
    if (m & Qt::AltModifier)
        f |= ssAlt;
    if (m & Qt::ControlModifier)
        f |= ssCtrl;
    return f;
}

// Every button that is not right or middle comes out as left, including Qt::NoButton, which is
// what a move event reports.
TMouseButton buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
    }
}

} // namespace

// Mouse tracking delivers moves with no button held, so the controller can follow the cursor.
// Strong focus lets the view receive the menu key. The opaque-paint flag stops Qt from erasing the
// background before each paint.
TViewWidget::TViewWidget(QWidget *parent)
    : TBitmapView(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TViewWidget::forward(TMouseKind kind, QMouseEvent *event)
{
    if (!fController)
        return;
    // The floating event position is rounded to whole view pixels, the same space that
    // cursorInView returns.
    const QPoint p = event->position().toPoint();
    fController->mouse(
        kind, buttonOf(event->button()), shiftFlags(event->modifiers()), p.x(), p.y());
}

void TViewWidget::wheelEvent(QWheelEvent *event)
{
    if (!fController)
        return;
    // With the sliders linked, any wheel zooms both axes; unlinked, the
    // vertical wheel zooms the vertical axis, and a sideways wheel or Shift
    // with the wheel the horizontal one.
    const QPoint delta = event->angleDelta();
    // The larger component decides the axis. Two notches of a vertical wheel give (0, 240): not
    // sideways, 240 steps, 2.0 passed on. (-120, 30) is sideways, so -120 steps and -1.0.
    const bool sidewaysWheel = std::abs(delta.x()) > std::abs(delta.y());
    const bool sideways = sidewaysWheel || (event->modifiers() & Qt::ShiftModifier);
    const int steps = sidewaysWheel ? delta.x() : delta.y();
    // The chosen component can be zero only when both are, and such an event is left unaccepted.
    if (steps == 0)
        return;
    // With no link callback set, the wheel behaves as if the sliders were linked.
    const bool linked = !fZoomLinked || fZoomLinked();
    const TZoomControl which = linked ? TZoomControl::zcBoth
        : sideways                    ? TZoomControl::zcHorizontal
                                      : TZoomControl::zcVertical;
    const QPoint p = event->position().toPoint();
    // One standard wheel notch is 120 in Qt's angle units, so a notch is 1.0, and a finer device
    // passes a fraction.
    fController->wheelZoom(which, steps / 120.0, p.x(), p.y());
    event->accept();
}

void TViewWidget::mousePressEvent(QMouseEvent *event)
{
    // Taking focus on a press lets the menu key that follows reach this view.
    setFocus();
    forward(TMouseKind::mkPress, event);
}

void TViewWidget::mouseMoveEvent(QMouseEvent *event)
{
    forward(TMouseKind::mkMove, event);
}

void TViewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    forward(TMouseKind::mkRelease, event);
    // Every release is also reported as a click, release first, whether or not the mouse moved in
    // between.
    forward(TMouseKind::mkClick, event);
}

void TViewWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    forward(TMouseKind::mkDoubleClick, event);
}

void TViewWidget::keyPressEvent(QKeyEvent *event)
{
    // Only the menu key reaches the controller, as a key-down with no character; there is no
    // matching release for it.
    if (fController && event->key() == Qt::Key_Menu)
        fController->key(
            TKeyKind::kkDown, QChar(), shiftFlags(event->modifiers()), kApplicationKey);
    else
        TBitmapView::keyPressEvent(event);
}

void TViewWidget::keyReleaseEvent(QKeyEvent *event)
{
    TBitmapView::keyReleaseEvent(event);
}

// Accepting stops the event from travelling on to the parent window, so no Qt context menu appears
// from here.
void TViewWidget::contextMenuEvent(QContextMenuEvent *event)
{
    // Right presses reach the model as presses; the menu key is handled above.
    event->accept();
}

TZoomSlider::TZoomSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    // The ±120 range matches the division by 120 in zoomChanged, so an end stop gives an exponent
    // of ±1. A page step of 40 gives a third of that.
    setRange(-120, 120);
    setValue(0);
    setPageStep(40);
    setSingleStep(2);
    setTickInterval(2);
    setTickPosition(QSlider::NoTicks);
    setFocusPolicy(Qt::ClickFocus);
    if (orientation == Qt::Vertical) {
        // Qt puts a vertical slider's maximum at the top; ours has its
        // minimum there, and the Up key and the wheel move the thumb up.
        setInvertedAppearance(true);
        setInvertedControls(true);
    }
    connect(this, &QSlider::sliderReleased, this, &TZoomSlider::springBack);
}

void TZoomSlider::springBack()
{
    // Setting the value to 0 emits valueChanged, so zoomChanged sends an exponent of 0. onRelease
    // then resets both sliders and zooms again with 0.
    setValue(0);
    if (onRelease)
        onRelease();
}

void TZoomSlider::mouseReleaseEvent(QMouseEvent *event)
{
    // A drag of the thumb springs back through sliderReleased; a click on
    // the groove (a page step) does here.
    QSlider::mouseReleaseEvent(event);
    // After a thumb drag, sliderReleased has already set the value to 0, so this check keeps
    // springBack from running a second time.
    if (value() != 0)
        springBack();
}

void TZoomSlider::wheelEvent(QWheelEvent *event)
{
    // A wheel step moves the thumb and springs straight back, so the controller sees the stepped
    // exponent and then 0.
    QSlider::wheelEvent(event);
    if (value() != 0)
        springBack();
}

void TZoomSlider::keyPressEvent(QKeyEvent *event)
{
    // Each slider answers only the arrow keys along its own direction.
    const bool horizontalKey = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    const bool verticalKey = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if ((orientation() == Qt::Horizontal && verticalKey)
        || (orientation() == Qt::Vertical && horizontalKey)) {
        // An ignored key travels on to the parent widget, so the cross-axis arrow stays free for
        // other uses.
        event->ignore();
        return;
    }
    QSlider::keyPressEvent(event);
}

void TZoomSlider::keyReleaseEvent(QKeyEvent *event)
{
    QSlider::keyReleaseEvent(event);
    // Auto-repeat releases are skipped, so holding an arrow keeps moving the thumb until the key
    // is really let go.
    if (!event->isAutoRepeat() && value() != 0)
        springBack();
}

TRulerWidget::TRulerWidget(QWidget *parent)
    : QWidget(parent)
{
    // 18 px matches the fixed thickness of both zoom sliders.
    setFixedHeight(18);
}

void TRulerWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor face = palette().color(QPalette::Button);
    p.fillRect(rect(), face);
    p.setPen(face);
    p.drawLine(0, 0, width(), 0);
    p.setPen(Qt::black);
    QFont font = p.font();
    // With an 18 px ruler the labels are 13 px high (int of 13.5), and never smaller than 6 px.
    font.setPixelSize(std::max(6, int(height() * 0.75)));
    p.setFont(font);
    // c is screen pixels per centimetre. Tick k is a long, labelled tick at k*c, with a short
    // half-centimetre tick at (k-0.5)*c. The loop stops once the half tick passes the right edge.
    const double c = TDpi::mmToScreenPixelsF(10);
    const int h = height();
    for (int k = 0; (k - 0.5) * c < width(); ++k) {
        const int shortX = int(std::nearbyint((k - 0.5) * c));
        // Short ticks cover the bottom eighth. With h = 18 they run from 16 to 18, and long ticks
        // from 4 (4.5 rounded to even) to 18.
        p.drawLine(shortX, int(std::nearbyint(h * 1.75 / 2)), shortX, h);
        const int longX = int(std::nearbyint(k * c));
        p.drawLine(longX, int(std::nearbyint(h * 0.25)), longX, h);
        const QString label = QString::number(k);
        const int w = p.fontMetrics().horizontalAdvance(label);
        // A label is centred on its tick, but 0 starts 2 px right of its tick so that it stays
        // inside the widget; the baseline at the ascent puts the text at the top.
        p.drawText(longX - w / 2 + (k == 0 ? w / 2 + 2 : 0), p.fontMetrics().ascent(), label);
    }
}

TfrmMain::TfrmMain()
{
    setWindowTitle(QStringLiteral("zarno"));
    setObjectName(QStringLiteral("TfrmMain"));
    QFont f = font();
    f.setPointSize(9);
    setFont(f);
    setAcceptDrops(true);

    auto *base = new QWidget(this);
    // The ruler sits in row 0 and the view in row 1. The vertical slider spans both rows in column
    // 1, the horizontal slider is in row 2, and the link box fills the corner. The stretches give
    // all spare space to the view.
    auto *grid = new QGridLayout(base);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    fRuler = new TRulerWidget(base);
    fView = new TViewWidget(base);
    fZoomH = new TZoomSlider(Qt::Horizontal, base);
    fZoomV = new TZoomSlider(Qt::Vertical, base);
    fZoomH->setToolTip(QStringLiteral("縮小 ←→ 拡大"));
    fZoomV->setToolTip(QStringLiteral("拡大\r\n ↑\r\n ↓\r\n縮小"));
    fZoomH->setFixedHeight(18);
    fZoomV->setFixedWidth(18);
    fLink = new QCheckBox(base);
    fLink->setChecked(true);
    fLink->setFixedSize(16, 16);
    fLink->setToolTip(QStringLiteral("拡大縮小時の縦横両方向のリンク"));
    fLink->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(fRuler, 0, 0);
    grid->addWidget(fView, 1, 0);
    grid->addWidget(fZoomV, 0, 1, 2, 1);
    grid->addWidget(fZoomH, 2, 0);
    grid->addWidget(fLink, 2, 1, Qt::AlignCenter);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    setCentralWidget(base);
    // The ruler starts hidden; showScaleBar shows it.
    setRulerVisible(false);

    fCommandBar = addToolBar(QStringLiteral("command"));
    fCommandBar->setObjectName(QStringLiteral("commandToolbar"));
    fCommandBar->setIconSize(QSize(16, 16));
    fCommandBar->setMovable(false);
    fCommandBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The break puts the pen and brush toolbar on its own row, under the command bar.
    addToolBarBreak();
    fPenBrushBar = addToolBar(QStringLiteral("penBrush"));
    fPenBrushBar->setObjectName(QStringLiteral("penBrushToolbar"));
    fPenBrushBar->setMovable(false);
    fPenBrushBar->setMinimumHeight(26);
    fPenBrushLists = new TComboBoxList(*fPenBrushBar, this);
    fPenBrushLists->chosen = [this](int list, int item) {
        if (fController)
            fController->choosePenBrushItem(list, item);
    };
    fFigureBar = new QToolBar(QStringLiteral("figure"), this);
    fFigureBar->setObjectName(QStringLiteral("figureToolbar"));
    fFigureBar->setIconSize(QSize(32, 32));
    fFigureBar->setMovable(false);
    fFigureBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    fFigureBar->setOrientation(Qt::Vertical);
    fFigureBar->setStyleSheet(QStringLiteral("QToolButton { min-width: 37px; min-height: 36px; }"));
    // The figure toolbar stands vertically along the left edge.
    addToolBar(Qt::LeftToolBarArea, fFigureBar);
    fPopup = new QMenu(this);
    fStatus = new QLabel(this);
    fStatus->setMinimumWidth(200);
    statusBar()->addWidget(fStatus, 1);

    connect(fZoomH, &QSlider::valueChanged, this, [this](int p) { zoomChanged(true, p); });
    connect(fZoomV, &QSlider::valueChanged, this, [this](int p) { zoomChanged(false, p); });
    auto released = [this] {
        // The blockers keep these setValue calls from re-entering zoomChanged, so the controller
        // gets a single both-axes 0 and then refreshChanged.
        const QSignalBlocker h(fZoomH), v(fZoomV);
        fZoomH->setValue(0);
        fZoomV->setValue(0);
        if (fController) {
            fController->zoomControl(TZoomControl::zcBoth, 0);
            fController->refreshChanged();
        }
    };
    fZoomH->onRelease = released;
    fZoomV->onRelease = released;
    // Ctrl+Shift+L anywhere in the window links or unlinks the zoom sliders.
    auto *link = new QAction(this);
    link->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    // A window-wide shortcut fires wherever the focus is inside the main window. Toggling the box
    // changes what zoomChanged and the wheel read next.
    link->setShortcutContext(Qt::WindowShortcut);
    connect(link, &QAction::triggered, fLink, &QCheckBox::toggle);
    addAction(link);
    // Loci are drawn in pixels of the display they were made on.
    auto displayChanged = [this] {
        // Traces are cleared only once the controller is ready.
        if (fController && fController->isReady())
            fController->clearAllTraces();
    };
    connect(qGuiApp, &QGuiApplication::screenAdded, this, displayChanged);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, displayChanged);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, displayChanged);
    resize(1200, 860);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::setController(TController *controller)
{
    fController = controller;
    fView->setController(controller);
    // These closures read the link box and the controller's readiness at each event, not when they
    // are set.
    fView->setZoomLinked([this] { return fLink->isChecked(); });
    fView->setResizeHandler([this] {
        if (fController && fController->isReady())
            fController->refreshFull();
    });
}

void TfrmMain::setManagers(TMenuActionManager *menus, TFigureActionManager *tools)
{
    fMenus = menus;
    fTools = tools;
}

void TfrmMain::zoomChanged(bool horizontal, int position)
{
    if (!fController)
        return;
    // Right on the horizontal slider is positive, and top on the vertical is negative, so the sign
    // flip makes both enlarging ends positive. Horizontal 60 gives 0.5, and vertical -60 also
    // gives 0.5.
    const double exponent = horizontal ? position / 120.0 : -position / 120.0;
    if (!fLink->isChecked()) {
        fController->zoomControl(
            horizontal ? TZoomControl::zcHorizontal : TZoomControl::zcVertical, exponent);
        return;
    }
    // The other slider shows the mirrored position without zooming itself.
    TZoomSlider *other = horizontal ? fZoomV : fZoomH;
    {
        const QSignalBlocker block(other);
        // Mirroring puts both thumbs at their enlarging ends: horizontal 60 shows vertical -60.
        // The blocker keeps the other slider from sending its own zoom.
        other->setValue(-position);
    }
    fController->zoomControl(TZoomControl::zcBoth, exponent);
}

void TfrmMain::setRulerVisible(bool visible)
{
    fRuler->setVisible(visible);
}

bool TfrmMain::isRulerVisible() const
{
    // QWidget::isVisible is also false while the main window itself is hidden, even after
    // setRulerVisible(true).
    return fRuler->isVisible();
}

void TfrmMain::setStatusText(const QString &text)
{
    fStatus->setText(text);
}

void TfrmMain::showShapeList(TField &field, const TShapeList *selection)
{
    if (fShapeList)
        fShapeList->showListAndSelection(field, selection);
}

void TfrmMain::toggleShapeList()
{
    if (!fShapeList || !fMenus)
        return;
    // Beside the right edge of the frame, as tall as it.
    const QRect frame = frameGeometry();
    // The shape list goes just past the frame's right edge, at the frame's top and height.
    fShapeList->place(
        fMenus->action(TCommandId::cmdFigureList), frame.right() + 1, frame.height(), frame.top());
}

void TfrmMain::showShapePopup()
{
    fPopup->popup(QCursor::pos());
}

QPoint TfrmMain::cursorInView() const
{
    // The result can lie outside the view when the cursor is elsewhere.
    return fView->mapFromGlobal(QCursor::pos());
}

void TfrmMain::enableFigureTools(const TFiguretypeSet &types)
{
    if (fTools)
        fTools->enableFor(types);
}

void TfrmMain::disableFigureTools()
{
    if (fTools)
        fTools->disableAll();
}

bool TfrmMain::isPointToolDown() const
{
    return fTools && fTools->pointToolDown();
}

void TfrmMain::releasePointTool()
{
    if (fTools)
        fTools->releasePointTool();
}

void TfrmMain::setCommandChecked(TCommandId commandId, bool checked)
{
    if (fMenus)
        fMenus->setChecked(commandId, checked);
}

void TfrmMain::setCommandEnabled(TCommandId commandId, bool enabled)
{
    if (fMenus)
        fMenus->setEnabled(commandId, enabled);
}

void TfrmMain::setSelectionCommands(TPropertyType propertyType, bool canDelete, bool)
{
    if (fMenus)
        fMenus->setPropertyCommands(propertyType, canDelete);
}

void TfrmMain::setupToolbar()
{
    if (fTools)
        fTools->customise();
}

void TfrmMain::showSplash()
{
    // The splash is modal and lives on the stack, so this call returns only after it closes.
    TfrmSplash splash(this);
    splash.exec();
}

void TfrmMain::putFigureOnClipboard(const QByteArray &png, const QByteArray &svg)
{
    // The clipboard takes ownership of the QMimeData given to setMimeData, so it is not deleted
    // here.
    auto *data = new QMimeData;
    // Programs that take only an image get the bitmap; those that read
    // vector graphics take the SVG, and some take the PNG's own bytes.
    data->setImageData(QImage::fromData(png, "PNG"));
    data->setData(QStringLiteral("image/png"), png);
    data->setData(QStringLiteral("image/svg+xml"), svg);
    QGuiApplication::clipboard()->setMimeData(data);
}

void TfrmMain::showPenBrush(
    const TPenBrush &penBrush, const std::array<TListState, TPenBrushLists::kListCount> &states)
{
    fPenBrushLists->show(penBrush, states);
}

void TfrmMain::openManual()
{
    const QString programDir = TSystemConst::programDirectory();
    const QString manual = TSystemConst::manualPath(programDir);
    // The warning names the path that failed to open, or, when no manual was found, the places
    // searched, joined with 「または」.
    if (manual.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
        showAppMessage(QStringLiteral("マニュアル(")
                + (manual.isEmpty()
                        ? TSystemConst::manualPlaces(programDir).join(QStringLiteral(" または "))
                        : manual)
                + QStringLiteral(")を開くことができません。"),
            TMsgDlgType::mtWarning);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // With no controller the window always closes; otherwise closeQuery can veto.
    if (fController && !fController->closeQuery())
        event->ignore();
    else
        event->accept();
}

void TfrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags that carry URLs are accepted; non-local URLs are filtered out at the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    // The controller can receive an empty list when every dropped URL was non-local.
    if (fController)
        fController->openDroppedFiles(paths);
}

} // namespace zarno
