// The worksheet marks: their geometry on the paper, their size in pixels at
// the resolution drawn at, and their place in a saved document.
#include "labels/shapewriting.h"
#include "labels/writing.h"
#include "marks/markgeometry.h"
#include "marks/markmeasure.h"
#include "marks/shapemark.h"
#include "model/field.h"
#include "model/modelclasses.h"
#include "model/shapedot.h"
#include "model/shapefactory.h"
#include "persist/zarnofile.h"
#include "platform/bitmap.h"
#include "render/displayadapter.h"
#include "render/dpi.h"
#include "render/renderclasses.h"
#include "support/guidance_names.h"
#include "support/scripted_dialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace zarno;
namespace G = zarno::TMarkGeometry;

namespace {

// Used to turn the cases' degrees into the radians the geometry works in, and back.
constexpr double kPi = std::numbers::pi;

TModelPoint operator+(const TModelPoint &p, const TModelPoint &q)
{
    return { p.x + q.x, p.y + q.y };
}

// The point r from the origin in the direction given in degrees counter-clockwise from +x; added
// to a vertex it places a ray's end, e.g. polar(5, 60) is (2.5, 4.33).
TModelPoint polar(double r, double degrees)
{
    return { r * std::cos(degrees * kPi / 180), r * std::sin(degrees * kPi / 180) };
}

double dist(const TModelPoint &p, const TModelPoint &q)
{
    return std::hypot(p.x - q.x, p.y - q.y);
}

// angleSweep(p1, v, p3, otherSide) is the signed angle in radians from ray v→p1 to ray v→p3; the
// flag picks the complementary side.
TEST(MarkGeometry, AnAngleMarkTakesTheSideUnder180DegreesUntilToldOtherwise)
{
    // The vertex is off the origin, so the sweep must be taken about v, not about (0, 0).
    const TModelPoint v { 10, -4 };
    struct Case
    {
        double from, to; // directions of the rays, in degrees
        double sweep; // the marked angle, counter-clockwise positive
    } cases[] = {
        { 0, 60, 60 }, { 60, 0, -60 }, { 170, -170, 20 }, // across the negative x axis
        { -170, 170, -20 }, { 10, 189, 179 },
        { 10, 191, -179 }, // a drag across 180° turns the mark to the other side
        { 30, 210, 180 }, // a straight angle is marked counter-clockwise
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // The arms are 5 and 7 long, so only their directions may count.
        const TModelPoint p1 = v + polar(5, c.from), p3 = v + polar(7, c.to);
        EXPECT_NEAR(G::angleSweep(p1, v, p3, false) * 180 / kPi, c.sweep, 1e-9);
        const double other = G::angleSweep(p1, v, p3, true) * 180 / kPi;
        // The other side is the rest of the turn, turned the other way: for 0 → 60 it is -300°,
        // for 30 → 210 it is -180°.
        EXPECT_NEAR(std::abs(other), 360 - std::abs(c.sweep), 1e-9);
        EXPECT_TRUE(other * c.sweep < 0);
    }
}

TEST(MarkGeometry, ArcsAreConcentricAtTheRadiusAndRunFromRayToRay)
{
    const TModelPoint v { 1, 2 };
    // Rays at 20° and 130°; the two 3s give three arcs starting at a radius of 3, each 0.6 further
    // out: 3, 3.6 and 4.2.
    const auto d = G::angle(v + polar(4, 20), v, v + polar(9, 130), 3, 3, false);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->strokes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QList<TModelPoint> &arc = d->strokes[i];
        for (const TModelPoint &p : arc)
            EXPECT_NEAR(dist(p, v), 3 + 0.6 * i, 1e-12);
        const TModelPoint a = arc.first(), b = arc.last();
        EXPECT_NEAR(std::atan2(a.y - v.y, a.x - v.x) * 180 / kPi, 20, 1e-9);
        EXPECT_NEAR(std::atan2(b.y - v.y, b.x - v.x) * 180 / kPi, 130, 1e-9);
        // Through the angle, not around the rest of the turn.
        const TModelPoint m = arc[arc.size() / 2];
        // The arc's middle point lies at (20 + 130) / 2 = 75°, within 3° for the steps the arc is
        // drawn in; an arc round the rest of the turn would have it near 255°.
        EXPECT_NEAR(std::atan2(m.y - v.y, m.x - v.x) * 180 / kPi, 75, 3);
    }
    // The fill is the sector of the innermost arc.
    ASSERT_EQ(d->fills.size(), 1);
    // The fill starts at the vertex and then follows the innermost arc, hence one point more than
    // that arc.
    EXPECT_EQ(d->fills[0].first(), v);
    EXPECT_EQ(d->fills[0].size(), d->strokes[0].size() + 1);
}

TEST(MarkGeometry, AMarkWithoutAnArmIsHiddenAndComesBack)
{
    const TModelPoint v { 3, 3 }, p { 5, 3 };
    // A mark whose arm has no direction yields an empty result: either arm on the vertex, a
    // segment of no length, a zero direction for the chevrons, or a NaN coordinate.
    EXPECT_FALSE(G::angle(v, v, p, 1, 3, false));
    EXPECT_FALSE(G::angle(p, v, v, 1, 3, false));
    EXPECT_FALSE(G::rightAngle(v, v, p, 2.5));
    EXPECT_FALSE(G::equalLength(p, p, 1, 2));
    EXPECT_FALSE(G::parallel(p, { 0, 0 }, 1, 2));
    EXPECT_FALSE(G::angle({ std::nan(""), 0 }, v, p, 1, 3, false));
    // Parted again, by as little as a thousandth of a millimetre.
    EXPECT_TRUE(G::angle({ 3.001, 3 }, v, { 3, 7 }, 1, 3, false));
    // The right-angle mark comes back at the same thousandth of a millimetre.
    EXPECT_TRUE(G::rightAngle({ 3.001, 3 }, v, { 3, 7 }, 2.5));
}

TEST(MarkGeometry, TheRightAngleMarkHasItsSidesAlongTheRays)
{
    const TModelPoint v { -2, 1 };
    // The mark is drawn for any angle between the rays, not only 90°; -90° puts the second ray
    // clockwise of the first.
    for (double angle : { 90.0, 35.0, 140.0, -90.0 }) {
        SCOPED_TRACE(angle);
        const TModelPoint p1 = v + polar(6, 15), p3 = v + polar(4, 15 + angle);
        const auto d = G::rightAngle(p1, v, p3, 2.5);
        ASSERT_TRUE(d);
        ASSERT_EQ(d->strokes.size(), 1);
        const QList<TModelPoint> &s = d->strokes[0];
        ASSERT_EQ(s.size(), 3);
        // The ends lie on the rays at the side's length; the corner closes
        // the parallelogram.
        const TModelPoint a = s[0], b = s[1], c = s[2];
        EXPECT_NEAR(dist(a, v), 2.5, 1e-12);
        EXPECT_NEAR(dist(c, v), 2.5, 1e-12);
        EXPECT_NEAR(std::atan2(a.y - v.y, a.x - v.x) * 180 / kPi, 15, 1e-9);
        // remainder wraps the difference into a half turn either side of zero, so 15 + angle may
        // be compared with atan2's range.
        EXPECT_NEAR(std::remainder(std::atan2(c.y - v.y, c.x - v.x) * 180 / kPi - 15 - angle, 360),
            0, 1e-9);
        // b − a = c − v: v, a, b and c form a parallelogram, for 90° a square of side 2.5.
        EXPECT_NEAR(b.x - a.x, c.x - v.x, 1e-12);
        EXPECT_NEAR(b.y - a.y, c.y - v.y, 1e-12);
    }
}

TEST(MarkGeometry, TicksCrossTheSegmentAtItsMidpoint)
{
    // (31, 41) − (1, 1) is (30, 40), 50 long, so the unit vector along the segment is (0.6, 0.8)
    // and the midpoint (16, 21).
    const TModelPoint a { 1, 1 }, b { 31, 41 }; // 50 mm long, along (0.6, 0.8)
    const TModelPoint mid { 16, 21 }, along { 0.6, 0.8 };
    for (int count : { 1, 2, 3 }) {
        SCOPED_TRACE(count);
        // count ticks, each 2 long.
        const auto d = G::equalLength(a, b, count, 2);
        ASSERT_TRUE(d);
        ASSERT_EQ(d->strokes.size(), count);
        TModelPoint sum {};
        for (int i = 0; i < count; ++i) {
            const TModelPoint p = d->strokes[i][0], q = d->strokes[i][1];
            EXPECT_NEAR(dist(p, q), 2, 1e-12);
            // Across: perpendicular to the segment.
            EXPECT_NEAR((q.x - p.x) * along.x + (q.y - p.y) * along.y, 0, 1e-12);
            const TModelPoint centre { (p.x + q.x) / 2, (p.y + q.y) / 2 };
            sum = { sum.x + centre.x, sum.y + centre.y };
            if (i > 0) {
                const TModelPoint prev = d->strokes[i - 1][0];
                // Neighbouring ticks are 0.6 apart, measured between their first ends.
                EXPECT_NEAR(dist(p, prev), 0.6, 1e-12);
            }
        }
        // The ticks' centres average to the midpoint: the group is centred there, e.g. two ticks
        // at ±0.3 along the segment.
        EXPECT_NEAR(sum.x / count, mid.x, 1e-12);
        EXPECT_NEAR(sum.y / count, mid.y, 1e-12);
    }
}

TEST(MarkGeometry, ChevronsPointFromTheFirstPointToTheSecond)
{
    const TModelPoint at { 4, 5 };
    for (const TModelPoint dir : { TModelPoint { 3, 0 }, TModelPoint { -1, -1 } }) {
        // Two chevrons 1.6 across; each arm end lies 0.8 behind the tip along the direction.
        const auto d = G::parallel(at, dir, 2, 1.6);
        ASSERT_TRUE(d);
        ASSERT_EQ(d->strokes.size(), 2);
        // The direction is normalised, so (3, 0) and (-1, -1) are checked alike whatever their
        // length.
        const double n = std::hypot(dir.x, dir.y);
        const TModelPoint u { dir.x / n, dir.y / n };
        double middle = 0;
        for (const QList<TModelPoint> &c : d->strokes) {
            ASSERT_EQ(c.size(), 3);
            auto ahead
                = [&](const TModelPoint &p) { return (p.x - at.x) * u.x + (p.y - at.y) * u.y; };
            // The tip is ahead of both arm ends: ">" along the direction.
            EXPECT_NEAR(ahead(c[1]) - ahead(c[0]), 0.8, 1e-12);
            // A chevron pointing the other way would give -0.8 here.
            EXPECT_NEAR(ahead(c[1]) - ahead(c[2]), 0.8, 1e-12);
            EXPECT_NEAR(dist(c[0], c[2]), 1.6, 1e-12);
            // Each chevron's middle, half way between its tip and an arm end along the direction;
            // their mean of 0 centres the pair on at.
            middle += (ahead(c[1]) + ahead(c[0])) / 2;
        }
        EXPECT_NEAR(middle / 2, 0, 1e-12); // centred on the point
    }
}

// A field with three points and the marks on them, drawn on the screen
// surface at a chosen resolution.
class MarkShapeTest : public ::testing::Test
{
protected:
    // The factory can build the points, lines and marks below only once these three groups of
    // relation classes are registered.
    MarkShapeTest()
    {
        registerModelRelationClasses(factory);
        registerRenderRelationClasses(factory);
        registerMarkRelationClasses(factory);
    }
    ~MarkShapeTest() override
    {
        // TDpi is global state, reset here so a resolution or font scale set by one test does not
        // carry into the next.
        TDpi::useScreenResolution();
        TDpi::setFontScale(1.0);
    }

    // Builds one shape from its parents and moves the whole store the factory made into the field,
    // returning the first shape built.
    TShape *build(TField &f, TFiguretype type, std::initializer_list<TShape *> parents)
    {
        TShapeList ps;
        for (TShape *p : parents)
            ps.add(p);
        TShapeStore built = factory.create(type, ps);
        EXPECT_FALSE(built.isEmpty()) << TEnumConverter<TFiguretype>::name(type).toStdString();
        TShape *s = built.first();
        f.takeAllFrom(built);
        return s;
    }
    TShapeDot *point(TField &f, double x, double y)
    {
        auto *d = static_cast<TShapeDot *>(build(f, TFiguretype::FIG_dotOnField, {}));
        d->setInitialXY({ x, y });
        return d;
    }
    // One pass in field order: every shape was built after its parents, so each relation finds its
    // parents already recomputed.
    static void recompute(TField &f, TAbstractImageAdapter *surface)
    {
        for (int i = 0; i < f.count(); ++i)
            if (TAbstractParents2Children *r = f.item(i)->relation())
                r->calcChildren(surface);
    }

    // The document saved, read back and saved again: the two files must be
    // the same bytes. Returns what was read.
    std::unique_ptr<TZarnofile> savedLoadedAndSavedAgain(TZarnofile &doc)
    {
        // The temporary directory and both files go away when it leaves scope, after the
        // comparison below.
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.znt"));
        TDocumentWriter::write(doc, first);
        auto loaded = TFileReader(first, factory).read();
        const QString second = dir.filePath(QStringLiteral("second.znt"));
        TDocumentWriter::write(*loaded, second);
        QFile one(first), two(second);
        if (!one.open(QIODevice::ReadOnly) || !two.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "the saved files do not open";
            return nullptr;
        }
        // Equal bytes after a load mean the load kept everything the save writes, in the same
        // order.
        EXPECT_EQ(one.readAll(), two.readAll());
        return loaded;
    }

    test::InstalledGuidanceNames creator;
    TShapeFactory factory;
    test::ScopedScriptedDialogs dialogs;
};

TEST_F(MarkShapeTest, AnAngleMarkIsAsManyPixelsAsItsMillimetresWhateverTheZoom)
{
    // The screen's resolution; exports at 300 dpi are measured on the image
    // files themselves.
    const double dpi = TDpi::kScreenDpiX;
    // The zoom sets the millimetres per model unit to 20, 60 and 5; the mark's radius must stay
    // the same in pixels at each.
    for (const double zoom : { 1.0, 3.0, 0.25 }) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        TField field;
        TFixedDrawingBox box(QSize(300, 300));
        TDisplayAdapter screen;
        screen.attachMainWindow(&box);
        screen.setController(&field);
        field.modelScale().setMmPerModel1({ 20 * zoom, 20 * zoom });
        screen.prepareDraw();
        screen.fitToView();
        // The arms run along +x and +y from the vertex, a right angle, so the arc covers one
        // quarter turn.
        TShapeDot *v = point(field, 0, 0);
        TShapeDot *a = point(field, 2, 0);
        TShapeDot *b = point(field, 0, 2);
        auto *mark
            = static_cast<TShapeMark *>(build(field, TFiguretype::FIG_angleMark, { a, v, b }));
        screen.clear();
        mark->draw({ TCurrentDrawStatus::Ordinary, true }, screen);
        const TBitmap &bmp = screen.getBitmap();
        // The smallest rectangle holding every pixel that is not white.
        QRect ink;
        for (int y = 0; y < bmp.height(); ++y)
            for (int x = 0; x < bmp.width(); ++x)
                if (bmp.pixel(x, y) != kColorWhite)
                    ink |= QRect(x, y, 1, 1);
        const QPoint centre = screen.modelToPixel({ 0, 0 });
        // The mark's 3 mm radius in screen pixels, not in model units, so it does not change with
        // the zoom.
        const double radius = 3 * dpi / 25.4;
        // A quarter arc from the +x ray up to the +y ray.
        EXPECT_NEAR(ink.right() - centre.x(), radius, 1.5);
        EXPECT_NEAR(centre.y() - ink.top(), radius, 1.5);
        EXPECT_NEAR(ink.left(), centre.x(), 1.5);
        EXPECT_NEAR(ink.bottom(), centre.y(), 1.5);
        // Hit-testing measures the same drawing.
        const TModelPoint perPixel = screen.getModelPerPixel();
        // A point on the arc at 45°, the pixel radius turned back into model units.
        const TModelPoint onArc = polar(radius * perPixel.x, 45);
        EXPECT_LT(mark->rawDistance(onArc, perPixel), 1.5 * perPixel.x);
        // The vertex lies more than half a radius from anything hit, so the unfilled sector's
        // inside does not count.
        EXPECT_GT(mark->rawDistance({ 0, 0 }, perPixel), radius / 2 * perPixel.x);
        // Moved onto the vertex, the arm has no direction: nothing is drawn
        // or hit; moved off again, the mark is back.
        a->setInitialXY({ 0, 0 });
        screen.clear();
        mark->draw({ TCurrentDrawStatus::Ordinary, true }, screen);
        // A hidden mark reports a distance of 100 model units, and nothing is drawn where the arc
        // was.
        EXPECT_EQ(mark->rawDistance(onArc, perPixel), 100);
        EXPECT_EQ(screen.getBitmap().pixel(
                      int(centre.x() + radius * 0.7), int(centre.y() - radius * 0.7)),
            kColorWhite);
        // The arm now points down, a straight angle, marked counter-clockwise from 270° round
        // through 0° up to 90°, so the arc passes 300°.
        a->setInitialXY({ 0, -1 });
        mark->draw({ TCurrentDrawStatus::Ordinary, true }, screen);
        EXPECT_LT(mark->rawDistance(polar(radius * perPixel.x, 300), perPixel), 1.5 * perPixel.x);
    }
}

TEST_F(MarkShapeTest, EveryMarkKindSavesLoadsAndSavesToTheSameBytes)
{
    auto doc = std::make_unique<TZarnofile>(std::make_unique<TField>());
    TField &f = doc->field();
    TShapeDot *a = point(f, 0, 0), *b = point(f, 4, 0.5), *c = point(f, 1, 3);
    // Four kinds of line-like shape, each of which gets a parallel mark below.
    TShape *ab = build(f, TFiguretype::FIG_senbun, { a, b });
    TShape *line = build(f, TFiguretype::FIG_line, { b, c });
    TShape *ray = build(f, TFiguretype::FIG_hanCyokusen, { c, a });
    TShape *arrow = build(f, TFiguretype::FIG_arrow, { a, c });
    auto *angle = static_cast<TShapeMark *>(build(f, TFiguretype::FIG_angleMark, { b, a, c }));
    // Settings and a solid brush that differ from the defaults, so the round trip must carry them.
    angle->setSettings({ 2, 4.5, true });
    angle->penBrush().setBrushStyle(TBrushStyle::bsSolid);
    build(f, TFiguretype::FIG_rightAngleMark, { c, b, a });
    auto *ticks = static_cast<TShapeMark *>(build(f, TFiguretype::FIG_equalLengthMark, { ab }));
    ticks->setSettings({ 3, 1.5, false });
    for (TShape *l : { ab, line, ray, arrow })
        build(f, TFiguretype::FIG_parallelMark, { l });
    // No surface is needed to compute the marks before saving.
    recompute(f, nullptr);

    const std::unique_ptr<TZarnofile> loaded = savedLoadedAndSavedAgain(*doc);
    ASSERT_TRUE(loaded);

    TField &g = loaded->field();
    // Shapes are compared by index, so the load must keep both the count and the order.
    ASSERT_EQ(g.count(), f.count());
    for (int i = 0; i < f.count(); ++i) {
        auto *was = dynamic_cast<TShapeMark *>(f.item(i));
        if (!was)
            continue;
        auto *now = dynamic_cast<TShapeMark *>(g.item(i));
        ASSERT_TRUE(now) << i;
        EXPECT_EQ(now->kind(), was->kind());
        EXPECT_EQ(now->settings(), was->settings());
        EXPECT_EQ(now->penBrush().getBrushStyle(), was->penBrush().getBrushStyle());
    }
}

TEST(AngleMeasure, IsWrittenInDegreesRadiansOrMultiplesOfPi)
{
    using Z = TZahyouScaletype;
    struct Case
    {
        Z scaletype;
        int digits;
        double degrees;
        const char *text;
    } cases[] = {
        { Z::zstDegree, 0, 60, "60^{\\circ}" },
        { Z::zstDegree, 1, 59.96, "60.0^{\\circ}" },
        { Z::zstDegree, 2, 245.5, "245.50^{\\circ}" },
        { Z::zstDouble, 2, 60, "1.05" },
        { Z::zstDoublePi, 2, 60, "0.33\\pi" },
        { Z::zstDoublePi, 0, 180, "1\\pi" },
    };
    // Degrees go in as radians; e.g. 60° in multiples of π is 60 / 180 = 0.333…, written 0.33\pi,
    // and 180° with no digits keeps the 1 in 1\pi.
    for (const Case &c : cases) {
        const TAngleMeasure m { c.scaletype, c.digits };
        EXPECT_EQ(m.text(c.degrees * kPi / 180), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST_F(MarkShapeTest, TheMeasureHangsOnTheBisectorOutsideTheArcsAndSavesWithTheDocument)
{
    auto doc = std::make_unique<TZarnofile>(std::make_unique<TField>());
    TField &f = doc->field();
    // b is 3 from the vertex at 60°, since 1.5√3 = 3 sin 60°.
    TShapeDot *v = point(f, 0, 0), *a = point(f, 3, 0), *b = point(f, 1.5, 1.5 * std::sqrt(3.0));
    auto *mark = static_cast<TShapeMark *>(build(f, TFiguretype::FIG_angleMark, { a, v, b }));
    // Two arcs from 4 mm, on the side under 180°.
    mark->setSettings({ 2, 4, false });
    auto *label
        = dynamic_cast<TShapeWriting *>(build(f, TFiguretype::FIG_angleMark2measure, { mark }));
    ASSERT_TRUE(label);
    recompute(f, nullptr);
    EXPECT_EQ(label->writing().text(), QStringLiteral("60^{\\circ}"));
    // 4 mm, one more arc 0.6 mm out, and the gap: on the bisector at 30°.
    const TModelPoint perMm { 0.05, 0.05 };
    // 0.05 model units per millimetre is the default 20 mm per unit; the bisector of 0° and 60° is
    // at 30°.
    const double reach = (4 + 0.6 + TShapeMark::kMeasureGapMm) * perMm.x;
    EXPECT_NEAR(label->anchor().x, reach * std::cos(kPi / 6), 1e-12);
    EXPECT_NEAR(label->anchor().y, reach * std::sin(kPi / 6), 1e-12);
    // A label up and right of the vertex grows away from it, to the north-east.
    EXPECT_EQ(label->writing().getDirection(), T_Direction::dirNE);
    // The other side: 300° marked, the label below the vertex's left.
    mark->setSettings({ 1, 3, true });
    // Now one arc of 3 mm on the other side: 360 − 60 = 300°, its bisector at 210°, so the label
    // grows south-west.
    recompute(f, nullptr);
    EXPECT_EQ(label->writing().text(), QStringLiteral("300^{\\circ}"));
    EXPECT_EQ(label->writing().getDirection(), T_Direction::dirSW);
    // The way of writing lives in the label's relation; 300° in multiples of π is 300 / 180 =
    // 1.666…, hence 1.67\pi.
    static_cast<TParentMark2measure *>(label->relation())->measure()
        = { TZahyouScaletype::zstDoublePi, 2 };
    recompute(f, nullptr);
    EXPECT_EQ(label->writing().text(), QStringLiteral("1.67\\pi"));

    const std::unique_ptr<TZarnofile> loaded = savedLoadedAndSavedAgain(*doc);
    ASSERT_TRUE(loaded);
    // The measure label was the last shape built, so it loads last.
    auto *back = dynamic_cast<TShapeWriting *>(loaded->field().last());
    ASSERT_TRUE(back);
    EXPECT_EQ(static_cast<TParentMark2measure *>(back->relation())->measure(),
        (TAngleMeasure { TZahyouScaletype::zstDoublePi, 2 }));

    // Hidden with its mark when an arm has no length, back when it has.
    a->setInitialXY({ 0, 0 });
    // The label hides with its mark while the arm lies on the vertex, and shows again once the arm
    // has length.
    recompute(f, nullptr);
    EXPECT_FALSE(label->isDrawable());
    a->setInitialXY({ 3, 0 });
    recompute(f, nullptr);
    EXPECT_TRUE(label->isDrawable());
}

// figureTypesFor lists the kinds the factory can build from a given selection.
TEST_F(MarkShapeTest, MarksAreBuiltOnlyFromTheirParents)
{
    TField f;
    TShapeDot *a = point(f, 0, 0), *b = point(f, 4, 0.5), *c = point(f, 1, 3);
    TShape *line = build(f, TFiguretype::FIG_line, { a, b });
    TShapeList dots;
    dots.add(a);
    dots.add(b);
    dots.add(c);
    // Three points give a vertex and two arms, so both angle marks are offered.
    EXPECT_TRUE(factory.figureTypesFor(dots).contains(TFiguretype::FIG_angleMark));
    EXPECT_TRUE(factory.figureTypesFor(dots).contains(TFiguretype::FIG_rightAngleMark));
    TShapeList lines;
    lines.add(line);
    // A whole line has no midpoint to tick, but it has a direction to mark.
    EXPECT_FALSE(factory.figureTypesFor(lines).contains(TFiguretype::FIG_equalLengthMark));
    EXPECT_TRUE(factory.figureTypesFor(lines).contains(TFiguretype::FIG_parallelMark));
    // Only an angle mark has a measure.
    auto *angle = build(f, TFiguretype::FIG_angleMark, { a, b, c });
    auto *right = build(f, TFiguretype::FIG_rightAngleMark, { a, b, c });
    // The measure is offered for the angle mark only, not for the right-angle mark.
    for (auto [mark, offered] : { std::pair { angle, true }, std::pair { right, false } }) {
        TShapeList one;
        one.add(mark);
        EXPECT_EQ(
            factory.figureTypesFor(one).contains(TFiguretype::FIG_angleMark2measure), offered);
    }
}

} // namespace
