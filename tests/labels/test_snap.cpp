// Snapping to the grid: new free points, dragged free points and the output
// area's corners land on the nearest crossing of the axes' grid where it is
// shown, else of their number marks; Shift during a drag suspends it.
#include "labels_fixture.h"
#include "model/shapedot.h"
#include "render/printarea.h"

#include <gtest/gtest.h>

using namespace zarno;
using namespace zarno::test;

namespace {

using P = TModelPoint;

class SnapTest : public LabelInteractionTest
{
protected:
    SnapTest()
        : LabelInteractionTest(true)
    {
        controller->setSnapToGrid(true);
    }
    void setSteps(const char *number, const char *gridX, const char *gridY)
    {
        for (int axis = 0; axis < 2; ++axis) {
            axes().axe(axis).scaleInterval().setRealNumber(QString::fromLatin1(number), 11);
            const char *grid = axis == 0 ? gridX : gridY;
            axes().axe(axis).gridlineInterval().setView(grid != nullptr);
            if (grid)
                axes().axe(axis).gridlineInterval().setRealNumber(QString::fromLatin1(grid), 11);
        }
    }
    void dragModel(const P &from, const P &to, unsigned shift)
    {
        const QPoint a = px(from.x, from.y), b = px(to.x, to.y);
        mouse(TMouseKind::mkPress, a);
        mouse(TMouseKind::mkMove, (a + b) / 2, shift);
        mouse(TMouseKind::mkMove, b, shift);
        mouse(TMouseKind::mkRelease, b, shift);
    }
};

TEST_F(SnapTest, ANewPointLandsOnTheNearestCrossingOfTheGridOrElseTheNumbers)
{
    struct Case
    {
        const char *name;
        bool axesShown;
        const char *number, *gridX, *gridY;
        P click, want;
    } cases[] = {
        { "axes hidden: the number marks", false, "1", nullptr, nullptr, { 1.3, -0.6 }, { 1, -1 } },
        { "grid shown on both axes", true, "1", "0.25", "0.25", { 1.3, -0.6 }, { 1.25, -0.5 } },
        { "grid on x only: y by its numbers", true, "1", "0.5", nullptr, { 1.3, -0.6 },
            { 1.5, -1 } },
        { "a grid set but the axes hidden", false, "1", "0.25", "0.25", { 1.3, -0.6 }, { 1, -1 } },
        { "numbers every half", true, "0.5", nullptr, nullptr, { 1.3, -0.6 }, { 1.5, -0.5 } },
        { "no usable step: left where it is", true, "0", nullptr, nullptr, { 1.3, -0.6 },
            { 1.3, -0.6 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        field().setAxesShown(c.axesShown);
        setSteps(c.number, c.gridX, c.gridY);
        const QPoint at = px(c.click.x, c.click.y);
        mouse(TMouseKind::mkMove, at);
        TShapeDot *d = clickPoint(c.click.x, c.click.y);
        ASSERT_EQ(d->getFigureType(), TFiguretype::FIG_dotOnField);
        // The pixel clicked is only near c.click: compare at pixel precision
        // where nothing snaps.
        const double tolerance = c.want == c.click ? 0.05 : 1e-12;
        EXPECT_NEAR(d->getX(), c.want.x, tolerance);
        EXPECT_NEAR(d->getY(), c.want.y, tolerance);
        if (c.want != c.click) {
            // The read-out says where the point lands.
            EXPECT_EQ(window.status,
                QStringLiteral("( %1, %2 )")
                    .arg(QString::number(c.want.x, 'f', 2), QString::number(c.want.y, 'f', 2)));
        }
        controller->executeAction(TCommandId::cmdUndo);
    }

    // A crossing that holds a point already takes no second one.
    setSteps("1", nullptr, nullptr);
    field().setAxesShown(false);
    clickPoint(2.1, 1.1);
    const int count = field().count();
    clickPoint(1.9, 0.9);
    EXPECT_EQ(field().count(), count);

    // Off, nothing snaps.
    controller->setSnapToGrid(false);
    EXPECT_FALSE(window.checked.value(TCommandId::cmdSnapToGridToggle));
    TShapeDot *free = clickPoint(-1.3, 0.6);
    EXPECT_NEAR(free->getX(), -1.3, 0.05);
    EXPECT_GT(std::abs(free->getX() + 1), 0.2);
}

TEST_F(SnapTest, ADraggedPointSnapsUnlessShiftIsHeldAndPointsOnCurvesFollowTheirCurves)
{
    setSteps("1", nullptr, nullptr);
    TShapeDot *a = clickPoint(1.1, -0.1);
    ASSERT_EQ(a->getXY(), (P { 1, 0 }));
    dragModel({ 1, 0 }, { 2.2, 0.8 }, 0);
    EXPECT_EQ(a->getXY(), (P { 2, 1 }));
    // With Shift the point follows the mouse, to the pixel.
    dragModel({ 2, 1 }, { 3.3, -0.4 }, ssShift);
    EXPECT_NEAR(a->getX(), 3.3, 0.05);
    EXPECT_NEAR(a->getY(), -0.4, 0.05);
    EXPECT_GT(std::abs(a->getX() - 3), 0.2);

    // A point on a line slides along the line, wherever the grid is.
    TShapeDot *b = clickPoint(-2, 0);
    TShapeDot *c = clickPoint(-2, 3);
    ASSERT_EQ(b->getXY(), (P { -2, 0 }));
    model.clearSelection();
    model.addToSelection(b);
    model.addToSelection(c);
    controller->createFigure(TFiguretype::FIG_line);
    model.clearSelection();
    // On the line x = -2, off the grid's crossings in y.
    TShapeDot *on = clickPoint(-2, 1.4);
    ASSERT_EQ(on->getFigureType(), TFiguretype::FIG_dotOnLine);
    EXPECT_NEAR(on->getY(), 1.4, 0.05);
    dragModel({ -2, 1.4 }, { -1.9, 2.3 }, 0);
    EXPECT_NEAR(on->getX(), -2, 1e-9);
    EXPECT_NEAR(on->getY(), 2.3, 0.05);
    EXPECT_GT(std::abs(on->getY() - 2), 0.2);
}

TEST_F(SnapTest, TheOutputAreaCornersSnapToo)
{
    setSteps("1", "0.5", "0.5");
    field().setAxesShown(true);
    controller->executeAction(TCommandId::cmdPrintAreaToggle, true);
    auto *area = dynamic_cast<TShapePrintArea *>(field().printArea());
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->isShown());
    const P corner = area->corner(0).getXY();
    const P to { corner.x + 0.8, corner.y - 0.6 };
    model.clearSelection();
    dragModel(corner, to, 0);
    const P now = area->corner(0).getXY();
    EXPECT_DOUBLE_EQ(now.x, std::round(now.x * 2) / 2);
    EXPECT_DOUBLE_EQ(now.y, std::round(now.y * 2) / 2);
    EXPECT_NEAR(now.x, to.x, 0.25 + 0.05);
    EXPECT_NEAR(now.y, to.y, 0.25 + 0.05);
}

} // namespace
