// A drag step draws what the drag moves over a picture of the rest, kept
// from the drag's first step.
#include "interaction_fixture.h"
#include "platform/bitmap.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace zarno;
using namespace zarno::test;

namespace {

class DragPictureTest : public InteractionTest
{
protected:
    QImage shown() { return screen.getBitmap().toImage(); }
    bool inkAt(const TModelPoint &m)
    {
        const QPoint p = screen.modelToPixel(m);
        return screen.getBitmap().pixel(p.x(), p.y()) != kColorWhite;
    }
    // Two figures apart: segment AB with a point on it, and segment CD.
    void buildTwoFigures()
    {
        a = clickPoint(-3, 1);
        clickPoint(-1, 1, true);
        construct(TFiguretype::FIG_senbun);
        clickPoint(-2, 1); // on AB
        c = clickPoint(1, -1);
        clickPoint(3, -1, true);
        construct(TFiguretype::FIG_senbun);
        click(-5, -4); // nothing selected
    }
    void click(double x, double y)
    {
        press(x, y);
        release(x, y);
    }

    TShapeDot *a = nullptr;
    TShapeDot *c = nullptr;
};

} // namespace

TEST_F(DragPictureTest, EachStepShowsWhatAFullRedrawShows)
{
    buildTwoFigures();
    const QPoint start = px(-3, 1);
    controller->mouse(TMouseKind::mkPress, TMouseButton::mbLeft, 0, start.x(), start.y());
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        // Two steps: the first keeps the picture, the second starts from it.
        for (int k = 0; k < 2; ++k) {
            const QPoint to = start + QPoint(7 * i + k, 5 * i);
            controller->mouse(TMouseKind::mkMove, TMouseButton::mbLeft, 0, to.x(), to.y());
        }
        const QImage step = shown();
        controller->refreshFull();
        EXPECT_TRUE(step == shown()) << "the drag step differs from the whole field drawn";
    }
    const QPoint end = start + QPoint(28, 20);
    controller->mouse(TMouseKind::mkRelease, TMouseButton::mbLeft, 0, end.x(), end.y());
    EXPECT_NE(a->getXY().x, -3);
}

TEST_F(DragPictureTest, ThePictureOfWhatStaysLastsOnlyForTheDrag)
{
    buildTwoFigures();
    const TModelPoint was = c->getXY();
    press(-3, 1);
    moveTo(-2.8, 1.2);
    // C moves behind the drag's back: the drag keeps showing it where it
    // stood, since nothing the drag moves is made from it...
    c->moveXYOffsetXY(0, 1.5);
    const TModelPoint now = c->getXY();
    moveTo(-2.6, 1.4);
    EXPECT_TRUE(inkAt(was));
    EXPECT_FALSE(inkAt(now));
    // ...and the drawing at the release shows it where it is.
    release(-2.6, 1.4);
    EXPECT_FALSE(inkAt(was));
    EXPECT_TRUE(inkAt(now));

    // The next drag starts from a fresh picture.
    press(-2.6, 1.4);
    moveTo(-2.4, 1.6);
    moveTo(-2.2, 1.8);
    EXPECT_TRUE(inkAt(now));
    release(-2.2, 1.8);
}
