// The real main window, driven offscreen as a user would: tools, menus,
// the delete question, the zoom sliders and the single-instance start.
#include "app/appli.h"
#include "app/figureactionmanager.h"
#include "app/logic/commands.h"
#include "app/logic/controller.h"
#include "app/logic/model.h"
#include "app/mainwindow.h"
#include "app/menuactionmanager.h"
#include "app/savegraphicfiledialog.h"
#include "app/singleinstance.h"
#include "app/splash.h"
#include "app/zarnoapplication.h"
#include "dialogs/frmformula.h"
#include "graphs/shapefunction.h"
#include "labels/shapewriting.h"
#include "model/field.h"
#include "model/shapedot.h"
#include "persist/loadsave.h"
#include "render/displayadapter.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace zarno;

namespace {

// Where the user sees a slider's thumb along the slider, in pixels: the
// middle of the rows (or columns) across which the picture is wider than
// the groove.
double thumbAt(QSlider *slider)
{
    // The slider is drawn into an image and its top-left pixel is taken as the background colour,
    // so the measure assumes that corner shows neither groove nor thumb.
    const QImage image = slider->grab().toImage();
    const bool vertical = slider->orientation() == Qt::Vertical;
    const int along = vertical ? image.height() : image.width();
    const int across = vertical ? image.width() : image.height();
    const QRgb background = image.pixel(0, 0);
    double sum = 0;
    int n = 0;
    // Each pixel line along the slider is scanned across. For a vertical slider these are rows, so
    // the returned position is a y coordinate; for a horizontal one they are columns.
    for (int i = 0; i < along; ++i) {
        int ink = 0;
        for (int j = 0; j < across; ++j) {
            const QRgb p = vertical ? image.pixel(j, i) : image.pixel(i, j);
            // The comparison yields a bool, so each pixel adds 1 or 0. It counts as ink when its
            // summed RGB distance from the background exceeds 6: a difference of 3+2+2 = 7 counts,
            // 2+2+2 = 6 does not.
            ink += std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background))
                    + std::abs(qBlue(p) - qBlue(background))
                > 6;
        }
        // A line belongs to the thumb only when more than two thirds of it is ink. With across =
        // 30, ink must reach 21, since 3 × 20 = 60 is not above 60; the narrower groove stays
        // below this.
        if (3 * ink > 2 * across) {
            sum += i;
            ++n;
        }
    }
    // The mean index of the thumb lines is the thumb's middle. The result is -1 when no line
    // qualifies, which is why the tests assert a positive value before comparing positions.
    return n > 0 ? sum / n : -1;
}

// Each test gets a fresh main window and application object, so shapes, selection, zoom and tool
// states never carry over from an earlier test.
class MainWindowTest : public ::testing::Test
{
protected:
    // The settings file is removed before the application object is built; the restart tests show
    // that building it reads those settings.
    MainWindowTest()
    {
        // Every test starts as a first start, also when the tests share a
        // process and so a settings folder.
        QFile::remove(QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                          .filePath(QStringLiteral("zarno.zni")));
        // The size is set before the application object exists; the restart test shows a saved
        // size replaces it, so 900 by 700 is what a start without settings keeps.
        window.resize(900, 700);
        appli = std::make_unique<TAppli>(window);
        // Counts in the tests are written as base plus what the test made, so the hidden output
        // area never has to be counted by hand.
        base = field().count(); // a new document already holds the hidden output area
        window.show();
        // Waiting for exposure makes the view laid out and visible, so model-to-pixel mapping,
        // clicks and slider grabs act on real geometry.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The application object is ended before the window it was built on; the restart tests show
    // that ending it writes the settings.
    ~MainWindowTest() override { appli.reset(); }

    TField &field() { return appli->controller().field(); }
    // The mapping uses the current scale and offset, so a click at a model point still hits it
    // after any zoom.
    QPoint px(double x, double y) { return appli->screen().modelToPixel({ x, y }); }
    void clickAt(double x, double y, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Clicks go to the view widget, not the window, because only the view turns mouse
        // positions into model points.
        QTest::mouseClick(window.view(), Qt::LeftButton, mods, px(x, y));
    }
    // This returns the toolbar action; the menu entry for the same figure type is a separate
    // action reached through menuAction.
    QAction *tool(TFiguretype t) { return appli->tools().toolAction(t); }

    // The scripted dialogs are declared first, so they are built before and destroyed after the
    // window and application. Tests queue answers in answers and read back what was asked in
    // shown.
    test::ScopedScriptedDialogs dialogs;
    TfrmMain window;
    std::unique_ptr<TAppli> appli;
    int base = 0;
};

TEST_F(MainWindowTest, ThePointToolMakesPointsAndTheToolsFollowTheSelection)
{
    // With no file name yet, the title ends after the separator.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("zarno - "));
    // With nothing selected, a segment has no endpoints to be built from, so its tool starts
    // disabled.
    EXPECT_FALSE(tool(TFiguretype::FIG_senbun)->isEnabled());
    appli->tools().pointTool()->setChecked(true);
    // With the point tool down, a click on empty space makes a new point, which joins the
    // selection.
    clickAt(-1, 0);
    ASSERT_EQ(field().count(), base + 1);
    clickAt(1, 0);
    EXPECT_EQ(appli->model().getSelection().count(), 2);
    // Exactly two selected points enable each of these two-point constructions, both on the
    // toolbar and in the menu.
    for (TFiguretype t : { TFiguretype::FIG_line, TFiguretype::FIG_senbun,
             TFiguretype::FIG_hanCyokusen, TFiguretype::FIG_arrow, TFiguretype::FIG_circle }) {
        EXPECT_TRUE(tool(t)->isEnabled()) << TEnumConverter<TFiguretype>::name(t).toStdString();
        EXPECT_TRUE(appli->tools().menuAction(t)->isEnabled());
    }
    EXPECT_FALSE(tool(TFiguretype::FIG_gaisetsuen)->isEnabled());
    // A third point enables the three-point circle. The segment tool turns off again, so these
    // tools ask for an exact selection count, not a minimum.
    clickAt(0, 1);
    EXPECT_TRUE(tool(TFiguretype::FIG_gaisetsuen)->isEnabled());
    EXPECT_FALSE(tool(TFiguretype::FIG_senbun)->isEnabled());

    // Triggering the tool builds the circle at once from the selection. The count then grows to
    // base + 4: the three points plus the circle.
    tool(TFiguretype::FIG_gaisetsuen)->trigger();
    EXPECT_EQ(field().count(), base + 4);
    EXPECT_EQ(field().last()->getFigureType(), TFiguretype::FIG_gaisetsuen);
    EXPECT_FALSE(appli->tools().pointTool()->isChecked()); // the point tool is up again
    // The new figure replaces the points as the selection, so a following command acts on it.
    EXPECT_EQ(appli->model().getSelection().first(), field().last());
}

TEST_F(MainWindowTest, ThePenBrushListsFollowTheSelectionAndAChoiceRecolorsIt)
{
    // The three lists are looked up by object name, so renaming them in the window breaks this
    // test before any behaviour is checked.
    QToolBar *bar = window.penBrushToolbar();
    auto *colour = bar->findChild<QComboBox *>(QStringLiteral("cbePenColor"));
    auto *width = bar->findChild<QComboBox *>(QStringLiteral("cbePenWidth"));
    auto *brush = bar->findChild<QComboBox *>(QStringLiteral("cbeBrushStyle"));
    ASSERT_TRUE(colour && width && brush);
    EXPECT_EQ(bar->findChildren<QComboBox *>().size(), 7);
    // With nothing selected, the pen and brush lists are disabled rather than showing a stale
    // value.
    EXPECT_FALSE(colour->isEnabled()); // nothing selected
    appli->tools().pointTool()->setChecked(true);
    clickAt(-1, 0);
    clickAt(1, 0);
    // Two points and the segment tool give one selected segment, whose pen the lists then show.
    tool(TFiguretype::FIG_senbun)->trigger();
    TShape *segment = field().last();
    ASSERT_EQ(appli->model().getSelection().first(), segment);
    EXPECT_TRUE(colour->isEnabled());
    EXPECT_EQ(colour->currentIndex(), 0); // black
    EXPECT_EQ(width->currentText(), QStringLiteral("極細線"));
    // The brush list turns off for a figure without a fill while the pen lists stay on.
    EXPECT_FALSE(brush->isEnabled()); // a segment has no brush

    // The user picks red: what the list's activation does.
    colour->setCurrentIndex(1);
    // Setting the index in code does not emit activated, so the test emits it by hand, just as a
    // user's choice from the list would.
    emit colour->activated(1);
    EXPECT_EQ(segment->penBrush().getPenColor(), kColorRed);
    EXPECT_EQ(colour->currentIndex(), 1);
    // The recolouring goes through the command history, so undo becomes available.
    EXPECT_TRUE(appli->menus().action(TCommandId::cmdUndo)->isEnabled());
}

TEST_F(MainWindowTest, DeleteAsksAboutChildrenAndNoKeepsThem)
{
    appli->tools().pointTool()->setChecked(true);
    clickAt(-1, 0);
    clickAt(1, 0);
    tool(TFiguretype::FIG_senbun)->trigger();
    // With the point tool still down, a click on an existing point selects that point alone
    // instead of making a new one.
    clickAt(-1, 0); // select the first point alone
    ASSERT_EQ(appli->model().getSelection().count(), 1);
    QAction *del = appli->menus().action(TCommandId::cmdDelete);
    EXPECT_TRUE(del->isEnabled());
    // The answer is queued before the key press, because the scripted dialog takes its answer when
    // the question is shown.
    dialogs->answers.push_back(TModalResult::mrNo);
    // The Delete key in the view reaches the same command as the menu action checked above.
    QTest::keyClick(window.view(), Qt::Key_Delete);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown.first().text,
        QStringLiteral("選択された形には子図形があります。\r\n全部削除しますか？"));
    // Answering No leaves the count at base + 3: both points and the segment remain.
    EXPECT_EQ(field().count(), base + 3);
    dialogs->answers.push_back(TModalResult::mrYes);
    del->trigger();
    // Answering Yes removes the point together with its child segment, which leaves base + 3 − 2 =
    // base + 1.
    EXPECT_EQ(field().count(), base + 1);
}

TEST_F(MainWindowTest, ZoomSlidersLinkedUnlinkedAndCtrlShiftL)
{
    const TModelPoint mm0 = field().getMmPerModel1();
    EXPECT_TRUE(window.linkBox()->isChecked());
    // With the link box checked, a value of 60 doubles the scale in both directions. The vertical
    // slider takes −60 because its enlarge end lies the other way.
    window.horizontalZoom()->setValue(60); // linked: both directions, the other slider mirrored
    EXPECT_EQ(window.verticalZoom()->value(), -60);
    EXPECT_NEAR(field().getMmPerModel1().x, 2 * mm0.x, 1e-9);
    EXPECT_NEAR(field().getMmPerModel1().y, 2 * mm0.y, 1e-9);
    // Releasing snaps the slider back to 0 but keeps the scale it reached, so the next move starts
    // from the doubled scale.
    window.horizontalZoom()->onRelease();
    EXPECT_EQ(window.horizontalZoom()->value(), 0);
    EXPECT_NEAR(field().getMmPerModel1().x, 2 * mm0.x, 1e-9);

    // Only Ctrl+Shift+L toggles the link box; the plain Ctrl+L press that follows must leave it
    // unchanged.
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(window.linkBox()->isChecked());
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier); // Ctrl+L alone does nothing
    EXPECT_FALSE(window.linkBox()->isChecked());
    // Unlinked, the second 60 doubles only x, from 2× to 4×, and the vertical slider stays at 0.
    window.horizontalZoom()->setValue(60); // unlinked: horizontal only
    EXPECT_EQ(window.verticalZoom()->value(), 0);
    EXPECT_NEAR(field().getMmPerModel1().x, 4 * mm0.x, 1e-9);
    EXPECT_NEAR(field().getMmPerModel1().y, 2 * mm0.y, 1e-9);
}

TEST_F(MainWindowTest, EachSliderEnlargesTowardsItsOwnEnlargeEnd)
{
    TZoomSlider *h = window.horizontalZoom();
    TZoomSlider *v = window.verticalZoom();
    // The resting thumb positions are measured from the drawn sliders and serve as the middles for
    // every later comparison.
    const double hMiddle = thumbAt(h), vMiddle = thumbAt(v);
    ASSERT_GT(hMiddle, 0);
    ASSERT_GT(vMiddle, 0);
    const TModelPoint mm0 = field().getMmPerModel1();

    // Linked: the vertical thumb dragged up (拡大) enlarges both ways, and
    // the horizontal thumb shows it at its right (拡大) end.
    const QPoint grip(v->width() / 2, int(vMiddle));
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, grip);
    // The drag is made in two steps of 60 px, so the slider sees an intermediate move before
    // reaching 120 px up.
    QTest::mouseMove(v, grip - QPoint(0, 60));
    QTest::mouseMove(v, grip - QPoint(0, 120));
    // The dragged thumb must be more than 100 px above its middle. While linked, the horizontal
    // thumb must show the same enlargement more than 50 px to the right.
    EXPECT_LT(thumbAt(v), vMiddle - 100);
    EXPECT_GT(thumbAt(h), hMiddle + 50);
    EXPECT_GT(field().getMmPerModel1().x, 1.2 * mm0.x);
    EXPECT_GT(field().getMmPerModel1().y, 1.2 * mm0.y);
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, grip - QPoint(0, 120));
    // After release, both sliders and both thumbs return to their middles within one pixel, while
    // the scale keeps the enlargement.
    EXPECT_EQ(v->value(), 0);
    EXPECT_NEAR(thumbAt(v), vMiddle, 1);
    EXPECT_NEAR(thumbAt(h), hMiddle, 1);
    const TModelPoint mm1 = field().getMmPerModel1();
    EXPECT_GT(mm1.y, 1.2 * mm0.y); // the scale stays

    // The arrow keys the same way: Right on the horizontal slider moves the
    // vertical thumb up, Up on the vertical one the horizontal thumb right.
    struct Case
    {
        TZoomSlider *slider;
        Qt::Key key;
    } cases[] = { { h, Qt::Key_Right }, { v, Qt::Key_Up } };
    for (const Case &c : cases) {
        const TModelPoint before = field().getMmPerModel1();
        c.slider->setFocus();
        // While the key is held, the thumbs stay off their middles and the scale grows. The
        // release below returns the slider to 0.
        QTest::keyPress(c.slider, c.key);
        EXPECT_GT(thumbAt(h), hMiddle) << c.key;
        EXPECT_LT(thumbAt(v), vMiddle) << c.key;
        EXPECT_GT(field().getMmPerModel1().x, before.x) << c.key;
        EXPECT_GT(field().getMmPerModel1().y, before.y) << c.key;
        QTest::keyRelease(c.slider, c.key);
        EXPECT_EQ(c.slider->value(), 0);
    }

    // Unlinked: Up on the vertical slider enlarges vertically only.
    window.linkBox()->setChecked(false);
    const TModelPoint before = field().getMmPerModel1();
    QTest::keyPress(v, Qt::Key_Up);
    EXPECT_LT(thumbAt(v), vMiddle);
    EXPECT_NEAR(thumbAt(h), hMiddle, 1);
    EXPECT_EQ(field().getMmPerModel1().x, before.x);
    EXPECT_GT(field().getMmPerModel1().y, before.y);
    QTest::keyRelease(v, Qt::Key_Up);
}

TEST_F(MainWindowTest, AClickOnTheGrooveOrTheWheelAlsoEndsWithTheSliderBackAtNought)
{
    TZoomSlider *h = window.horizontalZoom();
    TZoomSlider *v = window.verticalZoom();
    const double hMiddle = thumbAt(h), vMiddle = thumbAt(v);
    // Each case names its action so that a failing expectation shows which one broke.
    struct Case
    {
        const char *what;
        std::function<void()> act;
    } cases[] = {
        { "click near the right end of the horizontal groove",
            [&] {
                // The click lands 20 px from the enlarge end, away from the resting thumb, so it
                // pages towards enlarging instead of grabbing the thumb.
                QTest::mouseClick(
                    h, Qt::LeftButton, Qt::NoModifier, QPoint(h->width() - 20, h->height() / 2));
            } },
        { "click near the top of the vertical groove",
            [&] {
                QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(v->width() / 2, 20));
            } },
        { "wheel up on the vertical slider",
            [&] {
                const QPointF at(v->width() / 2.0, vMiddle);
                // An angle delta of 120 is one standard wheel notch upwards, sent straight to the
                // vertical slider.
                QWheelEvent wheel(at, v->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(v, &wheel);
            } },
    };
    // The cases run one after another on the same document. Each compares against the scale it
    // found, so the enlargements from earlier cases do not matter.
    for (const Case &c : cases) {
        const TModelPoint before = field().getMmPerModel1();
        c.act();
        EXPECT_EQ(h->value(), 0) << c.what;
        EXPECT_EQ(v->value(), 0) << c.what;
        EXPECT_NEAR(thumbAt(h), hMiddle, 1) << c.what;
        EXPECT_NEAR(thumbAt(v), vMiddle, 1) << c.what;
        // Each moved towards 拡大: the view stays enlarged.
        EXPECT_GT(field().getMmPerModel1().x, before.x) << c.what;
        EXPECT_GT(field().getMmPerModel1().y, before.y) << c.what;
    }
}

TEST_F(MainWindowTest, TheWheelOverTheFieldZoomsAboutTheMouseFollowingTheLinkBox)
{
    auto wheel = [&](QPoint at, QPoint delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The wheel event goes straight to the view with the given angle delta and modifiers, at a
        // point in view coordinates.
        QWheelEvent e(QPointF(at), window.view()->mapToGlobal(QPointF(at)), QPoint(), delta,
            Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.view(), &e);
    };
    struct Case
    {
        const char *what;
        bool linked;
        QPoint delta;
        Qt::KeyboardModifiers mods;
        double fx, fy; // the scale's factors
    };
    // Each 120-unit notch scales by 4^(1/8) = 2^(1/4) ≈ 1.189, so eight notches quadruple the
    // scale. The −240 case is two notches out, a factor of 1 / 1.189² ≈ 0.707.
    const double notch = std::pow(4.0, 1.0 / 8);
    const Case cases[] = {
        { "linked, away from the user: in", true, { 0, 120 }, Qt::NoModifier, notch, notch },
        { "linked, towards the user: out", true, { 0, -240 }, Qt::NoModifier, 1 / notch / notch,
            1 / notch / notch },
        { "unlinked: the vertical axis", false, { 0, 120 }, Qt::NoModifier, 1, notch },
        { "unlinked, Shift: the horizontal axis", false, { 0, 120 }, Qt::ShiftModifier, notch, 1 },
        { "unlinked, sideways wheel: the horizontal axis", false, { -120, 0 }, Qt::NoModifier,
            1 / notch, 1 },
    };
    // The mouse point is off centre, so zooming about the mouse is distinguishable from zooming
    // about the view's middle.
    const QPoint at(window.view()->width() / 4, window.view()->height() / 3);
    for (const Case &c : cases) {
        window.linkBox()->setChecked(c.linked);
        // The model point under the mouse is taken before the wheel; after the zoom it must map
        // back to exactly the same pixel.
        const TModelPoint under = appli->screen().pixelToModel(at.x(), at.y());
        const TModelPoint before = field().getMmPerModel1();
        wheel(at, c.delta, c.mods);
        EXPECT_NEAR(field().getMmPerModel1().x, before.x * c.fx, 1e-9) << c.what;
        EXPECT_NEAR(field().getMmPerModel1().y, before.y * c.fy, 1e-9) << c.what;
        EXPECT_EQ(appli->screen().modelToPixel(under), at) << c.what;
        // The sliders show nothing of it.
        EXPECT_EQ(window.horizontalZoom()->value(), 0) << c.what;
        EXPECT_EQ(window.verticalZoom()->value(), 0) << c.what;
    }
}

TEST_F(MainWindowTest, MenusAndCommandsAreThereInJapanese)
{
    QStringList top;
    for (QAction *a : window.menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top,
        (QStringList { QStringLiteral("ファイル(&F)"), QStringLiteral("図形(&P)"),
            QStringLiteral("編集(&E)"), QStringLiteral("表示(&V)"),
            QStringLiteral("モード切替(&M)"), QStringLiteral("設定(&S)"),
            QStringLiteral("ヘルプ(&H)") }));
    // Open is bound to plain O without a modifier, which the save test later uses as a key press.
    EXPECT_EQ(appli->menus().action(TCommandId::cmdOpen)->shortcut(), QKeySequence(Qt::Key_O));
    EXPECT_EQ(appli->menus().action(TCommandId::cmdNewFile)->shortcut(),
        QKeySequence(Qt::CTRL | Qt::Key_N));
    // Fixing the field starts switched on.
    EXPECT_TRUE(appli->menus().action(TCommandId::cmdFixFieldToggle)->isChecked());
    // The figure menu holds the groups whose constructions exist.
    QStringList groups;
    for (QAction *a : appli->menus().figureMenu()->actions())
        groups << a->text();
    EXPECT_TRUE(groups.contains(QStringLiteral("直線(&L)")));
    EXPECT_TRUE(groups.contains(QStringLiteral("円(&C)")));
    // The menu text of a construction is checked in full, including its accelerator digit.
    EXPECT_EQ(appli->tools().menuAction(TFiguretype::FIG_line_1tenHeikou)->text(),
        QStringLiteral("点1を通り, 直線1に平行な直線(&2)"));
    // Erasing a locus waits for a locus mark to be selected.
    EXPECT_FALSE(appli->menus().action(TCommandId::cmdEraseTrace)->isEnabled());
    // Saving as a picture is enabled even on a new, empty document.
    EXPECT_TRUE(appli->menus().action(TCommandId::cmdSaveGraphicfile)->isEnabled());
}

TEST_F(MainWindowTest, ALocusMarkSelectedOffersTheEraseCommand)
{
    appli->tools().pointTool()->setChecked(true);
    clickAt(-1, 0);
    // The locus-mark tool is enabled by a single selected point.
    ASSERT_TRUE(tool(TFiguretype::FIG_tracer)->isEnabled());
    tool(TFiguretype::FIG_tracer)->trigger();
    ASSERT_EQ(field().last()->getFigureType(), TFiguretype::FIG_tracer);
    QAction *erase = appli->menus().action(TCommandId::cmdEraseTrace);
    EXPECT_EQ(erase->text(), QStringLiteral("軌跡消去(&E)"));
    EXPECT_TRUE(erase->isEnabled());
    EXPECT_TRUE(erase->isVisible());
    // With the locus mark selected, the figure-property command is disabled while the erase
    // command is enabled and visible.
    EXPECT_FALSE(appli->menus().action(TCommandId::cmdFigureProperty)->isEnabled());
    clickAt(3, 2); // nothing there: the selection goes
    EXPECT_FALSE(erase->isEnabled());
}

TEST_F(MainWindowTest, CtrlZUndoesAndCtrlYOrCtrlShiftZRedoes)
{
    QAction *undo = appli->menus().action(TCommandId::cmdUndo);
    QAction *redo = appli->menus().action(TCommandId::cmdRedo);
    ASSERT_TRUE(undo && redo);
    EXPECT_EQ(undo->text(), QStringLiteral("元に戻す(&U)"));
    EXPECT_EQ(redo->text(), QStringLiteral("やり直し(&R)"));
    // The redo action carries both shortcuts, in this order.
    EXPECT_EQ(redo->shortcuts(),
        (QList<QKeySequence> {
            QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) }));
    // The edit menu is found by its object name under the menu bar.
    auto *edit = window.menuBar()->findChild<QMenu *>(QStringLiteral("mnuEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->actions().contains(undo) && edit->actions().contains(redo));
    EXPECT_TRUE(window.commandToolbar()->actions().contains(undo));
    EXPECT_TRUE(window.commandToolbar()->actions().contains(redo));
    EXPECT_FALSE(undo->icon().isNull());
    // A new document has nothing to undo or redo.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    appli->tools().pointTool()->setChecked(true);
    clickAt(-1, 0);
    clickAt(1, 0);
    ASSERT_EQ(field().count(), base + 2);
    EXPECT_TRUE(undo->isEnabled());
    // Each Ctrl+Z takes back one point; after the second, the history is empty and undo turns off.
    QTest::keyClick(window.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field().count(), base + 1);
    EXPECT_TRUE(redo->isEnabled());
    QTest::keyClick(window.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field().count(), base);
    EXPECT_FALSE(undo->isEnabled());
    QTest::keyClick(window.view(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(field().count(), base + 1);
    // Ctrl+Shift+Z is the second redo shortcut. It replays the last point, after which redo turns
    // off.
    QTest::keyClick(window.view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field().count(), base + 2);
    EXPECT_FALSE(redo->isEnabled());
}

TEST_F(MainWindowTest, TheToolbarCustomisationCanBeCancelled)
{
    QAction *line = tool(TFiguretype::FIG_line);
    ASSERT_TRUE(line->isVisible());
    TfrmCustomizeToolbar *w = appli->tools().customizeWindow();
    // customise() blocks in the dialog's own event loop, so the zero timer runs once that loop
    // spins. Passing w as context drops the call if w is gone.
    QTimer::singleShot(0, w, [w] {
        w->list()->item(1)->setCheckState(Qt::Unchecked);
        // Rejecting discards the unchecked item, so the line tool must stay visible on the
        // toolbar.
        w->reject();
    });
    EXPECT_FALSE(appli->tools().customise());
    EXPECT_TRUE(line->isVisible());
    QTimer::singleShot(0, w, [w] {
        // The entry is found by its text instead of by index, so changes in list order do not move
        // the check to another tool.
        for (int i = 0; i < w->list()->count(); ++i)
            if (w->list()->item(i)->text().contains(QStringLiteral("点1,点2を通る直線")))
                w->list()->item(i)->setCheckState(Qt::Unchecked);
        w->accept();
    });
    EXPECT_TRUE(appli->tools().customise());
    EXPECT_FALSE(line->isVisible());
    // Hiding an action from the toolbar leaves its menu entry visible.
    EXPECT_TRUE(appli->tools().menuAction(TFiguretype::FIG_line)->isVisible()); // still in the menu
}

TEST_F(MainWindowTest, AGraphThroughTheFormulaDialogFollowsItsOrigin)
{
    appli->tools().pointTool()->setChecked(true);
    // The point at the origin is made and selected; the graph tool then takes it as the graph's
    // origin.
    clickAt(0, 0);
    QAction *graphTool = tool(TFiguretype::FIG_function);
    ASSERT_TRUE(graphTool->isEnabled());
    bool sawError = false;
    // trigger() opens the modal formula dialog and waits in its loop. This lambda runs inside that
    // loop to type into the dialog and press OK.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *d = dynamic_cast<TFrmFormula *>(dialog);
        ASSERT_NE(d, nullptr);
        // The typeset preview: ink, and red only where the formula breaks off.
        const auto inks = [d] {
            int black = 0, red = 0;
            const QImage &img = d->previewImage();
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb p = img.pixel(x, y);
                    black += qRed(p) < 80 && qGreen(p) < 80 ? 1 : 0;
                    red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80 ? 1 : 0;
                }
            return std::make_pair(black, red);
        };
        // The formula "x^2-" stops after the minus, so OK is disabled and the status line explains
        // why.
        QTest::keyClicks(d->edit(), QStringLiteral("x^2-"));
        sawError = !d->okButton()->isEnabled() && !d->statusLabel()->text().isEmpty();
        EXPECT_GT(inks().first, 20);
        EXPECT_GT(inks().second, 5);
        // The added "2" completes the formula to x^2−2, which enables OK and removes every red
        // pixel.
        QTest::keyClicks(d->edit(), QStringLiteral("2"));
        EXPECT_TRUE(d->okButton()->isEnabled());
        EXPECT_GT(inks().first, 20);
        EXPECT_EQ(inks().second, 0);
        d->okButton()->click();
    });
    graphTool->trigger();
    // sawError is checked only after trigger returns, because an expectation made before the
    // dialog closes would not see the flag.
    EXPECT_TRUE(sawError);
    // The count is base + 2: the origin point and the graph.
    ASSERT_EQ(field().count(), base + 2);
    auto *g = static_cast<TShapeFunction *>(field().last());
    EXPECT_EQ(g->getFigureType(), TFiguretype::FIG_function);
    // The vertex of x^2−2 about the origin (0, 0) lies at (0, −2), where the raw distance must be
    // 0.
    EXPECT_EQ(g->rawDistance({ 0, -2 }, appli->screen().getModelPerPixel()), 0); // the vertex

    // Drag the origin point: the parabola goes with it.
    auto *origin = static_cast<TShapeDot *>(field().item(base));
    // The press lands on the origin point, and the drag in two steps moves it to (1, 1).
    QTest::mousePress(window.view(), Qt::LeftButton, Qt::NoModifier, px(0, 0));
    QTest::mouseMove(window.view(), px(0.5, 0.5));
    QTest::mouseMove(window.view(), px(1, 1));
    QTest::mouseRelease(window.view(), Qt::LeftButton, Qt::NoModifier, px(1, 1));
    // The dragged point is allowed 0.03 of a unit off, for the pixel rounding of the mouse
    // positions.
    EXPECT_NEAR(origin->getX(), 1, 0.03);
    // The vertex follows the origin: (1, 1) + (0, −2) = (1, −1).
    EXPECT_EQ(g->rawDistance({ 1, -1 }, appli->screen().getModelPerPixel()),
        0); // the vertex moved to (1, -1)
    EXPECT_EQ(g->rawDistance({ 0, -2 }, appli->screen().getModelPerPixel()), 100);
}

TEST_F(MainWindowTest, ALabelThroughTheFormulaDialogWithItsTypesetPreview)
{
    appli->tools().pointTool()->setChecked(true);
    clickAt(1, 1);
    // The new point is selected, so the label tool attaches the label to it.
    auto *point = field().last();
    QAction *labelTool = tool(TFiguretype::FIG_writing);
    ASSERT_TRUE(labelTool->isEnabled());
    bool emptyRefused = false, sawError = false;
    QTimer::singleShot(0, [&] {
        auto *d = dynamic_cast<TFrmFormula *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        const auto inks = [d] {
            int black = 0, red = 0;
            const QImage &img = d->previewImage();
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb p = img.pixel(x, y);
                    black += qRed(p) < 80 && qGreen(p) < 80 ? 1 : 0;
                    red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80 ? 1 : 0;
                }
            return std::make_pair(black, red);
        };
        // OK must be disabled while the edit is still empty.
        emptyRefused = !d->okButton()->isEnabled();
        // The brace after \frac{1}{ is left open, so the dialog reports an error and draws the
        // broken-off rest in red.
        QTest::keyClicks(d->edit(), QStringLiteral("\\frac{1}{"));
        sawError = d->hasError() && !d->statusLabel()->text().isEmpty();
        EXPECT_GT(inks().second, 5); // the broken-off rest in red
        QTest::keyClicks(d->edit(), QStringLiteral("2}"));
        EXPECT_FALSE(d->hasError());
        EXPECT_TRUE(d->statusLabel()->text().isEmpty());
        EXPECT_GT(inks().first, 20);
        EXPECT_EQ(inks().second, 0);
        // The size entry is chosen by its item data, 20, not by its index; the label later reports
        // that value from pt().
        d->sizeBox()->setCurrentIndex(d->sizeBox()->findData(20));
        d->okButton()->click();
    });
    labelTool->trigger();
    EXPECT_TRUE(emptyRefused);
    EXPECT_TRUE(sawError);
    auto *label = dynamic_cast<TShapeWriting *>(field().last());
    ASSERT_NE(label, nullptr);
    // The label stores the formula as it was typed, not a rendered form.
    EXPECT_EQ(label->writing().text(), QStringLiteral("\\frac{1}{2}"));
    EXPECT_EQ(label->writing().pt(), 20);
    // The selected point becomes the label's parent.
    EXPECT_EQ(label->parents().first(), point);

    // Cancelled: nothing more is built.
    clickAt(1, 1);
    const int count = field().count();
    ASSERT_EQ(appli->model().getSelection().first(), point);
    ASSERT_TRUE(labelTool->isEnabled());
    bool shown = false;
    QTimer::singleShot(0, [&] {
        // Closing the modal dialog instead of pressing OK must leave the document unchanged.
        shown = QApplication::activeModalWidget() != nullptr;
        if (shown)
            QApplication::activeModalWidget()->close();
    });
    labelTool->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(field().count(), count);
}

// Answers the file dialogs with one prepared name each.
class OneNameDialogs : public TFileDialogs
{
public:
    // Every file question is answered with the same path, so a save and a later open in one test
    // reach one file.
    explicit OneNameDialogs(QString name)
        : fName(std::move(name))
    { }
    // The caption and filter arguments are ignored.
    QString openDialog(const QString &, const QString &) override { return fName; }
    QString saveDialog(const QString &, const QString &, const QString &) override { return fName; }

private:
    QString fName;
};

TEST_F(MainWindowTest, SaveNewOpenBringsTheFigureBack)
{
    // The temporary folder and the saved file are removed when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lesson.znt"));
    // install returns the dialogs it replaces, and they are put back at the end for later tests.
    auto previous = TFileDialogs::install(std::make_unique<OneNameDialogs>(path));
    appli->tools().pointTool()->setChecked(true);
    clickAt(-1, 0);
    clickAt(1, 0);
    clickAt(0, 1);
    tool(TFiguretype::FIG_gaisetsuen)->trigger();
    // A document without a name asks for one on Ctrl+S and gets the prepared path, which then
    // appears in the title.
    QTest::keyClick(window.view(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("zarno - lesson.znt"));
    // Since the document was just saved, a new document is made without asking, so no scripted
    // dialog is shown.
    QTest::keyClick(window.view(), Qt::Key_N, Qt::ControlModifier); // saved: no question
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(field().count(), base);
    // The plain O key opens the prepared path and brings back all four shapes: three points and
    // the circle.
    QTest::keyClick(window.view(), Qt::Key_O); // the plain O opens
    ASSERT_EQ(field().count(), base + 4);
    EXPECT_EQ(field().last()->getFigureType(), TFiguretype::FIG_gaisetsuen);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("zarno - lesson.znt"));
    TFileDialogs::install(std::move(previous));
}

TEST_F(MainWindowTest, TheWelcomeChoiceIsKeptInTheSettingsAcrossARestart)
{
    // After the fixture removed the settings, the welcome dialog is due at the start.
    EXPECT_TRUE(TfrmTutorial::shouldShowAtStart());
    {
        TfrmTutorial welcome(&window);
        welcome.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&welcome));
        auto *again = welcome.findChild<QCheckBox *>();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->text(), QStringLiteral("このメッセージを次回起動時に再び表示する。"));
        EXPECT_TRUE(again->isEnabled());
        EXPECT_TRUE(again->isChecked());
        // The click lands 8 px from the box's left edge, on the check indicator, as a user's click
        // would.
        QTest::mouseClick(again, Qt::LeftButton, Qt::NoModifier, QPoint(8, again->height() / 2));
        EXPECT_FALSE(again->isChecked());
        // Accepting takes the checkbox's state as the welcome choice.
        welcome.accept();
    }
    // A clean end writes the settings; the next start reads them.
    appli.reset();
    const QString file = QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                             .filePath(QStringLiteral("zarno.zni"));
    EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    // A new application object on the same window reads the stored choice back.
    appli = std::make_unique<TAppli>(window);
    EXPECT_FALSE(TfrmTutorial::shouldShowAtStart());
    TfrmTutorial welcome(&window);
    EXPECT_FALSE(welcome.showAgain());
    // Checked again, and the choice goes back.
    welcome.findChild<QCheckBox *>()->setChecked(true);
    welcome.accept();
    appli.reset();
    appli = std::make_unique<TAppli>(window);
    EXPECT_TRUE(TfrmTutorial::shouldShowAtStart());
}

TEST_F(MainWindowTest, TheToolbarLayoutTheWindowSizeAndTheFoldersComeBackAfterARestart)
{
    // The tool bar starts vertical.
    ASSERT_TRUE(appli->tools().isToolbarVertical());
    tool(TFiguretype::FIG_senbun)->setVisible(false);
    appli->tools().setToolbarVertical(false);
    window.resize(777, 555);
    appli->controller().loadSave().lastImageFolder = QStringLiteral("/tmp/画像");
    appli->controller().loadSave().lastDocumentFolder = QStringLiteral("/tmp/図");
    appli.reset();
    // The window is resized before the restart, so the later size check proves the size came back
    // from the settings.
    window.resize(900, 700); // the size a new window starts with
    appli = std::make_unique<TAppli>(window);
    EXPECT_FALSE(tool(TFiguretype::FIG_senbun)->isVisible());
    EXPECT_TRUE(tool(TFiguretype::FIG_line)->isVisible());
    EXPECT_FALSE(appli->tools().isToolbarVertical());
    EXPECT_EQ(window.size(), QSize(777, 555));
    EXPECT_EQ(appli->controller().loadSave().lastImageFolder, QStringLiteral("/tmp/画像"));
    EXPECT_EQ(appli->controller().loadSave().lastDocumentFolder, QStringLiteral("/tmp/図"));
    // As the other tests expect it.
    tool(TFiguretype::FIG_senbun)->setVisible(true);
    appli->tools().setToolbarVertical(true);
    window.resize(900, 700);
}

TEST(QtTexts, StandardButtonsAndFileDialogsSpeakJapanese)
{
    // The returned translator may be null, and is removed and deleted at the end only when
    // present, so later tests in the process see no extra translation.
    QTranslator *translator = TZarnoApplication::installQtTranslations();
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().toStdString(), "はい(&Y)");
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().toStdString(), "キャンセル");
    QFileDialog dialog(nullptr, QString(), QDir::tempPath());
    // Without the native dialog, the file dialog's labels and buttons exist as child widgets that
    // can be read.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList labels;
    // Label and button texts are gathered into one list, which failing expectations print.
    for (QLabel *l : dialog.findChildren<QLabel *>())
        labels << l->text();
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        labels << b->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("ファイル名(&N):")))
        << labels.join(u' ').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("保存(&S)"))) << labels.join(u' ').toStdString();
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

TEST(SingleInstance, ASecondStartIsRefusedAndHandsItsDocumentToTheFirst)
{
    // The process id makes the name unique per test run, so parallel runs do not claim each
    // other's lock.
    const QString name = QStringLiteral("zarno_test_%1").arg(QCoreApplication::applicationPid());
    TSingleInstance first(name);
    QStringList handed;
    // The first instance records each document handed over by later starts, in order.
    first.onActivate = [&](const QString &document) { handed << document; };
    ASSERT_TRUE(first.claim());
    const QString document = QStringLiteral("/tmp/授業 1.znt");
    TSingleInstance second(name);
    // A later claim fails and hands its document to the first. The hand-over arrives through the
    // event loop, so qWaitFor spins it for up to two seconds.
    EXPECT_FALSE(second.claim(document));
    EXPECT_TRUE(QTest::qWaitFor([&] { return handed.size() == 1; }, 2000));
    // A start without a document hands over an empty string, which the first instance records as
    // well.
    TSingleInstance third(name); // no document: it only comes forward
    EXPECT_FALSE(third.claim());
    EXPECT_TRUE(QTest::qWaitFor([&] { return handed.size() == 2; }, 2000));
    EXPECT_EQ(handed, (QStringList { document, QString() }));
}

// A lock that cannot be made is no running program: the start goes on and
// says why, instead of ending without a word.
TEST(SingleInstance, ALockThatCannotBeMadeStartsAnywayAndSaysWhy)
{
    const QString name
        = QStringLiteral("zarno_test_blocked_%1").arg(QCoreApplication::applicationPid());
    // The lock is expected in the runtime folder, so the test needs one to exist.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    ASSERT_FALSE(runtime.isEmpty());
    // A folder where the lock file should be.
    const QString blocker = QDir(runtime).filePath(name + QStringLiteral(".lock"));
    // A folder with a subfolder sits where the lock file would go, so the lock cannot be created
    // there.
    ASSERT_TRUE(QDir().mkpath(QDir(blocker).filePath(QStringLiteral("inside"))));
    TSingleInstance instance(name);
    // The claim still returns true, so the start goes on, and problem() carries the reason.
    EXPECT_TRUE(instance.claim(QStringLiteral("/tmp/a.znt")));
    EXPECT_FALSE(instance.problem().isEmpty());
    // Once the blocking folder is gone, the same name claims normally and reports no problem.
    QDir(blocker).removeRecursively();

    // The usual first start has nothing to say.
    TSingleInstance usual(name);
    EXPECT_TRUE(usual.claim());
    EXPECT_TRUE(usual.problem().isEmpty());
}

TEST(SaveGraphicfileDialog, ShowsThePropertyMarksBadValuesAndRefusesThem)
{
    // The scripted dialogs capture the error messages that validation shows, without showing real
    // boxes.
    test::ScopedScriptedDialogs messages;
    TGraphicfileProperty property;
    property.scaleType = TGraphicFileScaletype::gstHAxe1;
    // The box size is clamped to 500 when shown; the 600 set here appears as "500".
    property.boxSizeMm = 600; // beyond 500: shown as the maximum
    property.hAxe1_mm = 12;
    property.fontScaleType = TGraphicFileFontScaletype::fstSameAsDisplay;
    QTemporaryDir dir;
    TSaveGraphicfileDialogWidget dialog(
        nullptr, dir.filePath(QStringLiteral("figure.jpg")), property, 53);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("名前を付けて画像ファイルを保存"));
    EXPECT_EQ(dialog.fileDialog()->nameFilters(),
        (QStringList { QStringLiteral("jpeg file (*.jpg)"),
            QStringLiteral("enhanced metafile (*.emf)"), QStringLiteral("svg file (*.svg)"),
            QStringLiteral("pdf file (*.pdf)") }));
    EXPECT_EQ(dialog.boxEdit()->text(), QStringLiteral("500"));
    EXPECT_EQ(dialog.unitEdit()->text(), QStringLiteral("12"));
    EXPECT_TRUE(dialog.unitRadio()->isChecked());
    // The unit row is chosen because the scale type is gstHAxe1, and fstSameAsDisplay selects the
    // same-size font option.
    EXPECT_TRUE(dialog.sameRadio()->isChecked());
    // Only the chosen row's edit takes input.
    EXPECT_FALSE(dialog.boxEdit()->isEnabled());
    EXPECT_TRUE(dialog.unitEdit()->isEnabled());

    // The x-unit range for an 8-unit area is 5…53 mm.
    dialog.unitEdit()->setText(QStringLiteral("54"));
    EXPECT_TRUE(TSaveGraphicfileDialogWidget::markedOutOfRange(dialog.unitEdit()));
    EXPECT_TRUE(dialog.unitEdit()->font().underline());
    EXPECT_FALSE(dialog.validateAndTake());
    ASSERT_EQ(messages->shown.size(), 1);
    EXPECT_EQ(
        messages->shown[0].text, QStringLiteral("x 座標の1の長さは5〜53mmでなければなりません。"));
    // 20 lies in 5…53, which clears the mark.
    dialog.unitEdit()->setText(QStringLiteral("20"));
    EXPECT_FALSE(TSaveGraphicfileDialogWidget::markedOutOfRange(dialog.unitEdit()));
    // The square row is chosen and given 29, one below its lower bound of 30, so validation
    // refuses it with a message.
    dialog.boxRadio()->setChecked(true);
    dialog.boxEdit()->setText(QStringLiteral("29"));
    EXPECT_FALSE(dialog.validateAndTake());
    EXPECT_EQ(messages->shown.back().text,
        QStringLiteral("正方形の1辺は30〜500mmでなければなりません。"));
    // 120 is valid. The resize font option is chosen as well, so the taken property has gstInBox,
    // 120, fstResize, and still the unit length of 20.
    dialog.boxEdit()->setText(QStringLiteral("120"));
    dialog.resizeRadio()->setChecked(true);
    ASSERT_TRUE(dialog.validateAndTake());
    const TGraphicfileProperty taken = dialog.property();
    EXPECT_EQ(taken.scaleType, TGraphicFileScaletype::gstInBox);
    EXPECT_EQ(taken.boxSizeMm, 120);
    EXPECT_EQ(taken.hAxe1_mm, 20);
    EXPECT_EQ(taken.fontScaleType, TGraphicFileFontScaletype::fstResize);

    // Another filter gives the typed name its extension.
    emit dialog.fileDialog()->filterSelected(QStringLiteral("enhanced metafile (*.emf)"));
    auto *name = dialog.fileDialog()->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("figure.emf"));
    // When an environment variable names a folder, a picture of the dialog is saved there;
    // otherwise nothing is written.
    if (!qEnvironmentVariableIsEmpty("ZARNO_SHOT_DIR")) {
        dialog.resize(900, 640);
        dialog.grab().save(qEnvironmentVariable("ZARNO_SHOT_DIR") + QStringLiteral("/dialog.png"));
    }
}

TEST(SaveGraphicfileDialog, ATinyUnitRangeHidesTheUnitRow)
{
    test::ScopedScriptedDialogs messages;
    TGraphicfileProperty property; // gstHAxe1
    // An upper bound of 1 is below the smallest unit length of 5, so the unit row is disabled and
    // hidden and the square row is chosen. The .emf name selects the matching filter.
    TSaveGraphicfileDialogWidget dialog(nullptr, QStringLiteral("x.emf"), property, 1);
    EXPECT_TRUE(dialog.boxRadio()->isChecked());
    EXPECT_FALSE(dialog.unitRadio()->isEnabled());
    EXPECT_TRUE(dialog.unitRadio()->isHidden());
    EXPECT_EQ(
        dialog.fileDialog()->selectedNameFilter(), QStringLiteral("enhanced metafile (*.emf)"));
}

} // namespace
