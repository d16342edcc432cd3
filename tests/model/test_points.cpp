/*
 * Tests points on the field: free points moved by drags, points whose coordinates come from
 * formulas, fixed points, and how a zahyou is saved, reloaded and edited through a dialog. The
 * PointTest fixture registers the parent class for points and builds each point through the
 * factory into one shape store. It redraws that store onto a fake surface and keeps the list of
 * what was drawn. A scripted dialog replaces the installed coordinate dialog in each test that
 * needs one, and TearDown removes it. The last test checks a zahyou's stack of saved states on its
 * own.
 */
#include "core/exceptions.h"
#include "model/dialogfacades.h"
#include "model/parentnil2dot.h"
#include "model/shapedot.h"
#include "model/shapefactory.h"
#include "support/fake_surface.h"
#include "support/figure_list.h"
#include "support/guidance_names.h"
#include "support/memory_document.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace zarno;
using namespace zarno::test;

namespace {

// Stands in for the coordinate dialog: edits the zahyou, then answers.
class ScriptedZahyouDialog : public TZahyouDialogFacade
{
public:
    // Runs on each open; it may edit the zahyou and its return value is the dialog's answer, for
    // example setting x to "7" and then cancelling.
    std::function<int(TZahyou &)> script;
    // Counts opens, so a test can check one open per setupProperty call.
    int opened = 0;
    int editZahyou(TCalcFormulaFacade &, TCalcFormulaFacade &, TZahyou &zahyou) override
    {
        ++opened;
        return script(zahyou);
    }
};

class PointTest : public ::testing::Test
{
protected:
    void SetUp() override { factory.registerClass(std::make_unique<TParentNil2dotClass>()); }
    // Uninstalls the scripted dialog so that none stays installed for the next test.
    void TearDown() override { TZahyouDialogFacade::install(nullptr); }

    TShapeDot *newPoint(double x, double y)
    {
        // The position is set while the dot is still in the factory's store; the whole store is
        // then handed to field.
        TShapeStore built = factory.create(TFiguretype::FIG_dotOnField, TShapeList());
        auto *dot = static_cast<TShapeDot *>(built.first());
        dot->setInitialXY({ x, y });
        field.takeAllFrom(built);
        return dot;
    }
    TParentSomething2dot &relationOf(TShapeDot *d)
    {
        // Casts without a check, assuming the relation is a TParentSomething2dot, as it is for
        // points built by this fixture.
        return *static_cast<TParentSomething2dot *>(d->relation());
    }
    void redraw()
    {
        FakeSurface surface;
        TDrawStatus status { TCurrentDrawStatus::Dragging, false };
        field.drawField(status, surface);
        // Keeps the surface's record of drawn items so a test can count them, such as one entry
        // when only q is drawable.
        drawn = surface.drawn;
    }
    ScriptedZahyouDialog *installDialog(std::function<int(TZahyou &)> script)
    {
        auto d = std::make_unique<ScriptedZahyouDialog>();
        d->script = std::move(script);
        ScriptedZahyouDialog *raw = d.get();
        TZahyouDialogFacade::install(std::move(d));
        return raw;
    }

    InstalledGuidanceNames creator;
    TShapeFactory factory;
    TShapeStore field;
    QStringList drawn;
};

TEST_F(PointTest, AFreePointMovesExactlyByTheDragOffset)
{
    TShapeDot *p = newPoint(1.25, -3);
    // Worked: (1.25, -3) + (0.5, 2.125) = (1.75, -0.875).
    p->moveXYOffsetXY(0.5, 2.125);
    redraw();
    EXPECT_EQ(p->getXY(), (TModelPoint { 1.75, -0.875 }));
    EXPECT_TRUE(p->isChanged());
    // A pick point offset by (3, 4) from the point is at distance 5, a 3-4-5 triangle.
    EXPECT_DOUBLE_EQ(p->rawDistance({ 1.75 + 3, -0.875 + 4 }, {}), 5);
    EXPECT_EQ(p->getFigureType(), TFiguretype::FIG_dotOnField);
    EXPECT_EQ(p->propertyType(), TPropertyType::DotCoordinates);
}

TEST_F(PointTest, AFormulaCoordinateComesBackAfterADrag)
{
    TShapeDot *p = newPoint(0, 0);
    TParentSomething2dot &r = relationOf(p);
    // With x no longer free, x comes from xstr once prepareFormulas has run, so the drag changes
    // only y: (0, 0) + (1, 1) gives x = 2, y = 1.
    r.zahyou().setFXfree(false);
    r.zahyou().setXstr(QStringLiteral("2"));
    r.prepareFormulas();
    p->moveXYOffsetXY(1, 1);
    redraw();
    EXPECT_DOUBLE_EQ(p->getX(), 2);
    EXPECT_DOUBLE_EQ(p->getY(), 1);
}

TEST_F(PointTest, APointWithoutAValueIsNeitherDrawnNorPicked)
{
    TShapeDot *p = newPoint(0, 0);
    TShapeDot *q = newPoint(1, 1);
    TParentSomething2dot &r = relationOf(p);
    r.zahyou().setFXfree(false);
    // The square root of -1 has no real value, so the point has no position to show.
    r.zahyou().setXstr(QStringLiteral("sqrt(-1)"));
    r.prepareFormulas();
    redraw();
    EXPECT_FALSE(p->isDrawable());
    // An undrawable point reports 100, so a pick never chooses it.
    EXPECT_EQ(p->rawDistance({ 0, 0 }, {}), 100);
    EXPECT_EQ(drawn.size(), 1); // only q
    // It keeps its last position, which is what a document saved now holds.
    EXPECT_EQ(p->getXY(), (TModelPoint { 0, 0 }));
    field.renumber();
    const QString saved = savedFigureList(field).lines().join(QLatin1Char('\n'));
    EXPECT_TRUE(saved.contains(QStringLiteral("<x>0</x><y>0</y>"))) << saved.toStdString();
    // Case-insensitive, so neither "nan" nor "NaN" may appear in the saved text.
    EXPECT_FALSE(saved.contains(QStringLiteral(">nan<"), Qt::CaseInsensitive));
    // A formula that does not even compile behaves the same.
    r.zahyou().setXstr(QStringLiteral("2+*"));
    r.prepareFormulas();
    redraw();
    EXPECT_FALSE(p->isDrawable());
    // Back to a number: the point returns.
    r.zahyou().setXstr(QStringLiteral("3"));
    r.prepareFormulas();
    redraw();
    EXPECT_TRUE(p->isDrawable());
    EXPECT_EQ(p->getX(), 3);
    // The other point is untouched: q keeps x = 1.
    EXPECT_EQ(q->getX(), 1);
}

TEST_F(PointTest, FixedPointsNeverMove)
{
    TShapeList none;
    TParentNil2dotClass cls;
    std::unique_ptr<TShapeDot> made = cls.createDotWithZahyou(TFiguretype::FIG_genten,
        TZahyou::createFormulaZahyou(), TParentSomething2dotClass::Mode::mProgram, none);
    TShapeDot *origin = made.get();
    // Fixed, the origin ignores the (5, 5) drag and stays at (0, 0).
    origin->setFixed(true);
    origin->setCanDelete(false);
    field.add(std::move(made));
    origin->moveXYOffsetXY(5, 5);
    redraw();
    EXPECT_EQ(origin->getXY(), (TModelPoint { 0, 0 }));
    try {
        // A formula zahyou cannot become free; the setter throws ESouteigai, and reaching FAIL
        // means it did not throw.
        relationOf(origin).zahyou().setFXfree(true);
        FAIL();
    } catch (const ESouteigai &e) {
        EXPECT_EQ(e.detail(), QStringLiteral("この座標を自由移動にすることはできません。"));
    }
}

TEST_F(PointTest, SavingAFreePointStoresItsPositionAsFormulaTexts)
{
    TShapeDot *p = newPoint(0, 0);
    // The stale text must not survive: saving a free point writes its current position as its
    // formula texts.
    relationOf(p).zahyou().setXstr(QStringLiteral("sin(1)")); // left over from an earlier formula
    p->moveXYOffsetXY(1.5, 2);
    field.renumber();
    MemoryWriter w = savedFigureList(field);
    const QString text = w.lines().join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("<fXfree>true</fXfree><fYfree>true</fYfree>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<xstr>1.5</xstr><ystr>2</ystr>")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("<fCanMoveAnywhere>true</fCanMoveAnywhere><x>1.5</x><y>2</y>")));

    TShapeStore loaded;
    // Reads the written figureList element back into a fresh store.
    factory.readAll(*w.root().findChild(QStringLiteral("figureList")), loaded);
    ASSERT_EQ(loaded.count(), 1);
    auto *back = static_cast<TShapeDot *>(loaded.first());
    EXPECT_EQ(back->getXY(), (TModelPoint { 1.5, 2 }));
    EXPECT_TRUE(relationOf(back).isXFree());
    EXPECT_TRUE(relationOf(back).isYFree());
    // The loaded point is still free in x, so a drag moves it: 1.5 + 1 = 2.5.
    back->moveXYOffsetXY(1, 0);
    EXPECT_EQ(back->getX(), 2.5);
}

TEST_F(PointTest, TinyAndHugeFreePositionsComeBackFromTheirFormulaTexts)
{
    TShapeDot *p = newPoint(1.2e-17, -3.5e21);
    field.renumber();
    MemoryWriter w = savedFigureList(field);
    TShapeStore loaded;
    factory.readAll(*w.root().findChild(QStringLiteral("figureList")), loaded);
    auto *back = static_cast<TShapeDot *>(loaded.first());
    auto &relation = static_cast<TParentSomething2dot &>(*back->relation());
    // The text is plain decimal, with no exponent, so it can be read as a formula.
    EXPECT_EQ(relation.zahyou().xstr(), QStringLiteral("0.000000000000000012"));
    // The texts are formulas: read as formulas they give the position again.
    relation.zahyou().setFXfree(false);
    relation.zahyou().setFYfree(false);
    relation.prepareFormulas();
    // Recomputes the point from the freshly compiled formulas before its position is read.
    back->relation()->calcChildren(nullptr);
    EXPECT_DOUBLE_EQ(back->getX(), 1.2e-17);
    EXPECT_DOUBLE_EQ(back->getY(), -3.5e21);
    // The original point keeps its value exactly.
    EXPECT_EQ(p->getX(), 1.2e-17);
}

TEST_F(PointTest, TheCoordinateDialogCancelledThreeTimesLeavesTheZahyou)
{
    TShapeDot *p = newPoint(0, 0);
    ScriptedZahyouDialog *dialog = installDialog([](TZahyou &z) {
        z.setFXfree(false);
        z.setXstr(QStringLiteral("7"));
        return int(TZahyouDialogFacade::mrCancel);
    });
    // Each cancel must undo the script's edits: x stays free with text "0", and no saved state is
    // left pushed.
    for (int i = 0; i < 3; ++i) {
        p->setupProperty();
        EXPECT_TRUE(relationOf(p).zahyou().fXfree());
        EXPECT_EQ(relationOf(p).zahyou().xstr(), QStringLiteral("0"));
        EXPECT_EQ(relationOf(p).zahyou().pushedCount(), 0);
    }
    EXPECT_EQ(dialog->opened, 3);

    // Clears the flag so that isChanged below reflects only the accepted edit.
    p->clearChanged();
    // Replaces the cancelling dialog with one that answers OK.
    installDialog([](TZahyou &z) {
        z.setFXfree(false);
        z.setXstr(QStringLiteral("7"));
        return int(TZahyouDialogFacade::mrOk);
    });
    p->setupProperty();
    redraw();
    EXPECT_EQ(p->getX(), 7);
    EXPECT_TRUE(p->isChanged());
    EXPECT_EQ(relationOf(p).zahyou().pushedCount(), 0);
}

TEST_F(PointTest, ACancelledDialogAtCreationMakesNothing)
{
    class AskingClass : public TParentNil2dotClass
    {
    public:
        bool needsDialogAtCreation(Mode mode) const override { return mode == Mode::mInteractive; }
    };
    AskingClass cls;
    installDialog([](TZahyou &) { return int(TZahyouDialogFacade::mrCancel); });
    TShapeStore out;
    // With the third argument true the class asks the dialog, and its cancel leaves the store
    // empty; with false, as when loading, nothing is asked and one point is made.
    cls.s_createShapes2shapeList(out, TFiguretype::FIG_dotOnField, true, TShapeList());
    EXPECT_TRUE(out.isEmpty());
    cls.s_createShapes2shapeList(
        out, TFiguretype::FIG_dotOnField, false, TShapeList()); // loading asks nothing
    ASSERT_EQ(out.count(), 1);
}

TEST(Zahyou, SavedStates)
{
    auto z = TZahyou::createFreeZahyou();
    z->setXstr(QStringLiteral("a"));
    // Trace: a, b and c are pushed, so the fourth push throws. Then pop restores c over d.
    // clearPushed drops b without restoring it, so x stays c. The next pop restores a, which
    // leaves the stack empty.
    z->pushCurrent();
    z->setXstr(QStringLiteral("b"));
    z->pushCurrent();
    z->setXstr(QStringLiteral("c"));
    z->pushCurrent();
    try {
        z->pushCurrent();
        FAIL();
    } catch (const ESouteigai &e) {
        EXPECT_EQ(e.detail(), QStringLiteral("情報は既にpushされています。"));
    }
    z->setXstr(QStringLiteral("d"));
    z->pop();
    EXPECT_EQ(z->xstr(), QStringLiteral("c"));
    z->clearPushed();
    EXPECT_EQ(z->xstr(), QStringLiteral("c"));
    z->pop();
    EXPECT_EQ(z->xstr(), QStringLiteral("a"));
    // On an empty stack both pop and clearPushed throw the same error.
    for (auto op : { &TZahyou::pop, &TZahyou::clearPushed }) {
        try {
            ((*z).*op)();
            FAIL();
        } catch (const ESouteigai &e) {
            EXPECT_EQ(e.detail(), QStringLiteral("情報がpushされていません。"));
        }
    }
    auto formula = TZahyou::createFormulaZahyou();
    EXPECT_FALSE(formula->fXfree());
    // A formula zahyou cannot be made free, unlike the free one, whose y is still free.
    EXPECT_FALSE(formula->canBeFree());
    EXPECT_TRUE(z->fYfree());
}

} // namespace
