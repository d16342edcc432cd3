// The mouse wheel over the field zooms about the point under the mouse.
#include "interaction_fixture.h"
#include "model/modelscale.h"
#include "platform/bitmap.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace zarno;
using namespace zarno::test;

namespace {

using Z = TZoomControl;

// Test class for the wheel; mm reads the field's scale on both axes, and expectUnder demands exact
// pixel equality, so any rounding drift in the zoom centre fails the test instead of being
// absorbed by a tolerance.
class WheelTest : public InteractionTest
{
protected:
    // Millimetres per model unit on each axis; positive notches raise it, as the bound test shows
    // by reaching kMaxMmPerModel1 with them.
    TModelPoint mm() { return field().getMmPerModel1(); }
    // The model point at a pixel is back at that pixel.
    void expectUnder(const TModelPoint &m, const QPoint &pixel)
    {
        EXPECT_EQ(screen.modelToPixel(m), pixel);
    }
};

TEST_F(WheelTest, ThePointUnderTheMouseStaysUnderItInEitherDirection)
{
    // One row per direction and axis choice; zoomsX and zoomsY say which axis must change, so the
    // single-axis rows also check that the other axis keeps its scale exactly.
    struct Case
    {
        const char *name;
        Z which;
        double notches; // per step
        int steps;
        QPoint at;
        bool zoomsX, zoomsY;
    } cases[] = {
        { "in, both axes, near a corner", Z::zcBoth, 1, 5, { 37, 51 }, true, true },
        { "out, both axes, off centre", Z::zcBoth, -1, 7, { 590, 400 }, true, true },
        { "half notches of a touch pad", Z::zcBoth, 0.5, 6, { 200, 300 }, true, true },
        { "in, the horizontal axis alone", Z::zcHorizontal, 1, 4, { 500, 90 }, true, false },
        { "out, the vertical axis alone", Z::zcVertical, -1, 4, { 120, 430 }, false, true },
    };
    // Each case starts from the reset scale and a full refresh, so the pixel-to-model mapping read
    // next belongs to the reset view and no case inherits another's zoom.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        field().modelScale().reset();
        controller->refreshFull();
        const TModelPoint m = screen.pixelToModel(c.at.x(), c.at.y());
        const TModelPoint before = mm();
        for (int i = 0; i < c.steps; ++i)
            controller->wheelZoom(c.which, c.notches, c.at.x(), c.at.y());
        // Each notch scales by the eighth root of 4: five steps of 1 give 4^(5/8) ≈ 2.378, seven
        // steps of -1 give 4^(-7/8) ≈ 0.297, and six half notches give 4^(3/8) ≈ 1.682.
        const double f = std::pow(4.0, c.steps * c.notches / 8);
        EXPECT_DOUBLE_EQ(mm().x, c.zoomsX ? before.x * f : before.x);
        EXPECT_DOUBLE_EQ(mm().y, c.zoomsY ? before.y * f : before.y);
        expectUnder(m, c.at);
        // And back: the same steps the other way return the scale.
        for (int i = 0; i < c.steps; ++i)
            controller->wheelZoom(c.which, -c.notches, c.at.x(), c.at.y());
        // A relative tolerance of one part in a billion, because repeated multiplication by an
        // inexact power of 4 need not return to the same double.
        EXPECT_NEAR(mm().x, before.x, 1e-9 * before.x);
        EXPECT_NEAR(mm().y, before.y, 1e-9 * before.y);
        expectUnder(m, c.at);
    }
}

TEST_F(WheelTest, AtTheZoomBoundsTheScaleStopsAndThePointStaysPut)
{
    const QPoint at(450, 120);
    // Read once at the starting scale, so every later check asks that this same model point stays
    // under the pointer.
    const TModelPoint m = screen.pixelToModel(at.x(), at.y());
    // The sliders' bounds: far more notches than it takes to reach them.
    for (int i = 0; i < 200; ++i)
        controller->wheelZoom(Z::zcBoth, 1, at.x(), at.y());
    // Two hundred notches would be a factor of 4^25, so landing exactly on kMaxMmPerModel1 shows
    // the scale is clamped, not merely large.
    EXPECT_DOUBLE_EQ(mm().x, TModelScale::kMaxMmPerModel1);
    EXPECT_DOUBLE_EQ(mm().y, TModelScale::kMaxMmPerModel1);
    expectUnder(m, at);
    const TModelPoint centre = field().getCenterXy();
    // A step at another pixel while clamped: if it still re-centred about (10, 10) the centre
    // would move although the scale cannot grow.
    controller->wheelZoom(Z::zcBoth, 1, 10, 10);
    EXPECT_EQ(field().getCenterXy(), centre) << "a step past the bound moves nothing";

    // Four hundred notches down from the maximum cross the whole range and hit the lower clamp,
    // where the point must also stay put.
    for (int i = 0; i < 400; ++i)
        controller->wheelZoom(Z::zcBoth, -1, at.x(), at.y());
    EXPECT_DOUBLE_EQ(mm().x, TModelScale::kMinMmPerModel1);
    expectUnder(m, at);
}

TEST_F(WheelTest, NotDuringADragNorOutsideTheField)
{
    const TModelPoint before = mm();
    // (-5, 100) lies left of the field and (100, 600) below it; both are ignored, so the scale
    // stays exactly equal.
    controller->wheelZoom(Z::zcBoth, 1, -5, 100);
    controller->wheelZoom(Z::zcBoth, 1, 100, 600);
    EXPECT_EQ(mm(), before);
    // The drag works in model units: the dot at (1, 1) is pressed and moved half a unit right, and
    // the wheel event arrives mid-drag.
    TShapeDot *a = clickPoint(1, 1);
    press(1, 1);
    moveTo(1.5, 1);
    controller->wheelZoom(Z::zcBoth, 1, 100, 100);
    EXPECT_EQ(mm(), before);
    release(1.5, 1);
    // The dot still ends near x = 1.5, so the ignored wheel event neither rescaled the view under
    // the drag nor broke it off.
    EXPECT_NEAR(a->getX(), 1.5, 0.05);
}

TEST_F(WheelTest, OnADenseScreenThePointerAndPickingCountLogicalPixels)
{
    // At ratio 2 each logical pixel covers two device pixels per axis, so the field, 640 logical
    // pixels wide, draws into a bitmap 1280 wide.
    box.setPixelRatio(2);
    controller->refreshFull();
    ASSERT_EQ(screen.getBitmap().width(), 1280);
    auto mouse = [&](TMouseKind kind, QPoint at, unsigned shift = 0) {
        controller->mouse(kind, TMouseButton::mbLeft, shift, at.x(), at.y());
    };
    auto click = [&](QPoint at, unsigned shift = 0) {
        mouse(TMouseKind::mkPress, at, shift);
        mouse(TMouseKind::mkRelease, at, shift);
    };

    // A new point lies in the logical pixel clicked: one of its four device pixels.
    click({ 300, 200 }, ssCtrl);
    // The Ctrl-click appended the new dot as the field's last shape.
    auto *d = static_cast<TShapeDot *>(field().last());
    // modelToPixel answers in device pixels: the logical pixel (300, 200) is the 2×2 block from
    // (600, 400) to (601, 401).
    const QPoint device = screen.modelToPixel(d->getXY());
    EXPECT_TRUE(device.x() >= 600 && device.x() <= 601 && device.y() >= 400 && device.y() <= 401)
        << device.x() << "," << device.y();

    // A point is picked up to 11 logical pixels away (6, and 5 more for
    // points), not 11 device pixels.
    click({ 40, 40 });
    // A click on empty field at (40, 40) clears the selection before each pick check.
    ASSERT_EQ(selection().count(), 0);
    // Nine logical pixels are eighteen device pixels, beyond 11 device pixels but within 11
    // logical ones, so a pick here proves the distance is measured in logical pixels.
    click({ 309, 200 });
    EXPECT_EQ(selection().count(), 1) << "9 pixels away";
    click({ 40, 40 });
    click({ 300, 214 });
    EXPECT_EQ(selection().count(), 0) << "14 pixels away";

    // The wheel keeps the model point under the pointer's pixel, both ways.
    const QPoint at(150, 90);
    // pointerToModel takes the pointer's logical coordinates.
    const TModelPoint m = screen.pointerToModel(at.x(), at.y());
    // Relative to the point's size, floored at one so that a point near the origin still gets an
    // absolute 1e-9.
    const double tolerance = 1e-9 * std::max(1.0, std::abs(m.x) + std::abs(m.y));
    for (const double notches : { 1.0, -1.0 }) {
        for (int i = 0; i < 5; ++i)
            controller->wheelZoom(Z::zcBoth, notches, at.x(), at.y());
        const TModelPoint now = screen.pointerToModel(at.x(), at.y());
        EXPECT_NEAR(now.x, m.x, tolerance);
        EXPECT_NEAR(now.y, m.y, tolerance);
    }
    const TModelPoint scale = mm();
    // 650 is past the 640 logical pixels of width, yet would still fall inside the 1280-wide
    // device bitmap, so the outside check must use logical bounds.
    controller->wheelZoom(Z::zcBoth, 1, 650, 10);
    controller->wheelZoom(Z::zcBoth, 1, 10, 490);
    EXPECT_EQ(mm(), scale) << "outside the field";
}

} // namespace
