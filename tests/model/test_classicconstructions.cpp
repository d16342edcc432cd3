// The ruler-and-compass constructions: midpoint, reflection, rotation, the
// two bisectors and the polygon with its points. Each table gives the
// geometry, the degenerate places where the shape hides, and the move that
// brings it back.
#include "formula/calcformulafacade.h"
#include "model/classicconstructions.h"
#include "model/dialogfacades.h"
#include "model/modelclasses.h"
#include "model/shapecircle.h"
#include "model/shapedot.h"
#include "model/shapefactory.h"
#include "model/shapeline.h"
#include "model/shapepolygon.h"
#include "support/fake_surface.h"
#include "support/figure_list.h"
#include "support/guidance_names.h"
#include "support/memory_document.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

using namespace zarno;
using namespace zarno::test;

namespace {

using F = TFiguretype;
using P = TModelPoint;

// An empty optional means the shape is expected to be hidden, that is, not drawable.
const std::optional<P> kHidden;

// Every helper builds through the factory and moves the result into field, which owns it. Helpers
// that add dependent shapes redraw afterwards so the new shape's position is worked out before a
// test reads it.
class ClassicConstructionTest : public ::testing::Test
{
protected:
    void SetUp() override { registerModelRelationClasses(factory); }

    // This builds a free point and places it at (x, y). The returned pointer stays valid while
    // field holds the point.
    TShapeDot *point(double x, double y)
    {
        TShapeStore built = factory.create(F::FIG_dotOnField, TShapeList());
        auto *d = static_cast<TShapeDot *>(built.first());
        d->setInitialXY({ x, y });
        field.takeAllFrom(built);
        return d;
    }
    static TShapeList list(std::initializer_list<TShape *> shapes)
    {
        TShapeList l;
        for (TShape *s : shapes)
            l.add(s);
        return l;
    }
    // Exactly one shape is expected. If the factory builds nothing, the failure is recorded and
    // nullptr is returned.
    TShape *build(F type, std::initializer_list<TShape *> parents)
    {
        TShapeStore built = factory.create(type, list(parents));
        EXPECT_EQ(built.count(), 1) << TEnumConverter<F>::name(type).toStdString();
        TShape *made = built.isEmpty() ? nullptr : built.first();
        field.takeAllFrom(built);
        redraw();
        return made;
    }
    // This goes through the rotation class directly with the angle formula, so no formula dialog
    // is asked. factory.create does ask one, as a later test shows.
    TShapeDot *rotation(std::initializer_list<TShape *> parents, const QString &angle)
    {
        auto *cls = static_cast<const TParentDots2RotationClass *>(
            factory.relationClassFor(F::FIG_rotationDot));
        std::unique_ptr<TShapeDot> dot = cls->createWithAngle(list(parents), angle);
        TShapeDot *d = dot.get();
        field.add(std::move(dot));
        redraw();
        return d;
    }
    // The factory chooses the point type that fits the curve, and the point is placed near (x, y).
    // On a polygon the point lands on its outline, so (1, 2.2) becomes (1, 2).
    TShapeDot *pointOn(TShape *curve, double x, double y)
    {
        const TShapeList near = list({ curve });
        TShapeStore built = factory.create(TShapeFactory::pointFigureTypeFor(near), near);
        auto *d = static_cast<TShapeDot *>(built.first());
        d->setInitialXY({ x, y });
        field.takeAllFrom(built);
        redraw();
        return d;
    }
    // A Dragging status is used, and the drawing is discarded. What the tests rely on is that
    // drawing updates every shape's position and visibility.
    void redraw()
    {
        FakeSurface surface;
        TDrawStatus status { TCurrentDrawStatus::Dragging, false };
        field.drawField(status, surface);
    }
    // Shapes are taken from the end, so shapes built on others leave before their parents, since
    // every helper appends.
    void restart()
    {
        while (!field.isEmpty())
            field.take(field.last());
    }
    TFiguretypeSet allowed(std::initializer_list<TShape *> selection)
    {
        return factory.figureTypesFor(list(selection));
    }
    static void moveTo(TShapeDot *d, const P &p)
    {
        // The absolute target is turned into an offset from where the point is now.
        d->moveXYOffsetXY(p.x - d->getX(), p.y - d->getY());
    }

    InstalledGuidanceNames creator;
    TShapeFactory factory;
    TShapeStore field;
};

void expectAt(const TShape *shape, const std::optional<P> &want)
{
    // Visibility must match whether a position is expected. The ASSERT returns only from this
    // helper, and coordinates must match within 1e-9.
    ASSERT_EQ(shape->isDrawable(), want.has_value());
    if (!want)
        return;
    const auto *d = static_cast<const TShapeDot *>(shape);
    EXPECT_NEAR(d->getX(), want->x, 1e-9);
    EXPECT_NEAR(d->getY(), want->y, 1e-9);
}

// The line through p along direction d, or hidden.
void expectLine(const TShape *shape, const std::optional<P> &p, const P &d = {})
{
    // Both p and p + d must lie on the line. With the default zero direction only p itself is
    // tested.
    ASSERT_EQ(shape->isDrawable(), p.has_value());
    if (!p)
        return;
    const TMathCyokusen &l = static_cast<const TShapeLine *>(shape)->line();
    EXPECT_NEAR(l.distance(TMathZahyo(p->x, p->y)), 0, 1e-9);
    EXPECT_NEAR(l.distance(TMathZahyo(p->x + d.x, p->y + d.y)), 0, 1e-9);
}

TEST_F(ClassicConstructionTest, MidpointsOfTwoPointsAndOfASegmentFollowTheirParents)
{
    // With FIG_null the midpoint is built from the two points; otherwise it is built from a
    // segment of that kind through them. wantAfter is the midpoint of a and the moved b. For
    // example, (0, 0) and (-2, 6) give (-1, 3). Coinciding points still give a visible midpoint.
    struct Case
    {
        const char *name;
        F parentKind; // FIG_null: the two points themselves
        P a, b;
        P moveBTo;
        P want, wantAfter;
    } cases[] = {
        { "two points", F::FIG_null, { 0, 0 }, { 4, 2 }, { -2, 6 }, { 2, 1 }, { -1, 3 } },
        { "one point twice over", F::FIG_null, { 1, 1 }, { 1, 1 }, { 3, 1 }, { 1, 1 }, { 2, 1 } },
        { "a segment", F::FIG_senbun, { 0, 0 }, { 2, 4 }, { 4, 0 }, { 1, 2 }, { 2, 0 } },
        { "a segment arrow", F::FIG_arrow, { -3, 1 }, { 1, 1 }, { 1, 5 }, { -1, 1 }, { -1, 3 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        TShapeDot *a = point(c.a.x, c.a.y), *b = point(c.b.x, c.b.y);
        TShape *mid = nullptr;
        if (c.parentKind == F::FIG_null) {
            EXPECT_TRUE(allowed({ a, b }).contains(F::FIG_midpoint));
            mid = build(F::FIG_midpoint, { a, b });
        } else {
            TShape *segment = build(c.parentKind, { a, b });
            EXPECT_TRUE(allowed({ segment }).contains(F::FIG_midpoint));
            mid = build(F::FIG_midpoint, { segment });
        }
        // A midpoint cannot be dragged freely.
        EXPECT_FALSE(static_cast<TShapeDot *>(mid)->canMoveAnywhere());
        expectAt(mid, c.want);
        moveTo(b, c.moveBTo);
        redraw();
        expectAt(mid, c.wantAfter);
    }
    // Neither a whole line, a ray, one point nor three make a midpoint.
    restart();
    TShapeDot *a = point(0, 0), *b = point(1, 0), *c = point(0, 1);
    // Each of these unbounded kinds, built on the same two points, is refused.
    for (F kind : { F::FIG_line, F::FIG_hanCyokusen, F::FIG_arrowLine })
        EXPECT_FALSE(allowed({ build(kind, { a, b }) }).contains(F::FIG_midpoint));
    EXPECT_FALSE(allowed({ a }).contains(F::FIG_midpoint));
    EXPECT_FALSE(allowed({ a, b, c }).contains(F::FIG_midpoint));
}

TEST_F(ClassicConstructionTest, ReflectionsInEveryKindOfLineTakeTheWholeLine)
{
    // The image is taken across the whole line, beyond a segment's ends. Reflecting (5, 3) in the
    // segment from (0, 0) to (1, 0) gives (5, -3). The ray through (0, 1) and (0, 2) reflects (3,
    // -4) to (-3, -4). Coinciding points give no line at all.
    struct Case
    {
        const char *name;
        F lineKind;
        P l1, l2, p;
        std::optional<P> want;
    } cases[] = {
        { "a line", F::FIG_line, { 0, 0 }, { 1, 1 }, { 1, 2 }, P { 2, 1 } },
        { "beyond a segment's end", F::FIG_senbun, { 0, 0 }, { 1, 0 }, { 5, 3 }, P { 5, -3 } },
        { "behind a ray's start", F::FIG_hanCyokusen, { 0, 1 }, { 0, 2 }, { 3, -4 }, P { -3, -4 } },
        { "an arrow", F::FIG_arrow, { 1, 0 }, { 1, 1 }, { 3, 7 }, P { -1, 7 } },
        { "an arrow line", F::FIG_arrowLine, { 0, 2 }, { 1, 2 }, { 0, 0 }, P { 0, 4 } },
        { "a point on the line", F::FIG_line, { 0, 0 }, { 2, 1 }, { 4, 2 }, P { 4, 2 } },
        { "a line whose points coincide", F::FIG_line, { 3, 3 }, { 3, 3 }, { 0, 0 }, kHidden },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        TShapeDot *q = point(c.l2.x, c.l2.y);
        TShape *line = build(c.lineKind, { point(c.l1.x, c.l1.y), q });
        TShapeDot *p = point(c.p.x, c.p.y);
        EXPECT_TRUE(allowed({ line, p }).contains(F::FIG_reflectionDot));
        // The point comes first among the parents whichever was picked first.
        TShape *image = build(F::FIG_reflectionDot, { line, p });
        EXPECT_EQ(image->parents().first(), p);
        expectAt(image, c.want);
        if (!c.want) {
            // Once q is at (3, 4), the line through (3, 3) is x = 3, and (0, 0) reflects to (6,
            // 0).
            moveTo(q, { 3, 4 }); // the line x = 3 exists again
            redraw();
            expectAt(image, P { 6, 0 });
        }
    }
}

TEST_F(ClassicConstructionTest, RotationsTurnCounterClockwiseByTheirFormula)
{
    struct Case
    {
        const char *angle;
        // Turning (3, 1) about (1, 1) turns the vector (2, 0). Both c1.r = 2 and p1.x = 3 make 90
        // degrees. 720 + 45 equals 45 degrees after two full turns, which gives (1 + sqrt 2, 1 +
        // sqrt 2). A division by zero, the root of a negative number and a formula that does not
        // compile are all hidden.
        std::optional<P> want; // of (3, 1) about (1, 1), with c1 of radius 2
    } cases[] = {
        { "90", P { 1, 3 } }, { "-90", P { 1, -1 } },
        { "180", P { -1, 1 } }, // the point reflection
        { "360", P { 3, 1 } }, { "720+45", P { 1 + std::sqrt(2.0), 1 + std::sqrt(2.0) } },
        { "c1.r*45", P { 1, 3 } }, { "p1.x*30", P { 1, 3 } }, { "1/0", kHidden },
        { "sqrt(-1)", kHidden }, { "q+", kHidden }, // does not compile: kept as written, hidden
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        restart();
        TShapeDot *p = point(3, 1), *o = point(1, 1);
        TShape *circle = build(F::FIG_circle, { o, point(3, 1) });
        EXPECT_TRUE(allowed({ p, o, circle }).contains(F::FIG_rotationDot));
        TShapeDot *turned = rotation({ p, o, circle }, QString::fromUtf8(c.angle));
        EXPECT_EQ(turned->propertyType(), TPropertyType::RotationAngle);
        expectAt(turned, c.want);
    }

    // The angle follows the variables: p1.x·30 turns (3, 1) by 90°, (6, 1) by 180°.
    restart();
    TShapeDot *p = point(3, 1), *o = point(1, 1);
    TShapeDot *turned = rotation({ p, o }, QStringLiteral("p1.x*30"));
    moveTo(p, { 6, 1 });
    redraw();
    // At p = (6, 1) the angle is 6 * 30 = 180, and (6, 1) turned about (1, 1) lands at (-4, 1).
    expectAt(turned, P { -4, 1 });
    // Hidden where the formula has no value, back where it has.
    turned = rotation({ p, o }, QStringLiteral("90/(p1.x-6)"));
    // With p still at (6, 1) the formula divides by zero. Moving p to (7, 1) gives 90 / 1 = 90,
    // and (7, 1) lands at (1, 7).
    expectAt(turned, kHidden);
    moveTo(p, { 7, 1 });
    redraw();
    expectAt(turned, P { 1, 7 });

    // Two points at least, five shapes at most, and only shapes with variables.
    TShapeDot *more[] = { point(0, 0), point(0, 1), point(0, 2), point(0, 3) };
    EXPECT_FALSE(allowed({ p }).contains(F::FIG_rotationDot));
    EXPECT_TRUE(allowed({ p, o, more[0], more[1], more[2] }).contains(F::FIG_rotationDot));
    EXPECT_FALSE(
        allowed({ p, o, more[0], more[1], more[2], more[3] }).contains(F::FIG_rotationDot));
    TShape *polygon = build(F::FIG_polygon, { more[0], more[1], p });
    EXPECT_FALSE(allowed({ p, o, polygon }).contains(F::FIG_rotationDot));
}

// The formula dialog as the user answers it.
class AnsweringCalcDialog : public TCalcFormulaDialogFacade
{
public:
    explicit AnsweringCalcDialog(std::optional<QString> answer)
        : fAnswer(std::move(answer))
    { }
    bool editCalc(
        const QString &place, TCalcFormulaFacade &facade, QString &text, int &, bool) override
    {
        places << place;
        offered << text;
        // The dialog lets through only what reads with the variables it was given.
        if (!fAnswer || facade.analyzeFormula(*fAnswer) != 0)
            return false;
        text = *fAnswer;
        return true;
    }
    QStringList places, offered;

private:
    std::optional<QString> fAnswer;
};

TEST_F(ClassicConstructionTest, TheUserTypesTheAngleInTheFormulaDialogAndCanChangeIt)
{
    TShapeDot *p = point(2, 0), *o = point(0, 0);
    {
        auto dialog = std::make_unique<AnsweringCalcDialog>(std::nullopt);
        AnsweringCalcDialog *seen = dialog.get();
        auto before = TCalcFormulaDialogFacade::install(std::move(dialog));
        // A cancelled angle dialog builds nothing. The dialog was offered 90 as its starting text.
        EXPECT_TRUE(factory.create(F::FIG_rotationDot, list({ p, o })).isEmpty());
        EXPECT_EQ(seen->offered, QStringList { QStringLiteral("90") });
        TCalcFormulaDialogFacade::install(std::move(before));
    }
    auto dialog = std::make_unique<AnsweringCalcDialog>(QStringLiteral("p2.x+45"));
    AnsweringCalcDialog *seen = dialog.get();
    auto before = TCalcFormulaDialogFacade::install(std::move(dialog));
    // p2.x is the x of o at the origin, so the angle is 0 + 45. (2, 0) turned 45 degrees about the
    // origin gives (sqrt 2, sqrt 2).
    TShapeStore built = factory.create(F::FIG_rotationDot, list({ p, o }));
    ASSERT_EQ(built.count(), 1);
    TShape *turned = built.first();
    field.takeAllFrom(built);
    redraw();
    expectAt(turned, P { std::sqrt(2.0), std::sqrt(2.0) });
    EXPECT_EQ(seen->places.first(), QStringLiteral("rotationAngle"));

    // The property command opens the dialog on the formula it has.
    seen->places.clear();
    seen->offered.clear();
    turned->setupProperty();
    EXPECT_EQ(seen->offered, QStringList { QStringLiteral("p2.x+45") });
    TCalcFormulaDialogFacade::install(std::move(before));

    // install returns the dialog it replaces, so cancel holds the one installed before. It is put
    // back after the cancelled property call.
    auto cancel
        = TCalcFormulaDialogFacade::install(std::make_unique<AnsweringCalcDialog>(std::nullopt));
    turned->setupProperty();
    TCalcFormulaDialogFacade::install(std::move(cancel));
    expectAt(turned, P { std::sqrt(2.0), std::sqrt(2.0) });
}

TEST_F(ClassicConstructionTest, PerpendicularBisectorsHideWhileTheirPointsCoincide)
{
    // Each bisector passes through the midpoint of a and b at right angles to ab. For (1, 1) and
    // (3, 3) that is through (2, 2) along (1, -1). After b moves to a + (4, 0), the line is
    // vertical through a + (2, 0).
    struct Case
    {
        P a, b;
        std::optional<P> through;
        P along;
    } cases[] = {
        { { 0, 0 }, { 2, 0 }, P { 1, 0 }, { 0, 1 } },
        { { 1, 1 }, { 3, 3 }, P { 2, 2 }, { 1, -1 } },
        { { -5, 2 }, { -5, 6 }, P { -5, 4 }, { 1, 0 } },
        { { 2, 2 }, { 2, 2 }, kHidden, {} },
    };
    for (const Case &c : cases) {
        restart();
        TShapeDot *a = point(c.a.x, c.a.y), *b = point(c.b.x, c.b.y);
        EXPECT_TRUE(allowed({ a, b }).contains(F::FIG_perpendicularBisector));
        TShape *line = build(F::FIG_perpendicularBisector, { a, b });
        // The bisector is an unbounded line, not a segment or a ray.
        EXPECT_EQ(static_cast<TShapeLine *>(line)->getLineKind(), TBoundaryType::btAll);
        expectLine(line, c.through, c.along);
        moveTo(b, { c.a.x + 4, c.a.y }); // parted again, along x
        redraw();
        expectLine(line, P { c.a.x + 2, c.a.y }, { 0, 1 });
    }
}

TEST_F(ClassicConstructionTest, AngleBisectorsHalveTheAngleAtTheMiddlePoint)
{
    const double r3 = std::sqrt(3.0);
    // The bisector runs through the vertex p2 along the sum of the unit arm directions. At 120
    // degrees these are (1, 0) and (-1/2, sqrt 3 / 2), whose sum points along (1, sqrt 3). A
    // straight angle gives the normal (0, 1), and a zero angle gives the shared arm (1, 1). An arm
    // of zero length hides the line.
    struct Case
    {
        const char *name;
        P p1, p2, p3;
        std::optional<P> through;
        P along;
    } cases[] = {
        { "right angle", { 1, 0 }, { 0, 0 }, { 0, 1 }, P { 0, 0 }, { 1, 1 } },
        { "arms of unequal length", { 5, 0 }, { 0, 0 }, { 0, 1 }, P { 0, 0 }, { 1, 1 } },
        { "120 degrees off the origin", { 3, 1 }, { 1, 1 }, { 0, 1 + r3 }, P { 1, 1 }, { 1, r3 } },
        { "obtuse, picked the other way", { 0, 1 + r3 }, { 1, 1 }, { 3, 1 }, P { 1, 1 },
            { 1, r3 } },
        { "a straight angle", { -2, 0 }, { 0, 0 }, { 3, 0 }, P { 0, 0 }, { 0, 1 } },
        { "a zero angle", { 1, 1 }, { 0, 0 }, { 4, 4 }, P { 0, 0 }, { 1, 1 } },
        { "P1 on the vertex", { 0, 0 }, { 0, 0 }, { 1, 1 }, kHidden, {} },
        { "P3 on the vertex", { 1, 0 }, { 2, 2 }, { 2, 2 }, kHidden, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        TShapeDot *a = point(c.p1.x, c.p1.y), *v = point(c.p2.x, c.p2.y),
                  *b = point(c.p3.x, c.p3.y);
        EXPECT_TRUE(allowed({ a, v, b }).contains(F::FIG_angleBisector));
        TShape *line = build(F::FIG_angleBisector, { a, v, b });
        expectLine(line, c.through, c.along);
        if (!c.through) {
            // With the arms moved to +x and +y from the vertex, the bisector runs along (1, 1).
            moveTo(a, { c.p2.x + 1, c.p2.y });
            moveTo(b, { c.p2.x, c.p2.y + 1 });
            redraw();
            expectLine(line, c.p2, { 1, 1 });
        }
    }
}

TEST_F(ClassicConstructionTest, APolygonIsPickedOnItsOutlineAndCarriesPoints)
{
    TShapeDot *a = point(0, 0), *b = point(4, 0), *c = point(4, 2), *d = point(0, 2);
    EXPECT_FALSE(allowed({ a, b }).contains(F::FIG_polygon));
    EXPECT_TRUE(allowed({ a, b, c }).contains(F::FIG_polygon));
    // Four corners give four edges, and the last edge closes back to a at (0, 0).
    auto *polygon = static_cast<TShapePolygon *>(build(F::FIG_polygon, { a, b, c, d }));
    ASSERT_EQ(polygon->edgeCount(), 4);
    EXPECT_EQ(polygon->edgeEnd(3), (P { 0, 0 }));
    struct Pick
    {
        P at;
        double distance;
    } picks[] = {
        { { 2, -0.5 }, 0.5 }, { { 4.25, 1 }, 0.25 }, { { 2, 1.5 }, 0.5 }, // inside: to the edge
        { { -3, -4 }, 5 }, // beyond the corner, to the corner
    };
    // (2, -0.5) lies 0.5 below edge ab, and (4.25, 1) lies 0.25 right of bc. From inside, (2, 1.5)
    // is 0.5 from the top edge. From beyond corner a, (-3, -4) is measured to (0, 0), a distance
    // of 5.
    for (const Pick &p : picks)
        EXPECT_NEAR(polygon->rawDistance(p.at, { 0.01, 0.01 }), p.distance, 1e-12);

    // A point on the outline keeps its edge and its place along it.
    TShapeDot *onTop = pointOn(polygon, 1, 2.2);
    TShapeDot *onClosing = pointOn(polygon, -0.1, 0.5);
    EXPECT_EQ(onTop->getFigureType(), F::FIG_dotOnPolygon);
    expectAt(onTop, P { 1, 2 });
    expectAt(onClosing, P { 0, 0.5 });
    moveTo(d, { 0, 4 });
    redraw();
    // On the new top edge from c (4, 2) to d (0, 4), three quarters gives (1, 3.5). The closing
    // point was three quarters of the way from d to a, so from (0, 4) it now sits at (0, 1).
    expectAt(onTop, P { 1, 3.5 }); // three quarters of the way from c to d
    expectAt(onClosing, P { 0, 1 });
    // Dragged, it slides along the outline round the corner.
    onTop->dragTo({ 5, 1 }, { 4, -2 });
    expectAt(onTop, P { 4, 1 });

    // Through a hidden vertex the polygon hides, and comes back.
    TShape *l1 = build(F::FIG_line, { a, b });
    // l1 is y = 0, and l2 through (4, 2) and (5, 3) is y = x - 2, so they cross at (2, 0). Moving
    // c to (4, 3) makes l2 the line y = 3, which leaves no crossing.
    TShape *l2 = build(F::FIG_line, { c, point(5, 3) });
    TShapeStore made = factory.create(F::FIG_koutenLineLine, list({ l1, l2 }));
    TShape *crossing = made.first();
    field.takeAllFrom(made);
    TShape *triangle = build(F::FIG_polygon, { a, c, crossing });
    EXPECT_TRUE(triangle->isDrawable());
    moveTo(c, { 4, 3 }); // l2 parallel to l1
    redraw();
    EXPECT_FALSE(triangle->isDrawable());
    moveTo(c, { 4, 2 });
    redraw();
    EXPECT_TRUE(triangle->isDrawable());
}

TEST_F(ClassicConstructionTest, GuidanceNamesSayWhatEachConstructionIsBuiltOn)
{
    TShapeDot *a = point(0, 0), *b = point(2, 0), *c = point(1, 2);
    TShape *segment = build(F::FIG_senbun, { a, b });
    TShape *shapes[] = {
        build(F::FIG_midpoint, { a, b }),
        build(F::FIG_midpoint, { segment }),
        build(F::FIG_reflectionDot, { segment, c }),
        rotation({ c, a }, QStringLiteral("60")),
        build(F::FIG_perpendicularBisector, { a, b }),
        build(F::FIG_angleBisector, { a, c, b }),
        build(F::FIG_polygon, { a, b, c }),
    };
    // Shapes are numbered in field order, so a, b and c are #0 to #2 and the segment is #3. These
    // numbers are the ones the names below refer to.
    field.renumber();
    const char *names[] = {
        "#0点 ,#1点 の中点",
        "#3線 の中点",
        "#3線 に関して#2点 と対称な点",
        "#0点 を中心に#2点 を回転した点",
        "#0点 ,#1点 の垂直二等分線",
        "#0点 ,#2点 ,#1点 の#2点 における角の二等分線",
        "#0点 ,#1点 ,#2点 を頂点とする多角形",
    };
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(shapes[i]->guidanceName(), QString::fromUtf8(names[i])) << i;
}

TEST_F(ClassicConstructionTest, EveryNewKindSavesAndReadsBackToTheSameFigureList)
{
    // The field mixes every new kind with a rotation whose formula has no value, so that shape is
    // saved hidden. It also includes a line-ellipse crossing that yields two points and a filled
    // polygon carrying a point.
    TShapeDot *a = point(0, 0), *b = point(4, 0.5), *c = point(1, 3);
    TShape *segment = build(F::FIG_senbun, { a, b });
    build(F::FIG_midpoint, { a, c });
    build(F::FIG_midpoint, { segment });
    build(F::FIG_reflectionDot, { c, segment });
    TShape *circle = build(F::FIG_circle, { a, b });
    rotation({ b, a, circle }, QStringLiteral("c1.r*10+p1.y"));
    rotation({ c, a }, QStringLiteral("1/0"));
    build(F::FIG_perpendicularBisector, { a, b });
    build(F::FIG_angleBisector, { a, b, c });
    TShape *polygon = build(F::FIG_polygon, { a, b, c });
    polygon->penBrush().setBrushStyle(TBrushStyle::bsSolid);
    pointOn(polygon, 2.5, 2);
    TShapeDot *x = point(-3, 0), *y = point(3, 0.5);
    TShape *line = build(F::FIG_line, { x, y });
    TShape *ellipse = build(F::FIG_ellipse, { a, point(3, 0), point(0, 1) });
    TShapeStore both = factory.create(F::FIG_koutenLineEllipse, list({ ellipse, line }));
    ASSERT_EQ(both.count(), 2);
    field.takeAllFrom(both);
    redraw();
    field.renumber();

    MemoryWriter saved = savedFigureList(field);
    TShapeStore loaded;
    // The saved figure list is read into a fresh store. That store is renumbered and drawn so that
    // positions and visibility are worked out again before it is saved a second time and compared
    // line by line.
    factory.readAll(*saved.root().findChild(QStringLiteral("figureList")), loaded);
    ASSERT_EQ(loaded.count(), field.count());
    loaded.renumber();
    FakeSurface surface;
    TDrawStatus status;
    loaded.drawField(status, surface);
    EXPECT_EQ(savedFigureList(loaded).lines(), saved.lines());
    for (int i = 0; i < field.count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded.item(i)->getFigureType(), field.item(i)->getFigureType());
        EXPECT_EQ(loaded.item(i)->isDrawable(), field.item(i)->isDrawable());
        if (auto *d = dynamic_cast<TShapeDot *>(field.item(i))) {
            // A point on a polygon is kept as its side and place along it:
            // the coordinates come back to the last bit or so.
            const TModelPoint back = static_cast<TShapeDot *>(loaded.item(i))->getXY();
            EXPECT_NEAR(back.x, d->getX(), 1e-12);
            EXPECT_NEAR(back.y, d->getY(), 1e-12);
        }
    }
}

} // namespace
