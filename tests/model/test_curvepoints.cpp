/*
 * Tests points that depend on curves: points placed on lines, segments, rays, arrows, circles,
 * arcs and ellipses, points of tangency from an outside point, tangent lines at a point on a
 * circle or ellipse, and intersections of two curves. The fixture owns one field; build() redraws
 * after each construction, so derived shapes already hold their positions when it returns, while
 * pointOn() asks the factory for the point figure type that fits the chosen curve. Tests then drag
 * points or move parents, redraw, and check with offCurve and expectAt that each point stays on
 * its curve or hides when its construction has no solution. The last two tests save the field to a
 * memory document and read it back, checking both the kept state and that a record whose parent is
 * of the wrong kind is refused with EFileFormatError.
 */
#include "core/exceptions.h"
#include "model/curvepoints.h"
#include "model/intersections.h"
#include "model/modelclasses.h"
#include "model/shapecircle.h"
#include "model/shapedot.h"
#include "model/shapefactory.h"
#include "model/shapeline.h"
#include "model/tangents.h"
#include "support/fake_surface.h"
#include "support/figure_list.h"
#include "support/guidance_names.h"
#include "support/memory_document.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace zarno;
using namespace zarno::test;

namespace {

// √3 appears in these tests as 2·(√3/2), the y of the circle points at ±60°: tangency points from
// (2, 0) to the unit circle and the crossings of unit circles whose centres are 1 apart.
const double kRoot3 = std::sqrt(3.0);

// Same helpers as the construction fixture, except that build() also redraws and restart() empties
// the field between table cases.
class CurvePointTest : public ::testing::Test
{
protected:
    void SetUp() override { registerModelRelationClasses(factory); }

    TShapeDot *point(double x, double y)
    {
        TShapeStore built = factory.create(TFiguretype::FIG_dotOnField, TShapeList());
        auto *d = static_cast<TShapeDot *>(built.first());
        d->setInitialXY({ x, y });
        field.takeAllFrom(built);
        return d;
    }
    QList<TShape *> build(TFiguretype type, std::initializer_list<TShape *> parents)
    {
        TShapeList ps;
        for (TShape *p : parents)
            ps.add(p);
        TShapeStore built = factory.create(type, ps);
        QList<TShape *> made = built.items();
        field.takeAllFrom(built);
        // Redrawing here means a test can read a new shape's position, or build on it, at once.
        redraw();
        return made;
    }
    template <typename T> T *one(TFiguretype type, std::initializer_list<TShape *> parents)
    {
        const QList<TShape *> made = build(type, parents);
        EXPECT_EQ(made.size(), 1);
        return static_cast<T *>(made.first());
    }
    // A point put on the curve where the user clicked, as the model does.
    TShapeDot *pointOn(TShape *curve, double x, double y)
    {
        TShapeList near;
        near.add(curve);
        // The factory picks the point type from the curve alone; the first test checks it gives
        // FIG_dotOnLine, FIG_dotOnCircle or FIG_dotOnEllipse.
        TShapeStore built = factory.create(TShapeFactory::pointFigureTypeFor(near), near);
        auto *d = static_cast<TShapeDot *>(built.first());
        // The click position is stored as the point's starting XY; no redraw follows inside this
        // helper.
        d->setInitialXY({ x, y });
        field.takeAllFrom(built);
        return d;
    }
    void redraw()
    {
        FakeSurface surface;
        TDrawStatus status { TCurrentDrawStatus::Dragging, false };
        // The draw status here is Dragging, as in the construction tests.
        field.drawField(status, surface);
    }
    // Frees every shape, children first.
    void restart()
    {
        // Taking the last shape each time removes shapes in reverse order of creation, so shapes
        // built on others go before their parents.
        while (!field.isEmpty())
            field.take(field.last());
    }
    TFiguretypeSet allowed(std::initializer_list<TShape *> selection)
    {
        TShapeList s;
        for (TShape *p : selection)
            s.add(p);
        // The selection order is kept, and it decides which figure types are offered.
        return factory.figureTypesFor(s);
    }

    InstalledGuidanceNames creator;
    TShapeFactory factory;
    TShapeStore field;
};

// How far a point lies from the drawn part of a curve (0 on it).
double offCurve(const TShape *curve, const TModelPoint &p)
{
    // The distance is measured by shape type; any type other than circle and ellipse is treated as
    // a line.
    switch (curve->shapeType()) {
    case TShapetype::SHAPE_circle: {
        const auto &c = static_cast<const TShapeCircle *>(curve)->circle();
        // Delegates to the circle geometry's own distance from the point.
        return c.distance(TMathZahyo(p));
    }
    case TShapetype::SHAPE_ellipse: {
        const auto &e = static_cast<const TShapeEllipse *>(curve)->ellipse();
        // The point is scaled so the ellipse becomes the unit circle; |√(u² + v²) − 1| times the
        // shorter semi-axis is 0 exactly on the curve and only roughly the true distance off it:
        // semi-axes 2 and 1 with the point (4, 0) give u = 2, v = 0 and 1·1 = 1.
        const double u = (p.x - e.centre.x) / e.semiAxisX, v = (p.y - e.centre.y) / e.semiAxisY;
        return std::fabs(std::hypot(u, v) - 1) * std::min(e.semiAxisX, e.semiAxisY);
    }
    // Lines, segments, rays and arrows are all cast to TShapeLine and measured against its line.
    default: return static_cast<const TShapeLine *>(curve)->line().distance(TMathZahyo(p));
    }
}

TModelPoint xy(const TShapeDot *d)
{
    return d->getXY();
}

void expectAt(const TShapeDot *d, double x, double y, double tol = 1e-9)
{
    // The default tolerance of 1e-9 allows for rounding in the recomputed positions.
    EXPECT_NEAR(d->getX(), x, tol);
    EXPECT_NEAR(d->getY(), y, tol);
}

// Every kind of curve: a point made next to it sits on it, slides along it
// under a dragging cursor, and is found on it again after the points the
// curve is built from have moved.
TEST_F(CurvePointTest, APointOnEveryKindOfCurveStaysOnItWhileDraggedAndWhenTheCurveMoves)
{
    // One row per curve kind: the figure type to build, the point type pointOn must choose, where
    // the point is first clicked and where it is then dragged.
    struct Case
    {
        TFiguretype curve;
        TFiguretype expectedPoint;
        TModelPoint click;
        TModelPoint cursor;
    } cases[] = {
        { TFiguretype::FIG_line, TFiguretype::FIG_dotOnLine, { 1, 0.7 }, { -3, 1 } },
        { TFiguretype::FIG_senbun, TFiguretype::FIG_dotOnLine, { 1, 0.7 }, { 2, 1 } },
        { TFiguretype::FIG_hanCyokusen, TFiguretype::FIG_dotOnLine, { 1, 0.7 }, { 5, 2 } },
        { TFiguretype::FIG_arrow, TFiguretype::FIG_dotOnLine, { 1, 0.7 }, { 0.5, 0 } },
        { TFiguretype::FIG_arrowLine, TFiguretype::FIG_dotOnLine, { 1, 0.7 }, { -4, -4 } },
        { TFiguretype::FIG_arrowHanCyokusen, TFiguretype::FIG_dotOnLine, { 1, 0.7 }, { 3, 3 } },
        { TFiguretype::FIG_circle, TFiguretype::FIG_dotOnCircle, { 0.1, 2.2 }, { -3, -1 } },
        { TFiguretype::FIG_arc, TFiguretype::FIG_dotOnCircle, { 1.5, 1.4 }, { 2, 0.5 } },
        { TFiguretype::FIG_gaisetsuen, TFiguretype::FIG_dotOnCircle, { 2, 3 }, { 0, -5 } },
        { TFiguretype::FIG_ellipse, TFiguretype::FIG_dotOnEllipse, { 1, 0.8 }, { -1, 3 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(TEnumConverter<TFiguretype>::name(c.curve).toStdString());
        // Each case starts from an empty field, so indexes and parents do not carry over between
        // rows.
        restart();
        // d is used only by the three-parent curves: the arc, the circumcircle and the ellipse.
        TShapeDot *a = point(0, 0), *b = point(2, 1.5), *d = point(0.3, 2.1);
        const bool three = c.curve == TFiguretype::FIG_arc || c.curve == TFiguretype::FIG_gaisetsuen
            || c.curve == TFiguretype::FIG_ellipse;
        TShape *curve
            = three ? build(c.curve, { a, b, d }).first() : build(c.curve, { a, b }).first();

        TShapeDot *p = pointOn(curve, c.click.x, c.click.y);
        redraw();
        EXPECT_EQ(p->getFigureType(), c.expectedPoint);
        // A point on a curve cannot move freely and has no property type.
        EXPECT_FALSE(p->canMoveAnywhere());
        EXPECT_EQ(p->propertyType(), TPropertyType::None);
        EXPECT_LT(offCurve(curve, xy(p)), 1e-9);

        // The cursor is usually far off the curve; the point must land back on it.
        p->dragTo(c.cursor, { 0, 0 });
        redraw();
        EXPECT_LT(offCurve(curve, xy(p)), 1e-9);
        EXPECT_TRUE(p->isChanged());

        // All three parents move, so the curve itself changes under the point.
        a->moveXYOffsetXY(-0.4, 0.3);
        b->moveXYOffsetXY(0.7, -0.2);
        d->moveXYOffsetXY(-0.2, 0.4);
        redraw();
        // ASSERT returns from the whole test, so a curve that fails to draw stops the remaining
        // rows too.
        ASSERT_TRUE(curve->isDrawable());
        EXPECT_TRUE(p->isDrawable());
        EXPECT_LT(offCurve(curve, xy(p)), 1e-9);
    }
}

TEST_F(CurvePointTest, APointOnASegmentOrRayStopsAtItsEnds)
{
    // The segment and the ray both start at a = (0, 0) and pass through b = (4, 0).
    TShapeDot *a = point(0, 0), *b = point(4, 0);
    TShape *segment = build(TFiguretype::FIG_senbun, { a, b }).first();
    TShape *ray = build(TFiguretype::FIG_hanCyokusen, { a, b }).first();
    TShapeDot *p = pointOn(segment, 2, 0.1);
    TShapeDot *q = pointOn(ray, 3, -0.1);
    p->dragTo({ 6, 1 }, {});
    // Dragged past b, the segment point stops at the end (4, 0); past a it stops at (0, 0); from
    // above the middle it drops straight onto (2, 0).
    expectAt(p, 4, 0);
    p->dragTo({ -3, 2 }, {});
    expectAt(p, 0, 0);
    p->dragTo({ 2, 5 }, {});
    expectAt(p, 2, 0);
    q->dragTo({ -2, 1 }, {});
    // The ray stops only at its start: behind it the point sits at (0, 0), yet far beyond b it
    // reaches (9, 0).
    expectAt(q, 0, 0);
    q->dragTo({ 9, 1 }, {});
    expectAt(q, 9, 0);

    // The kept position is the last one on the segment: shortening the
    // segment pulls the point along, lengthening it again gives it back.
    b->moveXYOffsetXY(-3, 0);
    redraw();
    // With b at (1, 0) the point, last at 2, is held at the new end 1; when b returns to (4, 0) it
    // goes back to 2, so the clamped position is not what is stored.
    expectAt(p, 1, 0);
    b->moveXYOffsetXY(3, 0);
    redraw();
    expectAt(p, 2, 0);
}

TEST_F(CurvePointTest, APointOnACircleKeepsItsDirectionFromTheCentre)
{
    TShapeDot *c = point(0, 0), *r = point(2, 0);
    TShape *circle = build(TFiguretype::FIG_circle, { c, r }).first();
    TShapeDot *p = pointOn(circle, 1, 1.1);
    p->dragTo({ 0, 5 }, {});
    // Centre (0, 0), radius 2: dragging to (0, 5) gives the upward direction, hence (0, 2).
    expectAt(p, 0, 2);
    r->moveXYOffsetXY(1, 0); // radius 3
    redraw();
    expectAt(p, 0, 3);
    c->moveXYOffsetXY(1, 1); // the centre moves; the radius point stays: radius √5
    redraw();
    expectAt(p, 1, 1 + std::sqrt(5.0));

    // Dragged onto the centre: the rightmost point.
    p->dragTo({ 1, 1 }, {});
    expectAt(p, 1 + std::sqrt(5.0), 1);

    // An arc keeps the point on itself: the quarter from (1, 0) to (0, 1).
    TShapeDot *o = point(10, 0), *s = point(11, 0), *e = point(10, 5);
    // The arc's centre is (10, 0), it starts at (11, 0) and ends towards (10, 5), so it covers the
    // angles from 0 to 90°.
    TShape *arc = build(TFiguretype::FIG_arc, { o, s, e }).first();
    TShapeDot *q = pointOn(arc, 10.6, 0.6);
    // The cursor is at about 191° from the centre, 101° past the end but 169° short of the start,
    // so the point goes to the end.
    q->dragTo({ 9, -0.2 }, {}); // nearer the end (0, 1) round the circle
    expectAt(q, 10, 1);
    // At about 281° the cursor is 79° from the start and 191° from the end, so the point goes to
    // the start.
    q->dragTo({ 10.2, -1 }, {}); // nearer the start
    expectAt(q, 11, 0);
}

TEST_F(CurvePointTest, APointOnAnEllipseSitsWhereTheRayFromTheCentreMeetsIt)
{
    TShapeDot *c = point(0, 0), *a = point(2, 0), *b = point(0, 1);
    // Centre (0, 0) with (2, 0) and (0, 1): semi-axes 2 along x and 1 along y.
    TShape *ellipse = build(TFiguretype::FIG_ellipse, { c, a, b }).first();
    TShapeDot *p = pointOn(ellipse, 1, 1);
    p->dragTo({ 0, 5 }, {});
    expectAt(p, 0, 1);
    p->dragTo({ 5, 0 }, {});
    expectAt(p, 2, 0);
    p->dragTo({ 0, 0 }, {}); // the centre: the end of the x semi-axis
    expectAt(p, 2, 0);
    p->dragTo({ 3, 3 }, {});
    // The ray from the centre through (3, 3) meets x²/4 + y² = 1 at t(1, 1) with 5t²/4 = 1, so t =
    // 2/√5.
    const double k = 2 / std::sqrt(5.0);
    expectAt(p, k, k);

    // No ellipse through both points: it hides, and the point with it; it
    // comes back, on the curve, when the ellipse does.
    b->moveXYOffsetXY(0, -1);
    redraw();
    EXPECT_FALSE(ellipse->isDrawable());
    EXPECT_FALSE(p->isDrawable());
    // b at (0, 3) makes the y semi-axis 3, and the point is found on the new curve.
    b->moveXYOffsetXY(0, 3);
    redraw();
    EXPECT_TRUE(p->isDrawable());
    EXPECT_LT(offCurve(ellipse, xy(p)), 1e-9);
}

TEST_F(CurvePointTest, PointsOfTangencyFromAnOutsidePoint)
{
    // Unit circle at the origin, seen from (2, 0): cos θ = r/d = 1/2 puts the tangency points at
    // ±60°, (0.5, ±√3/2).
    TShapeDot *c = point(0, 0), *r = point(1, 0), *from = point(2, 0);
    TShape *circle = build(TFiguretype::FIG_circle, { c, r }).first();
    EXPECT_TRUE(allowed({ circle, from }).contains(TFiguretype::FIG_setten));
    EXPECT_EQ(allowed({ from }), TFiguretypeSet { TFiguretype::FIG_shapeVariable2dot });
    const QList<TShape *> made = build(TFiguretype::FIG_setten, { circle, from });
    // Two points are made, one for each direction, in the order plus then minus.
    ASSERT_EQ(made.size(), 2);
    auto *plus = static_cast<TShapeDot *>(made[0]);
    auto *minus = static_cast<TShapeDot *>(made[1]);
    EXPECT_EQ(static_cast<TParentDotCircle2setten *>(plus->relation())->direction(),
        TDotCircle2settenDirection::dcsPlus);
    EXPECT_EQ(static_cast<TParentDotCircle2setten *>(minus->relation())->direction(),
        TDotCircle2settenDirection::dcsMinus);
    // The circle was picked first, yet the outside point becomes the first parent.
    EXPECT_EQ(plus->parents().first(), from); // the outside point first
    expectAt(plus, 0.5, kRoot3 / 2);
    expectAt(minus, 0.5, -kRoot3 / 2);
    EXPECT_FALSE(plus->canMoveAnywhere());

    // From inside the circle there is no tangent: both hide, and everything on them.
    TShape *chord = build(TFiguretype::FIG_senbun, { plus, minus }).first();
    // from moves to (0.5, 0), inside the unit circle.
    from->moveXYOffsetXY(-1.5, 0);
    redraw();
    EXPECT_FALSE(plus->isDrawable());
    EXPECT_FALSE(minus->isDrawable());
    EXPECT_FALSE(chord->isDrawable());
    // The drag goes to a hidden point built on a construction; the positions checked below come
    // from the construction alone.
    plus->dragTo({ 5, 5 }, { 1, 1 }); // cannot be dragged
    redraw();

    // Out again, elsewhere: both back, each where its radius is perpendicular
    // to the tangent, on either side.
    from->moveXYOffsetXY(-1.5, 3);
    redraw();
    for (TShapeDot *t : { plus, minus }) {
        EXPECT_TRUE(t->isDrawable());
        EXPECT_NEAR(std::hypot(t->getX(), t->getY()), 1, 1e-9);
        // Radius dotted with the vector from the outside point is 0 at each tangency point.
        const double dot
            = t->getX() * (t->getX() - from->getX()) + t->getY() * (t->getY() - from->getY());
        EXPECT_NEAR(dot, 0, 1e-9);
    }
    // The cross product from × t is positive when t lies counter-clockwise of the direction to the
    // outside point.
    const double cross = [&](const TShapeDot *t) {
        return from->getX() * t->getY() - from->getY() * t->getX();
    }(plus);
    EXPECT_GT(cross, 0); // dcsPlus counter-clockwise from the direction to P
    // With both ends back, the chord built on them is drawable again.
    EXPECT_TRUE(chord->isDrawable());

    // On an arc only the point of tangency on the arc shows.
    TShapeDot *o = point(10, 0), *s = point(11, 0), *e = point(10, 5), *f = point(12, 0);
    TShape *arc = build(TFiguretype::FIG_arc, { o, s, e }).first();
    const QList<TShape *> onArc = build(TFiguretype::FIG_setten, { f, arc });
    EXPECT_TRUE(onArc[0]->isDrawable());
    // The tangency point at +60° lies on the arc; the one at −60° lies only on its circle, so it
    // is hidden.
    EXPECT_FALSE(onArc[1]->isDrawable());
}

TEST_F(CurvePointTest, TheTangentAtAPointOfACircleIsPerpendicularToTheRadius)
{
    // r = (3, 1) is shared: circle is centred at c = (1, 1) with radius 2, other is centred at the
    // origin.
    TShapeDot *c = point(1, 1), *r = point(3, 1), *free = point(0, 0);
    TShape *circle = build(TFiguretype::FIG_circle, { c, r }).first();
    TShape *other = build(TFiguretype::FIG_circle, { free, r }).first();
    TShapeDot *p = pointOn(circle, 1, 3.5);
    // The click at (1, 3.5) lies straight above the centre, so the point lands at radius 2 above
    // it, (1, 3).
    expectAt(p, 1, 3);
    // Offered only for a point built on that very circle.
    EXPECT_TRUE(allowed({ p, circle }).contains(TFiguretype::FIG_sessenOnCircle));
    EXPECT_FALSE(allowed({ free, circle }).contains(TFiguretype::FIG_sessenOnCircle));
    EXPECT_FALSE(allowed({ p, other }).contains(TFiguretype::FIG_sessenOnCircle));
    auto *tangent = one<TShapeLine>(TFiguretype::FIG_sessenOnCircle, { p, circle });
    // The circle becomes the first parent although the point was picked first.
    EXPECT_EQ(tangent->parents().first(), circle);
    EXPECT_EQ(tangent->getLineKind(), TBoundaryType::btAll);

    auto check = [&] {
        const TMathCyokusen &l = tangent->line();
        EXPECT_TRUE(tangent->isDrawable());
        EXPECT_LT(l.distance(TMathZahyo(p->getXY())), 1e-9);
        // The line's direction (−b, a) against the radius.
        const double rx = p->getX() - c->getX(), ry = p->getY() - c->getY();
        // Dot product of the line's direction with the radius, divided by the line's length; 0
        // means the two are perpendicular.
        EXPECT_NEAR((-l.b * rx + l.a * ry) / std::hypot(l.a, l.b), 0, 1e-9);
    };
    check();
    p->dragTo({ 4, -1 }, {});
    redraw();
    check();
    c->moveXYOffsetXY(-0.5, 0.25);
    redraw();
    check();

    // A circle of radius 0 has no tangent: hidden until it grows again.
    r->moveXYOffsetXY(c->getX() - r->getX(), c->getY() - r->getY());
    redraw();
    EXPECT_FALSE(tangent->isDrawable());
    // r one unit right of c gives radius 1, and the tangent must be valid again.
    r->moveXYOffsetXY(1, 0);
    redraw();
    check();
}

TEST_F(CurvePointTest, TheTangentToAnEllipseHasTheSlopeOfTheEllipse)
{
    // Centre (1, 2), semi-axes a = 2 along x and b = 1 along y.
    TShapeDot *c = point(1, 2), *a = point(3, 2), *b = point(1, 3);
    TShape *ellipse = build(TFiguretype::FIG_ellipse, { c, a, b }).first();
    // Clicked at (3.5, 2), the point sits where the ray from the centre meets the ellipse, (3, 2).
    TShapeDot *p = pointOn(ellipse, 3.5, 2);
    EXPECT_TRUE(allowed({ ellipse, p }).contains(TFiguretype::FIG_sessenOnEllipse));
    // The centre point is not on the ellipse, so no tangent is offered for it.
    EXPECT_FALSE(allowed({ ellipse, c }).contains(TFiguretype::FIG_sessenOnEllipse));
    auto *tangent = one<TShapeLine>(TFiguretype::FIG_sessenOnEllipse, { ellipse, p });
    // At the end of the x semi-axis the tangent is the vertical x = 3.
    EXPECT_NEAR(tangent->line().b, 0, 1e-12);
    // With b = 0 the line is a·x + c = 0, so x = −c/a.
    EXPECT_NEAR(-tangent->line().c / tangent->line().a, 3, 1e-12);

    // Elsewhere its slope is −b²(x0 − cx) / (a²(y0 − cy)), a = 2, b = 1.
    for (TModelPoint cursor :
        { TModelPoint { 4, 5 }, TModelPoint { -1, 1 }, TModelPoint { 1.5, 0 } }) {
        p->dragTo(cursor, {});
        redraw();
        const double dx = p->getX() - 1, dy = p->getY() - 2;
        const TMathCyokusen &l = tangent->line();
        // The line's slope −a/b must equal −b²·dx / (a²·dy) with a² = 4 and b² = 1; none of the
        // cursors puts the point level with the centre, so dy is never 0.
        EXPECT_NEAR(-l.a / l.b, -(1 * dx) / (4 * dy), 1e-9);
        EXPECT_LT(l.distance(TMathZahyo(p->getXY())), 1e-9);
    }
}

struct KoutenCase
{
    const char *name;
    TFiguretype curve1;
    TModelPoint p1, p2;
    TFiguretype curve2;
    TModelPoint q1, q2;
    TFiguretype kouten;
    int made;
    // One entry per made point, in the order made.
    std::vector<std::optional<TModelPoint>> expected; // nullopt: hidden
    // Left empty for curves of two points; when set, the second curve is built from three points.
    std::optional<TModelPoint> q3 = {}; // the third point of an arc or ellipse
};

// Curves of two points each: lines from p1 to p2, circles with centre p1
// through p2; arcs (centre, start, end direction) and ellipses (centre and
// two points on them) take a third.
TEST_F(CurvePointTest, IntersectionPointsOfEveryPairOfCurveKinds)
{
    using F = TFiguretype;
    using P = TModelPoint;
    const std::optional<P> hidden;
    // √3/2: the y of the crossings of unit circles whose centres are 1 apart, and the x where y =
    // 0.5 meets the unit circle.
    const double h = kRoot3 / 2;
    const KoutenCase cases[] = {
        { "crossing lines", F::FIG_line, { 0, 0 }, { 2, 2 }, F::FIG_line, { 0, 2 }, { 2, 0 },
            F::FIG_koutenLineLine, 1, { P { 1, 1 } } },
        { "parallel lines", F::FIG_line, { 0, 0 }, { 2, 2 }, F::FIG_line, { 0, 1 }, { 1, 2 },
            F::FIG_koutenLineLine, 1, { hidden } },
        { "segments that cross", F::FIG_senbun, { 0, 0 }, { 2, 0 }, F::FIG_senbun, { 1, -1 },
            { 1, 3 }, F::FIG_koutenLineLine, 1, { P { 1, 0 } } },
        { "segments that do not reach", F::FIG_senbun, { 0, 0 }, { 1, 0 }, F::FIG_senbun, { 2, -1 },
            { 2, 1 }, F::FIG_koutenLineLine, 1, { hidden } },
        { "a ray behind its start", F::FIG_hanCyokusen, { 0, 0 }, { 1, 0 }, F::FIG_line, { -1, -1 },
            { -1, 1 }, F::FIG_koutenLineLine, 1, { hidden } },
        { "line through a circle", F::FIG_line, { -2, 0 }, { 2, 0 }, F::FIG_circle, { 0, 0 },
            { 0, 1 }, F::FIG_koutenLineCircle, 2, { P { -1, 0 }, P { 1, 0 } } },
        { "line touching a circle", F::FIG_line, { -2, 1 }, { 2, 1 }, F::FIG_circle, { 0, 0 },
            { 0, 1 }, F::FIG_koutenLineCircle, 2, { P { 0, 1 }, hidden } },
        { "line missing a circle", F::FIG_line, { -2, 2 }, { 2, 2 }, F::FIG_circle, { 0, 0 },
            { 0, 1 }, F::FIG_koutenLineCircle, 2, { hidden, hidden } },
        { "segment ending inside a circle", F::FIG_senbun, { -2, 0 }, { 0, 0 }, F::FIG_circle,
            { 0, 0 }, { 0, 1 }, F::FIG_koutenLineCircle, 2, { P { -1, 0 }, hidden } },
        { "circles crossing", F::FIG_circle, { 0, 0 }, { 1, 0 }, F::FIG_circle, { 1, 0 }, { 0, 0 },
            F::FIG_koutenCircleCircle, 2, { P { 0.5, h }, P { 0.5, -h } } },
        { "circles touching outside", F::FIG_circle, { 0, 0 }, { 1, 0 }, F::FIG_circle, { 2, 0 },
            { 3, 0 }, F::FIG_koutenCircleCircle, 2, { P { 1, 0 }, hidden } },
        { "circles touching inside", F::FIG_circle, { 0, 0 }, { 2, 0 }, F::FIG_circle, { 1, 0 },
            { 2, 0 }, F::FIG_koutenCircleCircle, 2, { P { 2, 0 }, hidden } },
        { "circles apart", F::FIG_circle, { 0, 0 }, { 1, 0 }, F::FIG_circle, { 3, 0 }, { 4, 0 },
            F::FIG_koutenCircleCircle, 2, { hidden, hidden } },
        { "one circle inside the other", F::FIG_circle, { 0, 0 }, { 3, 0 }, F::FIG_circle,
            { 0.5, 0 }, { 1, 0 }, F::FIG_koutenCircleCircle, 2, { hidden, hidden } },
        { "concentric circles", F::FIG_circle, { 0, 0 }, { 1, 0 }, F::FIG_circle, { 0, 0 },
            { 2, 0 }, F::FIG_koutenCircleCircle, 2, { hidden, hidden } },
        // The quarter arc from (1, 0) to (0, 1): only what lies on it shows.
        { "line through an arc once", F::FIG_line, { -2, 0.5 }, { 2, 0.5 }, F::FIG_arc, { 0, 0 },
            { 1, 0 }, F::FIG_koutenLineCircle, 2, { hidden, P { h, 0.5 } }, P { 0, 1 } },
        { "line through an arc's circle only", F::FIG_line, { -2, -0.5 }, { 2, -0.5 }, F::FIG_arc,
            { 0, 0 }, { 1, 0 }, F::FIG_koutenLineCircle, 2, { hidden, hidden }, P { 0, 1 } },
        { "circle crossing an arc once", F::FIG_circle, { 1, 0 }, { 0, 0 }, F::FIG_arc, { 0, 0 },
            { 1, 0 }, F::FIG_koutenCircleCircle, 2, { hidden, P { 0.5, h } }, P { 0, 1 } },
        // The ellipse x²/4 + y² = 1, its points in the line's direction.
        { "line through an ellipse", F::FIG_line, { -3, 0 }, { 3, 0 }, F::FIG_ellipse, { 0, 0 },
            { 2, 0 }, F::FIG_koutenLineEllipse, 2, { P { -2, 0 }, P { 2, 0 } }, P { 0, 1 } },
        { "slanted line through an ellipse", F::FIG_line, { 2, 2 }, { -2, -2 }, F::FIG_ellipse,
            { 0, 0 }, { 2, 0 }, F::FIG_koutenLineEllipse, 2,
            { P { 2 / std::sqrt(5.0), 2 / std::sqrt(5.0) },
                P { -2 / std::sqrt(5.0), -2 / std::sqrt(5.0) } },
            P { 0, 1 } },
        { "line touching an ellipse", F::FIG_line, { -3, 1 }, { 3, 1 }, F::FIG_ellipse, { 0, 0 },
            { 2, 0 }, F::FIG_koutenLineEllipse, 2, { P { 0, 1 }, hidden }, P { 0, 1 } },
        { "line missing an ellipse", F::FIG_line, { -3, 2 }, { 3, 2 }, F::FIG_ellipse, { 0, 0 },
            { 2, 0 }, F::FIG_koutenLineEllipse, 2, { hidden, hidden }, P { 0, 1 } },
        { "segment ending inside an ellipse", F::FIG_senbun, { -3, 0 }, { 0, 0 }, F::FIG_ellipse,
            { 0, 0 }, { 2, 0 }, F::FIG_koutenLineEllipse, 2, { P { -2, 0 }, hidden }, P { 0, 1 } },
        { "ray from inside an ellipse", F::FIG_hanCyokusen, { 0, 0 }, { 0, -1 }, F::FIG_ellipse,
            { 0, 0 }, { 2, 0 }, F::FIG_koutenLineEllipse, 2, { hidden, P { 0, -1 } }, P { 0, 1 } },
    };
    for (const KoutenCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty field.
        restart();
        TShape *first = build(c.curve1, { point(c.p1.x, c.p1.y), point(c.p2.x, c.p2.y) }).first();
        // Only the second curve may have a third point, so arcs and ellipses are always given as
        // the second curve.
        TShape *second = c.q3
            ? build(
                c.curve2, { point(c.q1.x, c.q1.y), point(c.q2.x, c.q2.y), point(c.q3->x, c.q3->y) })
                  .first()
            : build(c.curve2, { point(c.q1.x, c.q1.y), point(c.q2.x, c.q2.y) }).first();
        EXPECT_TRUE(allowed({ first, second }).contains(c.kouten));
        // Picked in either order, the line of a line and a circle or ellipse
        // comes first; two circles or lines keep the order they were picked in.
        const bool lineFirst
            = c.kouten == F::FIG_koutenLineCircle || c.kouten == F::FIG_koutenLineEllipse;
        const QList<TShape *> made
            = lineFirst ? build(c.kouten, { second, first }) : build(c.kouten, { first, second });
        ASSERT_EQ(made.size(), c.made);
        for (int i = 0; i < c.made; ++i) {
            auto *d = static_cast<TShapeDot *>(made[i]);
            EXPECT_FALSE(d->canMoveAnywhere());
            if (lineFirst) {
                // The line, first here, ends up as first parent even though it was passed second.
                EXPECT_EQ(d->parents().first(), first);
            }
            const auto &want = c.expected[std::size_t(i)];
            // A point is drawable exactly when its row gives a position; the streamed index names
            // the point on failure.
            EXPECT_EQ(d->isDrawable(), want.has_value()) << i;
            if (want)
                expectAt(d, want->x, want->y);
        }
    }
}

TEST_F(CurvePointTest, IntersectionPointsFollowTheirCurvesAndComeBack)
{
    // Unit circles centred at (0, 0) and (3, 0): 3 apart, so they do not meet.
    TShapeDot *a = point(0, 0), *b = point(1, 0), *c = point(3, 0), *d = point(4, 0);
    TShape *c1 = build(TFiguretype::FIG_circle, { a, b }).first();
    TShape *c2 = build(TFiguretype::FIG_circle, { c, d }).first();
    const QList<TShape *> points = build(TFiguretype::FIG_koutenCircleCircle, { c1, c2 });
    EXPECT_FALSE(points[0]->isDrawable());
    // Moving both points of the second circle keeps its radius at 1 while its centre moves to
    // (1.5, 0).
    c->moveXYOffsetXY(-1.5, 0); // centres 1.5 apart, both radius 1
    d->moveXYOffsetXY(-1.5, 0);
    redraw();
    for (int i = 0; i < 2; ++i) {
        auto *p = static_cast<TShapeDot *>(points[i]);
        ASSERT_TRUE(p->isDrawable());
        EXPECT_NEAR(offCurve(c1, xy(p)), 0, 1e-9);
        EXPECT_NEAR(offCurve(c2, xy(p)), 0, 1e-9);
    }
    field.renumber();
    // The four points are numbered 0 to 3, so the circles are #4 and #5.
    EXPECT_EQ(points[0]->guidanceName(), QStringLiteral("#4円 ,#5円 の交点"));
}

TEST_F(CurvePointTest, TheKeptStateSavesAndReadsBack)
{
    // Field order: points 0 to 3, segment 4, circle 5, ellipse 6, the three curve points 7 to 9,
    // tangency points 10 and 11, intersections 12 and 13.
    TShapeDot *a = point(0, 0), *b = point(4, 0), *c = point(0, 1), *f = point(3, 3);
    TShape *segment = build(TFiguretype::FIG_senbun, { a, b }).first();
    TShape *circle = build(TFiguretype::FIG_circle, { a, c }).first();
    TShape *ellipse = build(TFiguretype::FIG_ellipse, { a, b, c }).first();
    pointOn(segment, 1.5, 0.1);
    pointOn(circle, -1, 1);
    pointOn(ellipse, 0.2, 3);
    // Tangency points from f = (3, 3) to the circle centred at a through c.
    build(TFiguretype::FIG_setten, { f, circle });
    build(TFiguretype::FIG_koutenLineCircle, { circle, segment });
    field.renumber();
    MemoryWriter saved = savedFigureList(field);
    TShapeStore loaded;
    factory.readAll(*saved.root().findChild(QStringLiteral("figureList")), loaded);
    ASSERT_EQ(loaded.count(), field.count());
    loaded.renumber();
    FakeSurface surface;
    // A default draw status this time, rather than Dragging.
    TDrawStatus status;
    loaded.drawField(status, surface);
    for (int i = 0; i < field.count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded.item(i)->getFigureType(), field.item(i)->getFigureType());
        EXPECT_EQ(loaded.item(i)->isDrawable(), field.item(i)->isDrawable());
        EXPECT_EQ(loaded.item(i)->guidanceName(), field.item(i)->guidanceName());
        // Position and movability are compared only for points; the cast picks them out of the
        // mixed list.
        if (auto *d = dynamic_cast<TShapeDot *>(field.item(i))) {
            auto *e = static_cast<TShapeDot *>(loaded.item(i));
            EXPECT_NEAR(e->getX(), d->getX(), 1e-12);
            EXPECT_NEAR(e->getY(), d->getY(), 1e-12);
            EXPECT_EQ(e->canMoveAnywhere(), d->canMoveAnywhere());
        }
    }
    // Item 11 is the second tangency point, so its relation must still have the minus direction
    // after reading.
    EXPECT_EQ(static_cast<TParentDotCircle2setten *>(loaded.item(11)->relation())->direction(),
        TDotCircle2settenDirection::dcsMinus);
    // Item 13 is the second intersection, whose relation keeps index 2.
    EXPECT_EQ(static_cast<TParentCurves2Kouten *>(loaded.item(13)->relation())->index(), 2);
}

// A document whose point-on-curve record names a parent of the wrong kind
// is refused as malformed, never computed from the wrong shape.
TEST_F(CurvePointTest, APointOnACurveReadWithTheWrongParentIsRefused)
{
    struct Case
    {
        TFiguretype figure;
        const char *wrongParent;
    } cases[] = {
        { TFiguretype::FIG_dotOnLine, "circle,3" },
        { TFiguretype::FIG_dotOnCircle, "senbun,2" },
        { TFiguretype::FIG_dotOnEllipse, "dot,0" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wrongParent);
        restart();
        // Field order: a is 0, b is 1, the segment 2, the circle 3, the extra point 4, the ellipse
        // 5, and the point on the curve comes last.
        TShapeDot *a = point(0, 0), *b = point(2, 0);
        TShape *segment = build(TFiguretype::FIG_senbun, { a, b }).first();
        TShape *circle = build(TFiguretype::FIG_circle, { a, b }).first();
        TShape *ellipse = build(TFiguretype::FIG_ellipse, { a, b, point(0, 1) }).first();
        TShape *curve = c.figure == TFiguretype::FIG_dotOnLine
            ? segment
            : (c.figure == TFiguretype::FIG_dotOnCircle ? circle : ellipse);
        pointOn(curve, 1, 1);
        field.renumber();
        MemoryWriter saved = savedFigureList(field);
        MemoryNode *list = saved.root().findChild(QStringLiteral("figureList"));
        // The point on the curve was made last, so its record is the last child of the list.
        auto *record = static_cast<MemoryNode *>(list->children().last());
        // Only the id inside the record's parent entry is replaced; the rest of the record is left
        // as saved.
        record->findChild(QStringLiteral("parent"))
            ->findChild(QStringLiteral("id"))
            ->setValue(QString::fromLatin1(c.wrongParent));
        TShapeStore loaded;
        try {
            factory.readAll(*list, loaded);
            // Reading must throw; reaching this line reports the failure.
            ADD_FAILURE() << "read";
        } catch (const EFileFormatError &e) {
            // The message must begin with the figure type's name followed by the fixed text, so
            // the error names the record that was refused.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("figure(")
                + TEnumConverter<TFiguretype>::name(c.figure)
                + QStringLiteral(")の親が正しくありません。")))
                << e.message().toStdString();
        }
    }
}

} // namespace
