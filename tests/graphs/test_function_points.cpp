/*
 * Tests two things: the record of a drawn curve, and points placed on function graphs. The record
 * keeps a fixed number of (s, t) points, each marked as starting a new piece, and answers box
 * hits, index ranges and nearest-by-s queries. Points on graphs are built through a TShapeFactory,
 * kept in one TShapeStore and drawn onto a FakeSurface, and the tests draw after each change
 * before checking positions. They check that such a point keeps its parameter as the origin moves,
 * stays in the domain, hides where the formula has no value, and reads back from the document
 * unchanged.
 */
#include "core/exceptions.h"
#include "graphs/dot2function.h"
#include "graphs/function2dot.h"
#include "graphs/nearestpoint.h"
#include "graphs/shapefunction.h"
#include "model/modelclasses.h"
#include "model/parentnil2dot.h"
#include "model/shapedot.h"
#include "model/shapefactory.h"
#include "support/fake_surface.h"
#include "support/figure_list.h"
#include "support/guidance_names.h"
#include "support/memory_document.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

using namespace zarno;
using namespace zarno::test;

namespace {

// ---------------------------------------------------------------- the record

// A record of the given points, each with its piece-start mark.
TNearestPointForDotOnFunction record(
    std::initializer_list<std::pair<TModelPointST, bool>> points, int room = 0)
{
    // A room of 0 sizes the record to the points given. Capacity is set before any add, because an
    // add beyond the capacity throws. The tests add points in rising s.
    TNearestPointForDotOnFunction r;
    r.setCapacity(room ? room : int(points.size()));
    for (const auto &[p, starts] : points)
        r.add(starts, p);
    return r;
}

TEST(DrawnCurveRecord, HitsTheBoxWhereTheDrawnCurvePassesThroughIt)
{
    // An empty record with room for 8 hits no box and has no range.
    const TNearestPointForDotOnFunction empty = record({}, 8);
    EXPECT_FALSE(empty.hitsBox({ -1, 1, -1, 1 }));
    EXPECT_FALSE(empty.findRange(-1, 1).isSet());

    // Two pieces: a steep one from (0, 10) to (1, -10), and from (2, 10) a
    // new piece starting at (3, -10).
    const TNearestPointForDotOnFunction r = record({ { { 0, 10 }, true }, { { 1, -10 }, false },
        { { 2, 10 }, true }, { { 3, -10 }, true }, { { 4, 0 }, false } });
    // A box is given as s from, s to, t from, t to. A box is hit where a recorded point lies
    // inside it. It is also hit where a segment between consecutive points crosses it in t, but
    // not when the second point starts a new piece.
    struct Case
    {
        TModelRectST box;
        bool hit;
        const char *why;
    } cases[] = {
        { { -0.5, 0.5, 9, 11 }, true, "only the first point in the box's s interval" },
        { { 3.5, 4.5, -1, 1 }, true, "only the last point" },
        { { 0, 1, -1, 1 }, true, "a segment from above to below, neither end inside" },
        { { 2, 3, -1, 1 }, false, "the same across the start of a new piece" },
        { { 0.2, 0.8, -1, 1 }, false, "no recorded point in the s interval" },
        { { 5, 6, -100, 100 }, false, "beyond the last point" },
        { { 3, 4, -20, -11 }, false, "below both ends" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(r.hitsBox(c.box), c.hit) << c.why;

    // The points with s in [0.5, 3] are those at s = 1, 2 and 3, which are indices 1 to 3.
    const T_intRangeMinMax range = r.findRange(0.5, 3);
    ASSERT_TRUE(range.isSet());
    EXPECT_EQ(range.getMin(), 1);
    EXPECT_EQ(range.getMax(), 3);
}

TEST(DrawnCurveRecord, TheNearestPointBySIsFoundByBisection)
{
    // 1000 points with s = i and t = 2i. A query below the first point clamps to index 0, and one
    // above the last clamps to 999.
    TNearestPointForDotOnFunction r;
    r.setCapacity(1000);
    for (int i = 0; i < 1000; ++i)
        r.add(i == 0, { double(i), 2.0 * i });
    EXPECT_EQ(r.nearestIndex(-5), 0);
    EXPECT_EQ(r.nearestIndex(1e9), 999);
    EXPECT_EQ(r.nearestIndex(100.5), 100); // exactly between two: the lower index
    EXPECT_EQ(r.nearestIndex(300.2), 300);
    // 41.7 is nearest to s = 42, so the point is (42, 84).
    EXPECT_EQ(r.pointNearestS(41.7), (TModelPointST { 42, 84 }));

    // An empty record gives index 0 and a point whose s is NaN.
    TNearestPointForDotOnFunction empty;
    EXPECT_EQ(empty.nearestIndex(3), 0);
    EXPECT_TRUE(std::isnan(empty.pointNearestS(3).s));
}

TEST(DrawnCurveRecord, NoValueAndNoRoomAreProgrammingErrors)
{
    TNearestPointForDotOnFunction r;
    r.setCapacity(2);
    // A point whose t is NaN is refused with ESouteigai. Reset then empties the record before it
    // is used again.
    EXPECT_THROW(r.add(true, { 0, std::nan("") }), ESouteigai);
    r.reset();
    r.add(true, { 0, 0 });
    r.add(false, { 1, 1 });
    EXPECT_THROW(r.add(false, { 2, 2 }), ESouteigai);
    // The capacity stays 2, but the points are cleared.
    r.setCapacity(1); // never shrinks; empties
    EXPECT_EQ(r.capacity(), 2);
    EXPECT_TRUE(r.isEmpty());
}

// ---------------------------------------------------------------- points on graphs

class FunctionPointTest : public ::testing::Test
{
protected:
    // The model and graph relations must be registered before the factory can create the figures
    // used below.
    FunctionPointTest()
    {
        registerModelRelationClasses(factory);
        registerGraphRelationClasses(factory);
    }

    // Creates a free point at (x, y) and moves it into field. The returned pointer refers to the
    // figure that field now holds.
    TShapeDot *point(double x, double y)
    {
        TShapeStore built = factory.create(TFiguretype::FIG_dotOnField, TShapeList());
        auto *d = static_cast<TShapeDot *>(built.first());
        d->setInitialXY({ x, y });
        field.takeAllFrom(built);
        return d;
    }
    // The origin is the graph's only parent. The formula is set on the graph's relation, and the
    // field is drawn before the test goes on.
    TShapeFunction *graph(const QString &formula, TShapeDot *origin, bool isY = false)
    {
        TShapeList ps;
        ps.add(origin);
        auto built = factory.createSilently(
            isY ? TFiguretype::FIG_functionY : TFiguretype::FIG_function, ps);
        auto *g = static_cast<TShapeFunction *>(built.first());
        static_cast<TParentDot2Function *>(g->relation())->setFormula(formula);
        field.takeAllFrom(built);
        draw();
        return g;
    }
    // As a click on the graph makes it.
    TShapeDot *pointOn(TShape *graph, double x, double y)
    {
        TShapeList near;
        near.add(graph);
        EXPECT_EQ(TShapeFactory::pointFigureTypeFor(near), TFiguretype::FIG_dotOnFunction);
        TShapeStore built = factory.create(TFiguretype::FIG_dotOnFunction, near);
        auto *d = static_cast<TShapeDot *>(built.first());
        d->setInitialXY({ x, y });
        field.takeAllFrom(built);
        draw();
        return d;
    }
    void draw()
    {
        TDrawStatus status;
        field.drawField(status, surface);
    }

    InstalledGuidanceNames creator;
    TShapeFactory factory;
    TShapeStore field;
    FakeSurface surface;
};

void expectAt(const TShapeDot *d, double x, double y)
{
    EXPECT_NEAR(d->getX(), x, 1e-9);
    EXPECT_NEAR(d->getY(), y, 1e-9);
}

// The click's x, 1.02, becomes the parameter, and y snaps to 1.02² = 1.0404. When the origin moves
// by (1, 1), the point moves to (2.02, 2.0404).
TEST_F(FunctionPointTest, APointOnAParabolaKeepsItsParameterWhenTheOriginMoves)
{
    TShapeDot *origin = point(0, 0);
    TShapeFunction *g = graph(QStringLiteral("x^2"), origin);
    TShapeDot *p = pointOn(g, 1.02, 1.1);
    EXPECT_FALSE(p->canMoveAnywhere());
    EXPECT_EQ(p->propertyType(), TPropertyType::None);
    expectAt(p, 1.02, 1.0404);
    origin->moveXYOffsetXY(1, 1);
    draw();
    expectAt(p, 2.02, 2.0404);

    // A drag follows the cursor's x and ignores its y.
    p->dragTo({ 2, -7 }, {});
    draw();
    expectAt(p, 2, 2); // x = 1 relative to the origin (1, 1)
    // After the drag, the parameter is 1, so the point stays at the origin plus (1, 1²) wherever
    // the origin goes.
    for (TModelPoint o : { TModelPoint { -3, 0.5 }, TModelPoint { 4, -2 } }) {
        origin->moveXYOffsetXY(o.x, o.y);
        draw();
        expectAt(p, origin->getX() + 1, origin->getY() + 1);
    }
}

TEST_F(FunctionPointTest, ADraggedPointStaysWithinTheDomain)
{
    TShapeFunction *g = graph(QStringLiteral("x^2"), point(0, 0));
    // The infinity flags are cleared so that the texts -1 and 2 take effect as the limits.
    g->range().fMinIsInfinity = false;
    g->range().fMaxIsInfinity = false;
    ASSERT_TRUE(g->range().setMinText(QStringLiteral("-1")));
    ASSERT_TRUE(g->range().setMaxText(QStringLiteral("2")));
    draw();
    TShapeDot *p = pointOn(g, 0.5, 0.25);
    // Dragged to x = 5, the point clamps to the max 2, giving y = 4. Dragged to -3, it clamps to
    // -1, giving y = 1.
    p->dragTo({ 5, 0 }, {});
    draw();
    expectAt(p, 2, 4);
    p->dragTo({ -3, 7 }, {});
    draw();
    expectAt(p, -1, 1);
}

TEST_F(FunctionPointTest, OnAnXOfYGraphTheParameterIsY)
{
    TShapeDot *origin = point(0, 0);
    TShapeFunction *g = graph(QStringLiteral("y^2"), origin, true);
    // On an x-of-y graph, the click's y of 1 is the parameter, and x = 1² = 1.
    TShapeDot *p = pointOn(g, 1.1, 1);
    expectAt(p, 1, 1);
    // The origin moves to (-2, 0.5), so the point moves to (-2 + 1, 0.5 + 1).
    origin->moveXYOffsetXY(-2, 0.5);
    draw();
    expectAt(p, -1, 1.5);
    p->dragTo({ 9, -0.5 }, {});
    draw();
    expectAt(p, -1, -0.5); // y = −1 relative to the origin: x = 1 − 2
}

TEST_F(FunctionPointTest, WhereTheFormulaHasNoValueThePointHidesAndComesBack)
{
    TShapeFunction *g = graph(QStringLiteral("sqrt(x)"), point(0, 0));
    // On sqrt(x), a drag to x = -1 gives no value. The point hides but keeps finite coordinates,
    // and a drag to 9 shows it again at (9, 3).
    TShapeDot *p = pointOn(g, 4, 2);
    expectAt(p, 4, 2);
    p->dragTo({ -1, 0 }, {});
    draw();
    EXPECT_TRUE(std::isnan(g->valueAt(-1)));
    EXPECT_FALSE(p->isDrawable());
    // It keeps a position a document can hold.
    EXPECT_TRUE(std::isfinite(p->getX()) && std::isfinite(p->getY()));
    p->dragTo({ 9, 0 }, {});
    draw();
    EXPECT_TRUE(p->isDrawable());
    expectAt(p, 9, 3);
}

// A document saved while a construction has no value must still hold
// numbers only: the reader refuses "nan" and "inf", and the file would open
// only as damaged.
TEST_F(FunctionPointTest, AnOriginWithoutAValueLeavesOnlyNumbersInTheDocument)
{
    TShapeDot *origin = point(1, 0);
    TShapeFunction *g = graph(QStringLiteral("x^2"), origin);
    TShapeDot *p = pointOn(g, 2, 1);
    auto &formula = *static_cast<TParentSomething2dot *>(origin->relation());
    // Clearing setFXfree makes the origin take its x from the formula. sqrt(-1) gives no value, so
    // the origin keeps its last position, (1, 0), and hides along with the point on the graph.
    formula.zahyou().setFXfree(false);
    formula.zahyou().setXstr(QStringLiteral("sqrt(-1)"));
    formula.prepareFormulas();
    draw();
    EXPECT_FALSE(origin->isDrawable());
    EXPECT_FALSE(p->isDrawable());
    expectAt(origin, 1, 0);
    field.renumber();
    const QString text = savedFigureList(field).lines().join(QLatin1Char('\n'));
    // Matches element text that begins with nan or inf, in any case and with an optional minus.
    const QRegularExpression noNumber(
        QStringLiteral(">-?(nan|inf)"), QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(text.contains(noNumber)) << text.toStdString();
    // The value comes back, and everything with it.
    formula.zahyou().setXstr(QStringLiteral("1"));
    formula.prepareFormulas();
    draw();
    EXPECT_TRUE(p->isDrawable());
    expectAt(p, 2, 1);
}

TEST_F(FunctionPointTest, APointReadBackAfterItsOriginMovedIsWhereItWas)
{
    TShapeDot *origin = point(0, 0);
    TShapeFunction *g = graph(QStringLiteral("x^2"), origin);
    TShapeDot *p = pointOn(g, 1, 1);
    origin->moveXYOffsetXY(2, -1);
    draw();
    // Parameter 1 on an origin moved to (2, -1) places the point at (3, 0).
    expectAt(p, 3, 0);
    field.renumber();
    MemoryWriter saved = savedFigureList(field);
    TShapeStore loaded;
    factory.readAll(*saved.root().findChild(QStringLiteral("figureList")), loaded);
    // The three figures in order are the origin, the graph and the point.
    ASSERT_EQ(loaded.count(), 3);
    FakeSurface s;
    TDrawStatus status;
    loaded.drawField(status, s);
    auto *q = static_cast<TShapeDot *>(loaded.item(2));
    EXPECT_EQ(q->getFigureType(), TFiguretype::FIG_dotOnFunction);
    expectAt(q, 3, 0);
    EXPECT_NEAR(static_cast<TParentFunction2dot *>(q->relation())->parameter(), 1, 1e-12);
    // And moving the loaded origin moves it with the graph.
    static_cast<TShapeDot *>(loaded.item(0))->moveXYOffsetXY(-2, 1);
    loaded.drawField(status, s);
    expectAt(q, 1, 1);
}

} // namespace
