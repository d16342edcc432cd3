// Makes the documents whose pictures show each figure tool in the manual:
//
//   zarno_manual_figures OUTDIR
//
// Each document is built in the real main window as a user builds it: the
// points placed with the point tool, the inputs selected, the tool pressed
// and its dialogs filled in. What the tool made is drawn in blue, the inputs
// in black with their names, and the output area frames the whole. The
// documents are kept beside the manual's text; the build draws them with the
// command-line exporter, so the pictures show what the program draws now.
// Run this again when a construction changes what it makes.
#include "app/appli.h"
#include "app/coorddialogs.h"
#include "app/figureactionmanager.h"
#include "app/logic/commands.h"
#include "app/logic/controller.h"
#include "app/logic/model.h"
#include "app/mainwindow.h"
#include "app/menuactionmanager.h"
#include "app/previewbox.h"
#include "core/figurecatalog.h"
#include "dialogs/frmformula.h"
#include "marks/shapemark.h"
#include "model/field.h"
#include "model/shapedot.h"
#include "persist/loadsave.h"
#include "render/displayadapter.h"
#include "render/printarea.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>

using namespace zarno;

namespace {

// The colour every tool output is drawn in by mark(): the pen always, and the brush too except for
// paint.
constexpr TColor kResult = makeColor(0x10, 0x50, 0xC8);

// A TFileDialogs that answers every open and save prompt with the one path it was given, ignoring
// the titles and filters it is passed; save() installs it only around its own saveFile call.
class OneName : public TFileDialogs
{
public:
    explicit OneName(QString name)
        : fName(std::move(name))
    { }
    QString openDialog(const QString &, const QString &) override { return fName; }
    QString saveDialog(const QString &, const QString &, const QString &) override { return fName; }

private:
    QString fName;
};

// Answers the modal dialogs as they come, in order: each answer is given the
// dialog on top. A dialog nobody expected is reported and closed.
class Answers : public QObject
{
public:
    // The action that opens a modal dialog does not return until the dialog closes, so the answers
    // have to come from timer events. The timer ticks every 20 ms for as long as the object lives.
    Answers()
    {
        fTimer.setInterval(20);
        connect(&fTimer, &QTimer::timeout, this, [this] { answer(); });
        fTimer.start();
    }
    // Answers are queued before the make() that opens their dialogs and are used front first, one
    // per dialog, so their order must match the order in which the tool opens its dialogs.
    void push(std::function<void(QWidget *)> f) { fQueue.push_back(std::move(f)); }
    // main() uses this to catch answers that were queued but never used.
    bool empty() const { return fQueue.empty(); }
    // make() calls this when a tool could not be pressed, so that its answers are not given to the
    // next tool's dialogs.
    void clear() { fQueue.clear(); }
    // Dialogs closed with no answer left; main() fails the run when this is above zero.
    int unexpected = 0;

private:
    // On each tick only the top modal widget is looked at. A dialog whose answer is still running
    // is skipped, so that it is not answered twice while its answer waits on a nested dialog.
    void answer()
    {
        QWidget *top = QApplication::activeModalWidget();
        if (!top || !top->isVisible() || fBusy.contains(top))
            return;
        // With no answer left, the dialog is closed so the build does not hang inside it, and the
        // run is marked as failed.
        if (fQueue.empty()) {
            std::fprintf(stderr, "unexpected dialog: %s\n", qPrintable(top->windowTitle()));
            ++unexpected;
            top->close();
            return;
        }
        // The answer is used up here, even if it then finds the wrong kind of dialog.
        auto f = std::move(fQueue.front());
        fQueue.pop_front();
        // A dialog being answered may open another one on top of it, whose
        // answer must come from this timer while the first answer waits:
        // the answer runs outside the timer's own call.
        fBusy.insert(top);
        // The dialog stays in fBusy until f returns. For a dialog that opened another one, that is
        // only after the inner dialog has been answered by a later tick.
        QTimer::singleShot(0, this, [this, top, f = std::move(f)] {
            f(top);
            fBusy.remove(top);
        });
    }
    QTimer fTimer;
    // Answers still to be given, front first.
    std::deque<std::function<void(QWidget *)>> fQueue;
    // Dialogs whose answer is running right now.
    QSet<QWidget *> fBusy;
};

// The formula or text dialog: types the text and presses OK.
std::function<void(QWidget *)> typed(const QString &text)
{
    // Anything but a formula dialog is reported and closed without an answer.
    return [text](QWidget *w) {
        auto *d = dynamic_cast<TFrmFormula *>(w);
        if (!d) {
            std::fprintf(
                stderr, "expected the formula dialog, got %s\n", qPrintable(w->windowTitle()));
            w->close();
            return;
        }
        // The field is cleared first so the typed text replaces any text already in it instead of
        // being added to it.
        d->edit()->clear();
        // The text goes in as key events, one character at a time, as a user would type it.
        QTest::keyClicks(d->edit(), text);
        d->okButton()->click();
    };
}

// The output area in model units. Top is the larger y: every frame passed below has a positive top
// and a negative bottom, e.g. { -2.2, 1.5, 2.2, -1.5 } is 4.4 units wide and 3 high.
struct Frame
{
    double left, top, right, bottom;
};

// Drives one real main window through every document. Each document is begun with start(), its
// shapes are made with point(), pointOn() and make(), the outputs are coloured with mark(), and
// the document is written with save(). main() reads answers and failures when the build is done.
class Builder
{
public:
    // The window is sized before TAppli is built on it. It is shown and waited for until exposed,
    // so that the clicks aimed by px() reach a laid-out view.
    explicit Builder(QString outDir)
        : fOut(std::move(outDir))
    {
        window.resize(900, 700);
        appli = std::make_unique<TAppli>(window);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    // TAppli was built on window, so it is released first, while the window still exists.
    ~Builder() { appli.reset(); }

    // The current document's shapes, in the order they were made. make() and pointOn() rely on new
    // shapes being added at the end.
    TField &field() { return appli->controller().field(); }

    // A new document; axes shown or not.
    void start(bool axes)
    {
        // The axes toggle is a checkable action, so it is triggered only when its state differs
        // from the one wanted; triggering it every time would flip it.
        appli->controller().newFile();
        QAction *toggle = appli->menus().action(TCommandId::cmdZahyoujikuToggle);
        if (toggle->isChecked() != axes)
            toggle->trigger();
    }

    // The document's origin point.
    TShape *origin()
    {
        // nullptr when there is no such shape. make() then reports the input as not made.
        for (int i = 0; i < field().count(); ++i)
            if (field().item(i)->getFigureType() == TFiguretype::FIG_genten)
                return field().item(i);
        return nullptr;
    }

    // A point at the origin, as with point(0, 0) when the axes are shown, cannot be clicked into
    // place. It is made at (-4.5, -3.2) instead and then moved to (0, 0).
    TShapeDot *point(double x, double y)
    {
        // No point is made on another one (the origin's): make it where
        // nothing is, and move it.
        if (!pointOn(x, y))
            pointOn(-4.5, -3.2);
        // The last shape in the document is taken to be the point just made.
        auto *dot = dynamic_cast<TShapeDot *>(field().last());
        // Exactly where asked, not where the pixel was.
        if (dot && dot->getFigureType() == TFiguretype::FIG_dotOnField) {
            dot->setXY({ x, y });
            // Redraws the document with the point at its new place.
            appli->controller().refreshFull();
        }
        return dot;
    }

    // A point placed with the point tool at (x, y): on the curve there, if
    // any. Nothing when no point could be made there.
    TShape *pointOn(double x, double y)
    {
        // The count before and after the click tells whether the click made anything. If it did,
        // the new shape is the last one.
        const int before = field().count();
        // The tool is checked only for this click, so later mouse events, such as those of drag(),
        // act with no tool checked.
        appli->tools().pointTool()->setChecked(true);
        QTest::mouseClick(window.view(), Qt::LeftButton, Qt::NoModifier, px(x, y));
        appli->tools().pointTool()->setChecked(false);
        return field().count() > before ? field().last() : nullptr;
    }

    void select(const QList<TShape *> &shapes)
    {
        // Clears the selection first, so that exactly the given shapes are selected, added in the
        // order given.
        appli->model().clearSelection();
        for (TShape *s : shapes)
            appli->controller().addToSelection(s);
    }

    // Presses the tool with shapes selected; returns what it made.
    QList<TShape *> make(TFiguretype tool, const QList<TShape *> &shapes)
    {
        // A nullptr input means an earlier step made nothing. Each make() returns an empty list
        // then, so a caller's .value(0) is nullptr, and the failure passes on to the next make()
        // that uses it and is counted there too.
        if (shapes.contains(nullptr)) {
            answers.clear();
            std::fprintf(stderr, "%s: an input was not made\n",
                qPrintable(TFigureInfo::guidanceTemplate(tool)));
            ++failures;
            return {};
        }
        select(shapes);
        const int before = field().count();
        // The menu's item: a tool whose button is hidden by default is
        // still in the menu.
        QAction *a = appli->tools().menuAction(tool);
        // A disabled item means the selection does not fit the tool. The selected shapes' names
        // are printed so the mismatch can be seen.
        if (!a || !a->isEnabled()) {
            answers.clear(); // they were meant for this tool's dialogs
            for (TShape *s : appli->model().getSelection().items())
                std::fprintf(stderr, "  selected: %s\n", qPrintable(s->guidanceName()));
            std::fprintf(
                stderr, "%s: not enabled\n", qPrintable(TFigureInfo::guidanceTemplate(tool)));
            ++failures;
            return {};
        }
        // The timer answers the tool's dialogs while this call waits on them.
        a->trigger();
        // The next step starts with nothing selected.
        appli->model().clearSelection();
        QList<TShape *> made;
        // Everything added after the inputs counts as made, including any extra shapes the tool
        // adds.
        for (int i = before; i < field().count(); ++i)
            made << field().item(i);
        if (made.isEmpty()) {
            std::fprintf(
                stderr, "%s: made nothing\n", qPrintable(TFigureInfo::guidanceTemplate(tool)));
            ++failures;
        }
        return made;
    }

    // Draws shapes in the result colour.
    void mark(const QList<TShape *> &shapes)
    {
        // Each shape gets a fresh TPenBrush with only the colour states set. The document is
        // redrawn once, after all the shapes are changed.
        for (TShape *s : shapes) {
            TPenBrush blue;
            blue.setState(TPenBrush::aPenColor, TPenBrushState::pbSelect);
            blue.setPenColor(kResult);
            if (s->getFigureType() != TFiguretype::FIG_paint) {
                blue.setState(TPenBrush::aBrushColor, TPenBrushState::pbSelect);
                blue.setBrushColor(kResult);
            }
            s->copyPenBrushFrom(blue);
            s->changed();
        }
        appli->controller().refreshFull();
    }

    // A name beside a point.
    void name(TShape *dot, const QString &text)
    {
        // The text is queued before the writing tool is pressed, because its dialog opens inside
        // make().
        answers.push(typed(text));
        make(TFiguretype::FIG_writing, { dot });
    }

    // Frames the scene and saves the document as name.znt.
    // The manual draws one unit as 10 mm, which the export allows for frames
    // at least 4.3 units wide.
    void save(const QString &name, const Frame &frame)
    {
        // When there is no print area, or it has no parts, the document is saved with the area it
        // already has. Otherwise, for { -2.2, 1.5, 2.2, -1.5 }, corner 0 goes to (2.2, 1.5) and
        // corner 2 goes to (-2.2, -1.5). followCorner is called after each move.
        auto *area = dynamic_cast<TShapePrintArea *>(field().printArea());
        if (area && area->hasParts()) {
            area->corner(0).setXY({ frame.right, frame.top });
            area->followCorner(area->corner(0));
            area->corner(2).setXY({ frame.left, frame.bottom });
            area->followCorner(area->corner(2));
        }
        appli->controller().refreshFull();
        const QString path = QDir(fOut).filePath(name + QStringLiteral(".znt"));
        // The old file is removed first, so the existence check below shows that this run wrote
        // it.
        QFile::remove(path);
        // install() hands back the dialogs that were in place, and they are put back right after,
        // so only this save gets the fixed path.
        auto previous = TFileDialogs::install(std::make_unique<OneName>(path));
        appli->controller().saveFile(true);
        TFileDialogs::install(std::move(previous));
        if (!QFile::exists(path)) {
            std::fprintf(stderr, "%s was not written\n", qPrintable(path));
            ++failures;
        } else {
            // Each written path is printed on stdout.
            std::printf("%s\n", qPrintable(path));
        }
    }

    void drag(const QList<TModelPoint> &path)
    {
        // Presses at the first point, moves through every point, and releases at the last one.
        // Each caller starts the path on the point it means to move: (-1.2, 1.2) is C in the
        // worksheet and (0, -1.2) is P in the locus.
        QTest::mousePress(window.view(), Qt::LeftButton, Qt::NoModifier, px(path[0].x, path[0].y));
        for (const TModelPoint &p : path)
            QTest::mouseMove(window.view(), px(p.x, p.y));
        QTest::mouseRelease(
            window.view(), Qt::LeftButton, Qt::NoModifier, px(path.last().x, path.last().y));
    }

    // Queue of dialog answers, filled by the building steps just before the make() that needs
    // them.
    Answers answers;
    // Tools that could not be pressed or made nothing, and documents not written; any of these
    // makes the run fail.
    int failures = 0;

private:
    // Model coordinates to the view's pixel, for aiming mouse events.
    QPoint px(double x, double y) { return appli->screen().modelToPixel({ x, y }); }

    QString fOut;
    TfrmMain window;
    std::unique_ptr<TAppli> appli;
};

using F = TFiguretype;

// A tool over the points P1, P2, … placed and named in order.
void fromPoints(Builder &b, TFiguretype tool, const QString &file, const QList<TModelPoint> &points,
    const Frame &frame, bool axes = false)
{
    // All points are placed first and then named P_1, P_2, and so on. The tool is then pressed
    // with the points selected in that order, and only its outputs are marked.
    b.start(axes);
    QList<TShape *> dots;
    for (const TModelPoint &p : points)
        dots << b.point(p.x, p.y);
    for (int i = 0; i < dots.size(); ++i)
        b.name(dots[i], QStringLiteral("P_%1").arg(i + 1));
    b.mark(b.make(tool, dots));
    b.save(file, frame);
}

// The answers for the coordinate dialog of a point given by formulas: each
// coordinate's formula typed in its own dialog.
void coordinates(Builder &b, const QString &x, const QString &y)
{
    // Three answers, in order. The coordinate dialog presses both preview buttons, axis 0 and then
    // axis 1, and each press opens a formula dialog on top of it, which takes the x and then the y
    // formula; then OK is pressed. The timer reaches those nested dialogs because the coordinate
    // dialog is held in fBusy meanwhile.
    b.answers.push([](QWidget *w) {
        auto *d = dynamic_cast<TFrmInputZahyou *>(w);
        if (!d)
            return w->close(), void();
        for (int axis = 0; axis < 2; ++axis)
            d->preview(axis)->click();
        d->okButton()->click();
    });
    b.answers.push(typed(x));
    b.answers.push(typed(y));
}

// Each block starts a new document, builds it, and saves it under its own name. All the documents
// share one window and one answer queue.
void buildAll(Builder &b)
{
    // Points.
    {
        b.start(false);
        // P_1 is at (-1, -0.5), so the formulas p1.x+2 and p1.y+1 give (1, 0.5), inside the frame.
        TShapeDot *p1 = b.point(-1, -0.5);
        b.name(p1, QStringLiteral("P_1"));
        coordinates(b, QStringLiteral("p1.x+2"), QStringLiteral("p1.y+1"));
        b.mark(b.make(F::FIG_shapeVariable2dot, { p1 }));
        b.save(QStringLiteral("tool-shapeVariable2dot"), { -2, 1.5, 2, -1.5 });
    }
    {
        b.start(false);
        TShapeDot *o = b.point(0, 0);
        TShapeDot *r = b.point(1, 0);
        TShape *c = b.make(F::FIG_circle, { o, r }).value(0);
        // At (2.4, 0.6) P_1 is about 2.47 from the centre, outside the circle of radius 1.
        TShapeDot *p1 = b.point(2.4, 0.6);
        b.name(p1, QStringLiteral("P_1"));
        b.mark(b.make(F::FIG_setten, { p1, c }));
        b.save(QStringLiteral("tool-setten"), { -1.5, 1.5, 3, -1.5 });
    }
    {
        b.start(true);
        TShape *o = b.origin();
        // The curve x^3/3-x turns at x = 1 and x = -1, where y is -2/3 and 2/3, inside the frame.
        b.answers.push(typed(QStringLiteral("x^3/3-x")));
        TShape *g = b.make(F::FIG_function, { o }).value(0);
        b.mark(b.make(F::FIG_seishiki2kyokuchiDots, { g }));
        b.save(QStringLiteral("tool-seishiki2kyokuchiDots"), { -2.5, 2, 2.5, -2 });
    }
    // Lines.
    auto twoPoints = [&b](F tool, const QString &file) {
        // Both points and the frame are shared by each two-point tool below; only the tool and the
        // file name change.
        fromPoints(b, tool, file, { { -1.2, -0.6 }, { 0.8, 0.6 } }, { -2.5, 1.5, 2.5, -1.5 });
    };
    twoPoints(F::FIG_line, QStringLiteral("tool-line"));
    twoPoints(F::FIG_senbun, QStringLiteral("tool-senbun"));
    twoPoints(F::FIG_hanCyokusen, QStringLiteral("tool-hanCyokusen"));
    twoPoints(F::FIG_arrow, QStringLiteral("tool-arrow"));
    twoPoints(F::FIG_arrowLine, QStringLiteral("tool-arrowLine"));
    twoPoints(F::FIG_arrowHanCyokusen, QStringLiteral("tool-arrowHanCyokusen"));
    // One scene serves both tools. The file name is picked by the tool.
    for (F tool : { F::FIG_line_1tenHeikou, F::FIG_line_1tenSuicyoku }) {
        b.start(false);
        TShapeDot *a = b.point(-2, -1);
        TShapeDot *c = b.point(1.5, -0.6);
        TShape *l1 = b.make(F::FIG_line, { a, c }).value(0);
        TShapeDot *p1 = b.point(-0.3, 0.8);
        b.name(p1, QStringLiteral("P_1"));
        b.mark(b.make(tool, { p1, l1 }));
        b.save(tool == F::FIG_line_1tenHeikou ? QStringLiteral("tool-line_1tenHeikou")
                                              : QStringLiteral("tool-line_1tenSuicyoku"),
            { -2.5, 1.5, 2.5, -1.5 });
    }
    {
        b.start(false);
        TShapeDot *o = b.point(0, 0);
        TShapeDot *r = b.point(1.2, 0);
        TShape *c1 = b.make(F::FIG_circle, { o, r }).value(0);
        // (1.2 cos 1, 1.2 sin 1) is about (0.648, 1.010), a point on the circle of radius 1.2, so
        // the click lands on the circle rather than on empty space.
        TShape *p1 = b.pointOn(1.2 * std::cos(1.0), 1.2 * std::sin(1.0));
        b.name(p1, QStringLiteral("P_1"));
        b.mark(b.make(F::FIG_sessenOnCircle, { c1, p1 }));
        b.save(QStringLiteral("tool-sessenOnCircle"), { -2, 2, 2.8, -1.6 });
    }
    {
        b.start(false);
        TShapeDot *o = b.point(0, 0);
        TShapeDot *a = b.point(1.6, 0);
        TShapeDot *c = b.point(0, 0.9);
        TShape *e1 = b.make(F::FIG_ellipse, { o, a, c }).value(0);
        // (1.6 cos 1, 0.9 sin 1) is about (0.864, 0.757), on the ellipse with half-axes 1.6 and
        // 0.9.
        TShape *p1 = b.pointOn(1.6 * std::cos(1.0), 0.9 * std::sin(1.0));
        b.name(p1, QStringLiteral("P_1"));
        b.mark(b.make(F::FIG_sessenOnEllipse, { e1, p1 }));
        b.save(QStringLiteral("tool-sessenOnEllipse"), { -2.2, 1.8, 2.8, -1.4 });
    }
    // Circles and ellipses.
    fromPoints(b, F::FIG_circle, QStringLiteral("tool-circle"), { { 0, 0 }, { 1, 0.6 } },
        { -2.2, 1.5, 2.2, -1.5 });
    fromPoints(b, F::FIG_gaisetsuen, QStringLiteral("tool-gaisetsuen"),
        { { -1, -0.5 }, { 1.2, -0.4 }, { 0.2, 0.9 } }, { -2.2, 1.5, 2.2, -1.5 });
    fromPoints(b, F::FIG_arc, QStringLiteral("tool-arc"), { { 0, 0 }, { 1.2, 0.2 }, { -0.4, 1.1 } },
        { -2.2, 1.5, 2.2, -1.5 });
    fromPoints(b, F::FIG_ellipse, QStringLiteral("tool-ellipse"),
        { { 0, 0 }, { 1.6, 0.3 }, { -0.5, 0.8 } }, { -2.2, 1.5, 2.2, -1.5 });
    // Intersections.
    {
        b.start(false);
        // The elements of a braced list are evaluated left to right, so the first point is made
        // first.
        TShape *l1 = b.make(F::FIG_line, { b.point(-2, -1), b.point(1.5, 0.6) }).value(0);
        TShape *l2 = b.make(F::FIG_line, { b.point(-1.5, 1), b.point(1.2, -1) }).value(0);
        b.mark(b.make(F::FIG_koutenLineLine, { l1, l2 }));
        b.save(QStringLiteral("tool-koutenLineLine"), { -2.2, 1.5, 2.2, -1.5 });
    }
    {
        b.start(false);
        TShape *c1 = b.make(F::FIG_circle, { b.point(0, 0), b.point(1.1, 0) }).value(0);
        TShape *l1 = b.make(F::FIG_line, { b.point(-2, -0.9), b.point(2, 0.5) }).value(0);
        b.mark(b.make(F::FIG_koutenLineCircle, { l1, c1 }));
        b.save(QStringLiteral("tool-koutenLineCircle"), { -2.2, 1.5, 2.2, -1.5 });
    }
    {
        b.start(false);
        // The centres are about 1.315 apart, less than the radii's sum of 2.1 and more than their
        // difference of 0.1, so the two circles cross.
        TShape *c1 = b.make(F::FIG_circle, { b.point(-0.6, 0), b.point(0.5, 0) }).value(0);
        TShape *c2 = b.make(F::FIG_circle, { b.point(0.7, 0.2), b.point(0.7, -0.8) }).value(0);
        b.mark(b.make(F::FIG_koutenCircleCircle, { c1, c2 }));
        b.save(QStringLiteral("tool-koutenCircleCircle"), { -2.2, 1.5, 2.2, -1.5 });
    }
    {
        b.start(false);
        TShape *e1
            = b.make(F::FIG_ellipse, { b.point(0, 0), b.point(1.6, 0), b.point(0, 0.9) }).value(0);
        TShape *l1 = b.make(F::FIG_line, { b.point(-2, -0.9), b.point(2, 0.6) }).value(0);
        b.mark(b.make(F::FIG_koutenLineEllipse, { l1, e1 }));
        b.save(QStringLiteral("tool-koutenLineEllipse"), { -2.2, 1.5, 2.2, -1.5 });
    }
    // The classic constructions.
    fromPoints(b, F::FIG_midpoint, QStringLiteral("tool-midpoint"),
        { { -1.5, -0.8 }, { 1.5, 0.9 } }, { -2.2, 1.5, 2.2, -1.5 });
    {
        b.start(false);
        TShape *l1 = b.make(F::FIG_line, { b.point(-1.8, -1.2), b.point(1.4, 1.3) }).value(0);
        TShapeDot *p = b.point(-1.2, 0.7);
        b.name(p, QStringLiteral("P_1"));
        b.mark(b.make(F::FIG_reflectionDot, { p, l1 }));
        b.save(QStringLiteral("tool-reflectionDot"), { -2.2, 1.5, 2.2, -1.5 });
    }
    {
        b.start(false);
        TShapeDot *p = b.point(1.2, -0.8), *o = b.point(-0.6, -0.8);
        b.name(p, QStringLiteral("P_1"));
        b.name(o, QStringLiteral("P_2"));
        // The angle is given by the formula typed into the rotation tool's dialog.
        b.answers.push(typed(QStringLiteral("p1.x*30")));
        const QList<TShape *> turned = b.make(F::FIG_rotationDot, { p, o });
        b.mark(turned);
        // The two arms show the angle turned through.
        b.make(F::FIG_senbun, { o, p });
        b.make(F::FIG_senbun, { o, turned.value(0) });
        b.save(QStringLiteral("tool-rotationDot"), { -2.2, 1.5, 2.2, -1.5 });
    }
    fromPoints(b, F::FIG_perpendicularBisector, QStringLiteral("tool-perpendicularBisector"),
        { { -1.2, -0.6 }, { 1.2, 0.6 } }, { -2.2, 1.5, 2.2, -1.5 });
    {
        b.start(false);
        // The vertex P_2 is the middle input. The two segments from it are the angle's arms.
        TShapeDot *a = b.point(1.4, -0.9), *v = b.point(-1.4, -0.9), *c = b.point(0.2, 1.1);
        b.make(F::FIG_senbun, { v, a });
        b.make(F::FIG_senbun, { v, c });
        b.name(a, QStringLiteral("P_1"));
        b.name(v, QStringLiteral("P_2"));
        b.name(c, QStringLiteral("P_3"));
        b.mark(b.make(F::FIG_angleBisector, { a, v, c }));
        b.save(QStringLiteral("tool-angleBisector"), { -2.2, 1.5, 2.2, -1.5 });
    }
    {
        b.start(false);
        const QList<TModelPoint> corners
            = { { -1.5, -0.9 }, { 1.0, -0.9 }, { 1.5, 0.4 }, { 0.2, 1.1 }, { -1.7, 0.5 } };
        QList<TShape *> dots;
        for (const TModelPoint &c : corners)
            dots << b.point(c.x, c.y);
        for (int i = 0; i < dots.size(); ++i)
            b.name(dots[i], QStringLiteral("P_%1").arg(i + 1));
        const QList<TShape *> made = b.make(F::FIG_polygon, dots);
        b.mark(made);
        for (TShape *s : made) {
            // The hatching is set after mark(), so the blue fill shows as diagonal lines.
            s->penBrush().setBrushStyle(TBrushStyle::bsBDiagonal);
            s->changed();
        }
        b.save(QStringLiteral("tool-polygon"), { -2.2, 1.5, 2.2, -1.5 });
    }
    // Marks: each on the sides it marks, the sides drawn as segments.
    auto side = [&](TShape *p, TShape *q) { return b.make(F::FIG_senbun, { p, q }).value(0); };
    auto setMark = [&](const QList<TShape *> &made, int count, double sizeMm) {
        for (TShape *s : made)
            if (auto *m = dynamic_cast<TShapeMark *>(s))
                m->setSettings({ count, sizeMm, false });
        b.mark(made);
    };
    {
        b.start(false);
        TShapeDot *o = b.point(-1.2, -0.8), *a = b.point(1.8, -0.8), *c = b.point(0.4, 1.2);
        side(o, a);
        side(o, c);
        b.name(o, QStringLiteral("O"));
        b.name(a, QStringLiteral("A"));
        b.name(c, QStringLiteral("B"));
        // A mark at O between OA and OB, with count 2 and size 5 mm.
        setMark(b.make(F::FIG_angleMark, { a, o, c }), 2, 5);
        b.save(QStringLiteral("tool-angleMark"), { -2.2, 1.5, 2.2, -1.5 });
    }
    {
        b.start(false);
        TShapeDot *o = b.point(-1.4, -0.8), *a = b.point(1.8, -0.8), *c = b.point(0.2, 1.2);
        side(o, a);
        side(o, c);
        b.name(o, QStringLiteral("O"));
        b.name(a, QStringLiteral("A"));
        b.name(c, QStringLiteral("B"));
        const QList<TShape *> mark = b.make(F::FIG_angleMark, { a, o, c });
        setMark(mark, 1, 4);
        // The measure tool is pressed with the angle mark just made as its input.
        b.mark(b.make(F::FIG_angleMark2measure, mark));
        b.save(QStringLiteral("tool-angleMark2measure"), { -2.2, 1.5, 2.2, -1.5 });
    }
    {
        b.start(false);
        // O to A is horizontal and O to B is vertical, so the right angle is at the point named C.
        TShapeDot *o = b.point(-1, -0.9), *a = b.point(1.6, -0.9), *c = b.point(-1, 1.2);
        side(o, a);
        side(o, c);
        side(a, c);
        b.name(o, QStringLiteral("C"));
        b.name(a, QStringLiteral("A"));
        b.name(c, QStringLiteral("B"));
        setMark(b.make(F::FIG_rightAngleMark, { a, o, c }), 1, 3);
        b.save(QStringLiteral("tool-rightAngleMark"), { -2.2, 1.5, 2.2, -1.5 });
    }
    {
        b.start(false);
        // A sits on the axis of B and C, so AB equals AC.
        TShapeDot *a = b.point(0, 1.2), *p = b.point(-1.1, -0.9), *q = b.point(1.1, -0.9);
        TShape *ab = side(a, p);
        TShape *ac = side(a, q);
        side(p, q);
        b.name(a, QStringLiteral("A"));
        b.name(p, QStringLiteral("B"));
        b.name(q, QStringLiteral("C"));
        setMark(b.make(F::FIG_equalLengthMark, { ab }), 2, 2.5);
        setMark(b.make(F::FIG_equalLengthMark, { ac }), 2, 2.5);
        b.save(QStringLiteral("tool-equalLengthMark"), { -2.2, 1.5, 2.2, -1.5 });
    }
    {
        b.start(false);
        // AB and DC are both (2.5, 0), and AD and BC are both (0.7, 1.7), so ABCD is a
        // parallelogram.
        TShapeDot *a = b.point(-1.6, -0.8), *p = b.point(0.9, -0.8), *q = b.point(1.6, 0.9),
                  *d = b.point(-0.9, 0.9);
        TShape *ab = side(a, p);
        TShape *bc = side(p, q);
        TShape *dc = side(d, q);
        TShape *ad = side(a, d);
        b.name(a, QStringLiteral("A"));
        b.name(p, QStringLiteral("B"));
        b.name(q, QStringLiteral("C"));
        b.name(d, QStringLiteral("D"));
        setMark(b.make(F::FIG_parallelMark, { ab }), 1, 2);
        setMark(b.make(F::FIG_parallelMark, { dc }), 1, 2);
        setMark(b.make(F::FIG_parallelMark, { ad }), 2, 2);
        setMark(b.make(F::FIG_parallelMark, { bc }), 2, 2);
        b.save(QStringLiteral("tool-parallelMark"), { -2.2, 1.5, 2.2, -1.5 });
    }
    // A worksheet: a triangle with its three angles marked (one twice, one
    // with its measure), its altitude with the right angle at its foot, two
    // sides ticked equal, and a parallelogram with its parallel sides
    // marked; then a vertex dragged.
    for (const bool dragged : { false, true }) {
        b.start(false);
        TShapeDot *a = b.point(-2.6, -1), *p = b.point(0.2, -1), *c = b.point(-1.2, 1.2);
        TShape *ab = side(a, p);
        side(p, c);
        TShape *ca = side(c, a);
        b.name(a, QStringLiteral("A"));
        b.name(p, QStringLiteral("B"));
        b.name(c, QStringLiteral("C"));
        const QList<TShape *> atA = b.make(F::FIG_angleMark, { p, a, c });
        setMark(atA, 1, 4);
        b.mark(b.make(F::FIG_angleMark2measure, atA));
        setMark(b.make(F::FIG_angleMark, { c, p, a }), 2, 3);
        setMark(b.make(F::FIG_angleMark, { a, c, p }), 1, 3);
        // The altitude from C: the perpendicular hidden, its foot H joined to C.
        TShape *perpendicular = b.make(F::FIG_line_1tenSuicyoku, { c, ab }).value(0);
        TShape *foot = b.make(F::FIG_koutenLineLine, { perpendicular, ab }).value(0);
        if (perpendicular && foot) {
            // Hidden only after the foot is made from it, so the foot still follows it.
            perpendicular->setViewOnOff(TViewOnOff::voOff);
            b.name(foot, QStringLiteral("H"));
            side(c, foot);
            setMark(b.make(F::FIG_rightAngleMark, { c, foot, p }), 1, 2.5);
        }
        setMark(b.make(F::FIG_equalLengthMark, { ab }), 1, 2);
        setMark(b.make(F::FIG_equalLengthMark, { ca }), 1, 2);
        // DE and HG are both (2.2, 0), and DH and EG are both (0.6, 1.8).
        TShapeDot *d = b.point(0.9, -1), *e = b.point(3.1, -1), *g = b.point(3.7, 0.8),
                  *h = b.point(1.5, 0.8);
        TShape *de = side(d, e);
        TShape *eg = side(e, g);
        TShape *hg = side(h, g);
        TShape *dh = side(d, h);
        setMark(b.make(F::FIG_parallelMark, { de }), 1, 2);
        setMark(b.make(F::FIG_parallelMark, { hg }), 1, 2);
        setMark(b.make(F::FIG_parallelMark, { dh }), 2, 2);
        setMark(b.make(F::FIG_parallelMark, { eg }), 2, 2);
        if (dragged) {
            QList<TModelPoint> path;
            // Eleven positions from C at (-1.2, 1.2) to (-0.7, 0.9), in steps of (0.05, -0.03).
            for (int i = 0; i <= 10; ++i)
                path << TModelPoint { -1.2 + 0.05 * i, 1.2 - 0.03 * i };
            b.drag(path);
        }
        b.save(
            dragged ? QStringLiteral("marks-worksheet-dragged") : QStringLiteral("marks-worksheet"),
            { -3, 1.6, 4, -1.6 });
    }
    // Painting: the part of the disc below the line that holds P1.
    {
        b.start(false);
        TShape *c1 = b.make(F::FIG_circle, { b.point(0, 0), b.point(1.2, 0) }).value(0);
        // The line rises 0.3 over 4, so at x = 0.1 it is at y of about 0.46. P_1 at (0.1, -0.5)
        // lies below it and inside the circle of radius 1.2.
        TShape *l1 = b.make(F::FIG_line, { b.point(-2, 0.3), b.point(2, 0.6) }).value(0);
        TShapeDot *p1 = b.point(0.1, -0.5);
        b.name(p1, QStringLiteral("P_1"));
        b.mark(b.make(F::FIG_paint, { p1, c1, l1 }));
        b.save(QStringLiteral("tool-paint"), { -2, 1.5, 2, -1.5 });
    }
    // Labels.
    {
        b.start(false);
        TShapeDot *p1 = b.point(0, 0);
        b.answers.push(typed(QStringLiteral("A_1")));
        b.mark(b.make(F::FIG_writing, { p1 }));
        b.save(QStringLiteral("tool-writing"), { -2.2, 0.8, 2.2, -0.6 });
    }
    {
        b.start(false);
        TShape *a1 = b.make(F::FIG_arrow, { b.point(-1, -0.4), b.point(0.8, 0.4) }).value(0);
        // The doubled backslash in the literal stands for a single one in the typed text.
        b.answers.push(typed(QStringLiteral("\\vec{a}")));
        b.mark(b.make(F::FIG_arrow2writing, { a1 }));
        b.save(QStringLiteral("tool-arrow2writing"), { -2.2, 1, 2.2, -1 });
    }
    {
        b.start(true);
        TShapeDot *p1 = b.point(1.5, 1);
        // No answer is queued, so any dialog this tool opens counts as unexpected.
        b.mark(b.make(F::FIG_dot2zahyou, { p1 }));
        b.save(QStringLiteral("tool-dot2zahyou"), { -1, 2, 3.5, -1 });
    }
    {
        b.start(true);
        TShapeDot *p1 = b.point(1.5, 1);
        b.mark(b.make(F::FIG_dot2zahyouGroup, { p1 }));
        b.save(QStringLiteral("tool-dot2zahyouGroup"), { -1.2, 2, 3.2, -1 });
    }
    {
        b.start(false);
        // No names: the value stands where a point's name would.
        TShapeDot *p1 = b.point(-1, -0.4);
        TShapeDot *p2 = b.point(1, 0.6);
        // The property dialog's value preview opens the formula dialog on top of it, which takes
        // the next answer. OK is pressed after that dialog closes.
        b.answers.push([](QWidget *w) {
            auto *d = dynamic_cast<TFrmInputZahyouProperty *>(w);
            if (!d)
                return w->close(), void();
            d->valuePreview()->click();
            d->okButton()->click();
        });
        // With P1 at (-1, -0.4) and P2 at (1, 0.6), the formula gives sqrt(4 + 1), about 2.236.
        b.answers.push(typed(QStringLiteral("sqrt((p1.x-p2.x)^2+(p1.y-p2.y)^2)")));
        b.mark(b.make(F::FIG_shapeVariable2value, { p1, p2 }));
        b.save(QStringLiteral("tool-shapeVariable2value"), { -2, 1.2, 2, -1 });
    }
    // Graphs.
    {
        b.start(true);
        TShape *o = b.origin();
        // The curve is lowest at (0, -1) and reaches y = 1 at x = 2 and x = -2, inside the frame.
        b.answers.push(typed(QStringLiteral("x^2/2-1")));
        b.mark(b.make(F::FIG_function, { o }));
        b.save(QStringLiteral("tool-function"), { -2.5, 2, 2.5, -1.5 });
    }
    {
        b.start(true);
        TShape *o = b.origin();
        // The curve is furthest left at (-1, 0) and reaches x = 1 at y = 2 and y = -2, inside the
        // frame.
        b.answers.push(typed(QStringLiteral("y^2/2-1")));
        b.mark(b.make(F::FIG_functionY, { o }));
        b.save(QStringLiteral("tool-functionY"), { -1.5, 2, 2.5, -2 });
    }
    fromPoints(b, F::FIG_seishiki, QStringLiteral("tool-seishiki"),
        { { -1.5, 1 }, { 0, -1 }, { 1.5, 0.5 } }, { -2.5, 2, 2.5, -1.5 }, true);
    {
        b.start(true);
        TShape *o = b.origin();
        // A circle centred at (-2, 1) through (-1.2, 1), of radius 0.8.
        TShape *c1 = b.make(F::FIG_circle, { b.point(-2, 1), b.point(-1.2, 1) }).value(0);
        b.answers.push(typed(QStringLiteral("c1.r*sin(x)")));
        b.mark(b.make(F::FIG_shapeVariable2function, { o, c1 }));
        b.save(QStringLiteral("tool-shapeVariable2function"), { -3, 2, 3, -1.5 });
    }
    // A locus: the midpoint of A and a point P on the circle, as P goes round.
    {
        b.start(false);
        TShapeDot *o = b.point(0, 0);
        TShape *c = b.make(F::FIG_circle, { o, b.point(1.2, 0) }).value(0);
        // The click at (0, -1.2) lands on the circle of radius 1.2, so P is placed on it.
        TShape *p = b.pointOn(0, -1.2);
        TShapeDot *a = b.point(2.4, 0);
        b.name(a, QStringLiteral("A"));
        b.name(p, QStringLiteral("P"));
        // With P at (0, -1.2) and A at (2.4, 0), the formulas give (1.2, -0.6) at the start.
        coordinates(b, QStringLiteral("(p1.x+p2.x)/2"), QStringLiteral("(p1.y+p2.y)/2"));
        TShape *m = b.make(F::FIG_shapeVariable2dot, { p, a }).value(0);
        b.name(m, QStringLiteral("M"));
        b.mark(b.make(F::FIG_tracer, { m }));
        (void)c;
        QList<TModelPoint> path;
        for (int i = 0; i <= 72; ++i) {
            // t goes from -π/2 to 3π/2 in 72 steps of 5 degrees, so the drag starts at P's place
            // and ends there after one full turn.
            const double t = -M_PI / 2 + 2 * M_PI * i / 72;
            path << TModelPoint { 1.2 * std::cos(t), 1.2 * std::sin(t) };
        }
        b.drag(path);
        b.save(QStringLiteral("tool-tracer"), { -1.6, 1.5, 2.8, -1.9 });
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless the caller chose a platform, so the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and recovery copies of this run stay out of the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    // The variables are set before the application object exists, so anything read from them at
    // start-up sees the temporary home.
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zarno"));
    // QApplication has already taken its own options out of argv and argc, so only OUTDIR is left
    // to count.
    if (argc != 2) {
        std::fprintf(stderr, "usage: zarno_manual_figures OUTDIR\n");
        return 2;
    }
    // Creates OUTDIR and any missing parents. An existing directory is left as it is.
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    Builder b(QString::fromLocal8Bit(argv[1]));
    buildAll(b);
    // Answers left over mean a tool opened fewer dialogs than were queued for it.
    if (!b.answers.empty()) {
        std::fprintf(stderr, "dialogs that never came\n");
        return 1;
    }
    // Exits with 1 on any failed step or unexpected dialog, and 0 otherwise.
    return b.failures + b.answers.unexpected > 0 ? 1 : 0;
}
