/*
 * Tests shape construction through TShapeFactory: a fixture builds free points and derived shapes
 * into one TShapeStore, and each test checks which figure types a selection offers, where derived
 * lines, circles, arcs, arrows and ellipses end up after their parent points move, and when
 * degenerate parents hide them. Every shape made is moved into the fixture's field, and geometry
 * is read only after redraw(), which runs drawField over the whole store. Guidance names are
 * compared only after renumber(). The last test saves the field, reads it back into a second store
 * and compares the two shape by shape.
 */
#include "model/curverelations.h"
#include "model/modelclasses.h"
#include "model/shapecircle.h"
#include "model/shapedot.h"
#include "model/shapefactory.h"
#include "model/shapeline.h"
#include "support/fake_surface.h"
#include "support/figure_list.h"
#include "support/guidance_names.h"
#include "support/memory_document.h"
#include "test_shapes.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace zarno;
using namespace zarno::test;

namespace {

// Members are constructed in the order creator, factory, field and destroyed in reverse, so field
// and the shapes it holds go before the factory.
class ConstructionTest : public ::testing::Test
{
protected:
    // Runs before each test body, so every factory.create call in a test sees the registered
    // relation classes.
    void SetUp() override { registerModelRelationClasses(factory); }

    TShapeDot *point(double x, double y)
    {
        // A free point is requested with an empty parent list; the pointer is taken from built
        // before the shape moves into field.
        TShapeStore built = factory.create(TFiguretype::FIG_dotOnField, TShapeList());
        auto *d = static_cast<TShapeDot *>(built.first());
        d->setInitialXY({ x, y });
        field.takeAllFrom(built);
        return d;
    }
    // Returns every shape one request made, captured before the transfer into field; one request
    // may yield several shapes, as the point-chain test shows with four segments from four points.
    QList<TShape *> build(TFiguretype type, std::initializer_list<TShape *> parents)
    {
        TShapeList ps;
        for (TShape *p : parents)
            ps.add(p);
        TShapeStore built = factory.create(type, ps);
        QList<TShape *> made = built.items();
        field.takeAllFrom(built);
        return made;
    }
    template <typename T> T *one(TFiguretype type, std::initializer_list<TShape *> parents)
    {
        const QList<TShape *> made = build(type, parents);
        // Non-fatal check: a wrong count is reported, but the test goes on and casts the first
        // item unchecked, so T must match the figure type asked for.
        EXPECT_EQ(made.size(), 1);
        return static_cast<T *>(made.first());
    }
    // Draws the whole field on a fresh FakeSurface in Dragging status and returns what it
    // recorded; tests call it to bring derived shapes up to date after their parents move, and
    // look in the result for drawn label text.
    QStringList redraw()
    {
        FakeSurface surface;
        TDrawStatus status { TCurrentDrawStatus::Dragging, false };
        field.drawField(status, surface);
        return surface.drawn;
    }
    static double distanceTo(const TShapeLine *line, const TShapeDot *d)
    {
        const TMathCyokusen &l = line->line();
        // Perpendicular distance to the line a·x + b·y + c = 0, divided by hypot(a, b) so the
        // coefficients' scale does not matter; for a = 0, b = 2, c = −2 (y = 1) and the point (3,
        // 4) it gives |8 − 2| / 2 = 3.
        return std::fabs(l.a * d->getX() + l.b * d->getY() + l.c) / std::hypot(l.a, l.b);
    }
    TFiguretypeSet allowed(std::initializer_list<TShape *> selection)
    {
        TShapeList s;
        for (TShape *p : selection)
            s.add(p);
        // The selection is passed in order, and the order matters: the parallel and perpendicular
        // test gets different types from the same two shapes picked the other way round.
        return factory.figureTypesFor(s);
    }

    InstalledGuidanceNames creator;
    TShapeFactory factory;
    TShapeStore field;
};

TEST_F(ConstructionTest, ParentRulesForOneTwoAndThreePoints)
{
    TShapeDot *a = point(0, 0), *b = point(1, 0), *c = point(0, 1);
    // Any one to five shapes can carry a point with formula coordinates.
    EXPECT_EQ(allowed({ a }), TFiguretypeSet { TFiguretype::FIG_shapeVariable2dot });
    const TFiguretypeSet two = allowed({ a, b });
    for (TFiguretype t :
        { TFiguretype::FIG_line, TFiguretype::FIG_senbun, TFiguretype::FIG_hanCyokusen,
            TFiguretype::FIG_arrow, TFiguretype::FIG_arrowLine, TFiguretype::FIG_arrowHanCyokusen,
            TFiguretype::FIG_printAreaSenbun, TFiguretype::FIG_circle })
        EXPECT_TRUE(two.contains(t)) << TEnumConverter<TFiguretype>::name(t).toStdString();
    // Two points do not offer the three-point construction.
    EXPECT_FALSE(two.contains(TFiguretype::FIG_gaisetsuen));
    const TFiguretypeSet three = allowed({ a, b, c });
    // Exact set equality: three points offer only these seven types, so two-point types such as
    // FIG_line are not offered for them.
    EXPECT_EQ(three,
        (TFiguretypeSet { TFiguretype::FIG_gaisetsuen, TFiguretype::FIG_arc,
            TFiguretype::FIG_ellipse, TFiguretype::FIG_shapeVariable2dot, TFiguretype::FIG_polygon,
            TFiguretype::FIG_rotationDot, TFiguretype::FIG_angleBisector }));
}

TEST_F(ConstructionTest, ALineFollowsItsDraggedPoints)
{
    TShapeDot *p = point(0, 0), *q = point(1, 1);
    auto *line = one<TShapeLine>(TFiguretype::FIG_line, { p, q });
    // A line through two points is unbounded at both ends.
    EXPECT_EQ(line->getLineKind(), TBoundaryType::btAll);
    p->moveXYOffsetXY(-2, 3);
    q->moveXYOffsetXY(4, 0.5);
    // The line is checked only after redraw, which recomputes it from the moved points p = (−2, 3)
    // and q = (5, 1.5).
    redraw();
    EXPECT_NEAR(distanceTo(line, p), 0, 1e-12);
    EXPECT_NEAR(distanceTo(line, q), 0, 1e-12);
    EXPECT_TRUE(line->isDrawable());
    EXPECT_EQ(line->guidanceName(), QString()); // names come with the renumbering
    field.renumber();
    // p and q are the first two shapes in the field, so renumbering gives them #0 and #1.
    EXPECT_EQ(line->guidanceName(), QStringLiteral("#0点 ,#1点 を通る直線"));
}

TEST_F(ConstructionTest, ASegmentOfCoincidentPointsDisappearsUntilTheyPart)
{
    TShapeDot *p = point(0, 0), *q = point(1, 0);
    auto *segment = one<TShapeLine>(TFiguretype::FIG_senbun, { p, q });
    EXPECT_EQ(segment->shapeType(), TShapetype::SHAPE_senbun);
    // q moves onto p at (0, 0), leaving the segment with zero length.
    q->moveXYOffsetXY(-1, 0);
    redraw();
    EXPECT_FALSE(segment->isDrawable());
    q->moveXYOffsetXY(0, 2);
    redraw();
    EXPECT_TRUE(segment->isDrawable());
    // Once redrawn the segment runs from p at (0, 0) to q at (0, 2).
    EXPECT_EQ(segment->boundary().first.toPoint(), (TModelPoint { 0, 0 }));
    EXPECT_EQ(segment->boundary().second.toPoint(), (TModelPoint { 0, 2 }));
}

TEST_F(ConstructionTest, CollinearPointsHideTheCircumcircleAndEverythingOnIt)
{
    TShapeDot *a = point(0, 0), *b = point(2, 0), *c = point(0, 2);
    // Through (0, 0), (2, 0) and (0, 2) the circle has centre (1, 1) and radius √2, as checked
    // after the first redraw.
    auto *circle = one<TShapeCircle>(TFiguretype::FIG_gaisetsuen, { a, b, c });
    // Something built on the circle.
    TestRelationClass onCircle(QStringLiteral("TOnCircle"), { TFiguretype::FIG_writing });
    TestShape *label = newLabel(QStringLiteral("W"));
    TShapeList ps;
    ps.add(circle);
    onCircle.attachNew(TFiguretype::FIG_writing, *label)->setRelation(label, ps);
    // The label joins the field so that redraw draws it.
    field.add(std::unique_ptr<TShape>(label));

    redraw();
    EXPECT_NEAR(circle->centreX(), 1, 1e-12);
    EXPECT_NEAR(circle->centreY(), 1, 1e-12);
    EXPECT_NEAR(circle->radius(), std::sqrt(2.0), 1e-12);
    EXPECT_TRUE(redraw().contains(QStringLiteral("W")));

    c->moveXYOffsetXY(1, -2); // C = (1, 0), on the line AB
    // The circle cannot be formed from collinear points, and the label built on it is hidden with
    // it.
    EXPECT_FALSE(redraw().contains(QStringLiteral("W")));
    EXPECT_FALSE(circle->isDrawable());
    EXPECT_FALSE(label->isDrawable());

    // C = (1, −1): the centre (1, k) is as far from (0, 0) as from C when 1 + k² = (k + 1)², so k
    // = 0 and the radius is 1.
    c->moveXYOffsetXY(0, -1);
    EXPECT_TRUE(redraw().contains(QStringLiteral("W")));
    EXPECT_NEAR(circle->centreY(), 0, 1e-12);
}

TEST_F(ConstructionTest, ParallelsAndPerpendicularsInEitherSelectionOrder)
{
    TShapeDot *a = point(5, 1);
    TShapeDot *s1 = point(0, 0), *s2 = point(0, 3);
    auto *segment = one<TShapeLine>(TFiguretype::FIG_senbun, { s1, s2 });
    // Both selection orders are offered, with the point first for one construction and the segment
    // first for the other.
    EXPECT_TRUE(allowed({ a, segment }).contains(TFiguretype::FIG_line_1tenHeikou));
    EXPECT_TRUE(allowed({ segment, a }).contains(TFiguretype::FIG_line_1tenSuicyoku));
    auto *parallel = one<TShapeLine>(TFiguretype::FIG_line_1tenHeikou, { segment, a });
    auto *perpendicular = one<TShapeLine>(TFiguretype::FIG_line_1tenSuicyoku, { a, segment });
    // Whichever order they were built in, the point becomes the first parent of both lines.
    EXPECT_EQ(parallel->parents().first(), a);
    EXPECT_EQ(perpendicular->parents().first(), a);
    redraw();
    // The vertical line x = 5, unbounded whatever the parent's kind.
    EXPECT_EQ(parallel->getLineKind(), TBoundaryType::btAll);
    EXPECT_NEAR(distanceTo(parallel, a), 0, 1e-12);
    EXPECT_NEAR(parallel->line().xAt(-100), 5, 1e-12);
    // Perpendicular to the vertical segment through A = (5, 1) is the horizontal y = 1.
    EXPECT_NEAR(perpendicular->line().yAt(-100), 1, 1e-12);
    s2->moveXYOffsetXY(3, 0); // the segment turns to 45°
    redraw();
    // Parallel to the 45° segment through (5, 1) is y = x − 4, so y = 2 at x = 6; the
    // perpendicular y = −x + 6 gives 0 there.
    EXPECT_NEAR(parallel->line().yAt(6), 2, 1e-12);
    EXPECT_NEAR(perpendicular->line().yAt(6), 0, 1e-12);
}

TEST_F(ConstructionTest, ThePointChainClosesItsPolygon)
{
    TShapeDot *p[4] = { point(0, 0), point(1, 0), point(1, 1), point(0, 1) };
    // Four points given to FIG_senbun make four edges.
    const QList<TShape *> edges = build(TFiguretype::FIG_senbun, { p[0], p[1], p[2], p[3] });
    ASSERT_EQ(edges.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(edges[i]->parents().first(), p[i]);
        // Each edge joins point i to point i + 1, and the modulo makes the last edge run from p[3]
        // back to p[0].
        EXPECT_EQ(edges[i]->parents().second(), p[(i + 1) % 4]);
    }
    // Two points make one edge only, with no closing edge back.
    EXPECT_EQ(build(TFiguretype::FIG_senbun, { p[0], p[2] }).size(), 1);
}

TEST_F(ConstructionTest, AnArcRunsCounterClockwiseFromStartToTheEndDirection)
{
    TShapeDot *c = point(0, 0), *s = point(1, 0), *e = point(0, 5);
    // Parents are the centre c, the start s, and e, which gives only the end direction.
    auto *arc = one<TShapeCircle>(TFiguretype::FIG_arc, { c, s, e });
    redraw();
    EXPECT_TRUE(arc->circle().boundary.isArc());
    // The radius is the centre-to-start distance, 1, although e lies 5 away.
    EXPECT_DOUBLE_EQ(arc->radius(), 1);
    EXPECT_NEAR(arc->circle().boundary.second.x, 0, 1e-12);
    // The end lies on the circle in e's direction, (0, 5) scaled to radius 1.
    EXPECT_NEAR(arc->circle().boundary.second.y, 1, 1e-12);
    // Angle 0.7 lies between the start at 0 and the end at π/2, while (−1, 0) at π lies outside.
    EXPECT_TRUE(arc->isInArc({ std::cos(0.7), std::sin(0.7) }));
    EXPECT_FALSE(arc->isInArc({ -1, 0 }));
    e->moveXYOffsetXY(0, -5); // onto the centre: the arc ends at angle 0
    redraw();
    EXPECT_NEAR(arc->circle().boundary.second.x, 1, 1e-12);
    EXPECT_NEAR(arc->circle().boundary.second.y, 0, 1e-12);
    // An arc's rest may show in the outer style; a full circle has none.
    EXPECT_EQ(arc->penBrush().state(TPenBrush::aOuterPenStyle), TPenBrushState::pbSelect);
    // Built from the same centre c and point s, the full circle has radius 1.
    auto *full = one<TShapeCircle>(TFiguretype::FIG_circle, { c, s });
    EXPECT_EQ(full->penBrush().state(TPenBrush::aOuterPenStyle), TPenBrushState::pbDisable);
    EXPECT_EQ(full->penBrush().getBrushStyle(), TBrushStyle::bsClear);
}

TEST_F(ConstructionTest, ArrowsCarryTheirDirection)
{
    TShapeDot *p = point(0, 0), *q = point(3, 4);
    auto *arrow = one<TShapeArrow>(TFiguretype::FIG_arrow, { p, q });
    auto *arrowLine = one<TShapeArrow>(TFiguretype::FIG_arrowLine, { q, p });
    redraw();
    EXPECT_EQ(arrow->shapeType(), TShapetype::SHAPE_arrow);
    EXPECT_EQ(arrowLine->shapeType(), TShapetype::SHAPE_arrowLine);
    EXPECT_EQ(arrow->boundary().endPoint(1).toPoint(), (TModelPoint { 3, 4 }));
    // The vector runs from the first parent to the second: (3, 4) − (0, 0).
    EXPECT_DOUBLE_EQ(arrow->vector().x, 3);
    EXPECT_DOUBLE_EQ(arrow->vector().y, 4);
    EXPECT_DOUBLE_EQ(arrow->angle(), std::atan2(4.0, 3.0));
    // The arrow line's parents are reversed, so its angle points from q = (3, 4) back to p = (0,
    // 0).
    EXPECT_DOUBLE_EQ(arrowLine->angle(), std::atan2(-4.0, -3.0));
    EXPECT_EQ(arrow->penBrush().getBrushStyle(), TBrushStyle::bsSolid);
    EXPECT_EQ(arrow->penBrush().state(TPenBrush::aBrushColor), TPenBrushState::pbSelect);
    EXPECT_EQ(arrowLine->penBrush().state(TPenBrush::aBrushStyle), TPenBrushState::pbSelect);
    // The arrow line, unlike the segment and ray, has its outer pen style disabled.
    EXPECT_EQ(arrowLine->penBrush().state(TPenBrush::aOuterPenStyle), TPenBrushState::pbDisable);
}

// A line built on any line shape names it, whether it is a line, a segment or an arrow.
TEST_F(ConstructionTest, GuidanceNamesOfLinesBuiltOnLineShapes)
{
    TShapeDot *a = point(5, 1), *p = point(0, 0), *q = point(0, 3);
    for (TFiguretype kind :
        { TFiguretype::FIG_senbun, TFiguretype::FIG_arrow, TFiguretype::FIG_arrowLine }) {
        // A new base of each kind is built each time round; the field keeps every earlier shape,
        // which is why the expected names use the base's own numbered type string.
        TShape *base = build(kind, { p, q }).first();
        auto *parallel = one<TShapeLine>(TFiguretype::FIG_line_1tenHeikou, { a, base });
        auto *perpendicular = one<TShapeLine>(TFiguretype::FIG_line_1tenSuicyoku, { base, a });
        // Names are read after renumbering, where #0 is a, the first point made.
        field.renumber();
        const QString baseName = base->noAndShapetypeString() + QLatin1Char(' ');
        EXPECT_EQ(parallel->guidanceName(),
            QStringLiteral("#0点 を通り, ") + baseName + QStringLiteral("に平行な直線"));
        EXPECT_EQ(perpendicular->guidanceName(),
            QStringLiteral("#0点 を通り, ") + baseName + QStringLiteral("に垂直な直線"));
    }
}

TEST_F(ConstructionTest, EllipseThroughTwoPointsAndItsDegenerateCase)
{
    TShapeDot *c = point(0, 0), *p = point(2, 0), *q = point(0, 1);
    auto *ellipse = one<TShapeEllipse>(TFiguretype::FIG_ellipse, { c, p, q });
    redraw();
    // Centre (0, 0) with (2, 0) and (0, 1) gives semi-axes 2 and 1, so the axes are 4 and 2 long.
    EXPECT_NEAR(ellipse->majorAxis(), 4, 1e-12);
    EXPECT_NEAR(ellipse->minorAxis(), 2, 1e-12);
    // The focus lies at √(2² − 1²) = √3 on the x axis.
    EXPECT_NEAR(ellipse->focus1().x, std::sqrt(3.0), 1e-12);
    q->moveXYOffsetXY(1, -1); // (1, 0): no axis-aligned ellipse through both
    redraw();
    EXPECT_FALSE(ellipse->isDrawable());
    // This pins the value rawDistance gives while the ellipse is not drawable.
    EXPECT_EQ(ellipse->rawDistance({ 2, 0 }, {}), 100);
}

TEST_F(ConstructionTest, RaysAndSegmentsMayShowTheirOuterParts)
{
    TShapeDot *p = point(0, 0), *q = point(1, 0);
    auto *line = one<TShapeLine>(TFiguretype::FIG_line, { p, q });
    auto *ray = one<TShapeLine>(TFiguretype::FIG_hanCyokusen, { p, q });
    auto *segment = one<TShapeLine>(TFiguretype::FIG_senbun, { p, q });
    // An unbounded line has no outer part, so its outer pen style is disabled.
    EXPECT_EQ(line->penBrush().state(TPenBrush::aOuterPenStyle), TPenBrushState::pbDisable);
    EXPECT_EQ(ray->penBrush().state(TPenBrush::aOuterPenStyle), TPenBrushState::pbSelect);
    EXPECT_EQ(segment->penBrush().state(TPenBrush::aOuterPenStyle), TPenBrushState::pbSelect);
    EXPECT_EQ(ray->penBrush().getOuterPenStyle(),
        TPenStyle::psClear); // invisible until the user picks a style
    redraw();
    // The ray starts at its first parent p.
    EXPECT_EQ(ray->boundary().first.toPoint(), (TModelPoint { 0, 0 }));
    EXPECT_TRUE(ray->boundary().getDirection());
}

TEST_F(ConstructionTest, EveryKindSavesAndLoadsBack)
{
    TShapeDot *a = point(0, 0), *b = point(2, 0), *c = point(0, 1);
    // Field order after this: points 0 to 2, the ray 3, the three arrow kinds 4 to 6, arc 7,
    // circumcircle 8, ellipse 9, segment 10, parallel 11 and perpendicular 12.
    build(TFiguretype::FIG_hanCyokusen, { a, b });
    build(TFiguretype::FIG_arrow, { a, c });
    build(TFiguretype::FIG_arrowLine, { b, c });
    build(TFiguretype::FIG_arrowHanCyokusen, { c, b });
    build(TFiguretype::FIG_arc, { a, b, c });
    build(TFiguretype::FIG_gaisetsuen, { a, b, c });
    build(TFiguretype::FIG_ellipse, { a, b, c });
    TShape *seg = build(TFiguretype::FIG_senbun, { b, c }).first();
    build(TFiguretype::FIG_line_1tenHeikou, { a, seg });
    build(TFiguretype::FIG_line_1tenSuicyoku, { a, seg });
    // A non-default outer style on the segment, item 10, shows that pen settings survive the round
    // trip.
    seg->penBrush().setOuterPenStyle(TPenStyle::psDot);
    redraw();
    field.renumber();

    MemoryWriter first = savedFigureList(field);
    TShapeStore loaded;
    // Only the figureList child of the saved document is read, into a store separate from field.
    factory.readAll(*first.root().findChild(QStringLiteral("figureList")), loaded);
    ASSERT_EQ(loaded.count(), field.count());
    FakeSurface surface;
    TDrawStatus status { TCurrentDrawStatus::Ordinary, false };
    loaded.drawField(status, surface);
    // The loaded store is drawn and renumbered like field before names are compared, since names
    // come with renumbering.
    loaded.renumber();
    for (int i = 0; i < field.count(); ++i) {
        EXPECT_EQ(loaded.item(i)->getFigureType(), field.item(i)->getFigureType());
        EXPECT_EQ(loaded.item(i)->guidanceName(), field.item(i)->guidanceName());
    }
    EXPECT_EQ(loaded.item(10)->penBrush().getOuterPenStyle(), TPenStyle::psDot);
    // The reloaded store, saved again, must give the same lines as the first save.
    EXPECT_EQ(savedFigureList(loaded).lines(), first.lines()); // saving again gives the same text
}

} // namespace
