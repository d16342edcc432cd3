// The field on a screen of high density: the surface draws in device
// pixels, ratio of them per logical pixel, so that a thin line is whole
// device rows of full ink; the scale, the pointer and the size of an export
// stay in logical pixels.
#include "base/penbrush.h"
#include "model/field.h"
#include "platform/bitmap.h"
#include "render/displayadapter.h"
#include "render/dpi.h"
#include "render/graphicexport.h"
#include "render_shapes.h"

#include <QImage>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace zarno;

namespace {

class PixelRatioTest : public ::testing::Test
{
protected:
    test::ScreenDpi dpi;
    TField field; // 20 mm per unit, centre (0, 0)
    TFixedDrawingBox box { QSize(200, 150) };
    TDisplayAdapter screen;
    TPenBrush pb;

    void SetUp() override
    {
        screen.attachMainWindow(&box);
        screen.setController(&field);
        TPenBrush::States all;
        all.fill(TPenBrushState::pbSelect);
        pb.setStates(all);
        pb.setBrushStyle(TBrushStyle::bsClear);
        screen.fitToView();
        atRatio(1);
    }
    void atRatio(double r)
    {
        box.setPixelRatio(r);
        screen.prepareDraw(); // fits the bitmap to the new ratio
        screen.clear();
    }
    const TBitmap &bmp() const { return screen.getBitmap(); }
    bool ink(int x, int y) const { return bmp().pixel(x, y) != kColorWhite; }
    // The ink pixels down a column (or along a row) as one run: its length,
    // or -1 when the ink there is not one unbroken run.
    int run(int fixed, bool column, int from, int to) const
    {
        int first = -1, last = -1, count = 0;
        for (int v = from; v <= to; ++v)
            if (column ? ink(fixed, v) : ink(v, fixed)) {
                if (first < 0)
                    first = v;
                last = v;
                ++count;
            }
        return count == 0 ? 0 : count == last - first + 1 ? count : -1;
    }
    // Whether every pixel is the paper's white or the pen's black.
    bool onlyFullInk() const
    {
        for (int y = 0; y < bmp().height(); ++y)
            for (int x = 0; x < bmp().width(); ++x)
                if (bmp().pixel(x, y) != kColorWhite && bmp().pixel(x, y) != kColorBlack)
                    return false;
        return true;
    }
    QRect inkBounds() const
    {
        QRect b;
        for (int y = 0; y < bmp().height(); ++y)
            for (int x = 0; x < bmp().width(); ++x)
                if (ink(x, y))
                    b |= QRect(x, y, 1, 1);
        return b;
    }
};

} // namespace

TEST_F(PixelRatioTest, TheBitmapHasRatioTimesThePixelsOfTheSameModelRectangle)
{
    const TModelViewRect logical = screen.getModelViewRect();
    const double halfPixel = screen.getModelPerPixel().x / 2;
    struct Case
    {
        double ratio;
        QSize device;
    } cases[] = { { 1.25, { 250, 188 } }, { 1.5, { 300, 225 } }, { 2, { 400, 300 } },
        { 3, { 600, 450 } } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ratio);
        atRatio(c.ratio);
        EXPECT_EQ(screen.getViewrect(), QRect(QPoint(0, 0), c.device));
        EXPECT_EQ(QSize(bmp().width(), bmp().height()), c.device);
        EXPECT_DOUBLE_EQ(screen.pixelRatio(), c.ratio);
        EXPECT_DOUBLE_EQ(TDpi::current().x, TDpi::kScreenDpiX * c.ratio);
        // The scale is the model's: the same rectangle, to within the half
        // pixel by which the edge pixels' centres differ.
        const TModelViewRect v = screen.getModelViewRect();
        EXPECT_NEAR(v.left, logical.left, halfPixel);
        EXPECT_NEAR(v.right, logical.right, halfPixel);
        EXPECT_NEAR(v.top, logical.top, halfPixel);
        EXPECT_NEAR(v.bottom, logical.bottom, halfPixel);
        EXPECT_NEAR(screen.getModelPerLogicalPixel().x, 2 * halfPixel, 1e-12);
    }
    atRatio(1);
    EXPECT_EQ(QSize(bmp().width(), bmp().height()), QSize(200, 150));
    EXPECT_DOUBLE_EQ(TDpi::current().x, TDpi::kScreenDpiX);
}

TEST_F(PixelRatioTest, AThinLineIsRatioWholeDeviceRowsOfFullInk)
{
    struct Case
    {
        double ratio;
        int rows;
    } cases[] = { { 1, 1 }, { 1.5, 2 }, { 2, 2 }, { 3, 3 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ratio);
        atRatio(c.ratio);
        const QPoint o = screen.modelToPixel({ 0, 0 });
        const int w = bmp().width() - 1, h = bmp().height() - 1;

        screen.drawSegment(pb, -3, 0.5, 3, 0.5); // horizontal
        const int y = screen.modelToPixel({ 0, 0.5 }).y();
        for (const int x : { o.x() - 30, o.x(), o.x() + 41 })
            EXPECT_EQ(run(x, true, 0, h), c.rows) << "column " << x;
        EXPECT_TRUE(ink(o.x(), y));
        EXPECT_TRUE(onlyFullInk());

        screen.clear();
        screen.drawSegment(pb, -1, -2, -1, 2); // vertical
        for (const int yy : { o.y() - 20, o.y(), o.y() + 33 })
            EXPECT_EQ(run(yy, false, 0, w), c.rows) << "row " << yy;

        screen.clear();
        screen.drawSegment(pb, -3, -1, 3, 1); // flatter than 45°
        for (const int x : { o.x() - 50, o.x() + 7, o.x() + 60 })
            EXPECT_EQ(run(x, true, 0, h), c.rows) << "column " << x;

        screen.clear();
        screen.drawCircle(pb, 0, 0, 0.8);
        // Down the centre column's upper half and along the centre row's
        // left half: the outline is ratio pixels thick, towards the centre.
        EXPECT_EQ(run(o.x(), true, 0, o.y() - 1), c.rows);
        EXPECT_EQ(run(o.y(), false, 0, o.x() - 1), c.rows);
        const double r45 = 0.8 / std::sqrt(2.0);
        const QPoint diag = screen.modelToPixel({ -r45, r45 });
        EXPECT_GE(run(diag.x(), true, 0, o.y() - 1), c.rows) << "at 45°";
        EXPECT_TRUE(onlyFullInk());
        screen.clear();
    }
}

TEST_F(PixelRatioTest, WidePensDotsHatchesAndArrowHeadsGrowWithTheRatio)
{
    auto measure = [&](double ratio, const std::function<void()> &draw) {
        atRatio(ratio);
        draw();
        return inkBounds();
    };
    pb.setPenWidthIndex(3); // 4 pixels on the screen
    auto wide = [&] { screen.drawSegment(pb, -2, 0, 2, 0); };
    const int thick1 = measure(1, wide).height(), thick2 = measure(2, wide).height();
    EXPECT_GE(thick2, 2 * thick1 - 1);
    EXPECT_LE(thick2, 2 * thick1);

    pb.setPenWidthIndex(0);
    pb.setBrushStyle(TBrushStyle::bsSolid);
    auto dot = [&] { screen.drawDot(pb, 0, 0); };
    const QRect dot1 = measure(1, dot), dot2 = measure(2, dot);
    EXPECT_NEAR(dot2.width(), 2 * dot1.width(), 2);
    EXPECT_EQ(screen.getCanvas().penWidth(), 2) << "the dot restores the logical pen width";

    auto head = [&] { screen.drawArrowHead(pb, 0, 0, 1, 0); };
    const QRect head1 = measure(1, head), head2 = measure(2, head);
    EXPECT_NEAR(head2.width(), 2 * head1.width(), 2);
    EXPECT_NEAR(head2.height(), 2 * head1.height(), 2);

    // Hatch lines 8 logical pixels apart, each one logical pixel thick: in
    // a hatched square's column the ink starts every 8 × ratio rows.
    pb.setBrushStyle(TBrushStyle::bsHorizontal);
    pb.setPenStyle(TPenStyle::psClear);
    for (const int ratio : { 1, 2 }) {
        SCOPED_TRACE(ratio);
        atRatio(ratio);
        const double xs[] = { -2, 2, 2, -2 }, ys[] = { 2, 2, -2, -2 };
        screen.drawPolygon(pb, { 0, 0 }, 3, xs, ys);
        const QPoint o = screen.modelToPixel({ 0, 0 });
        QList<int> starts;
        int thickness = 0;
        for (int y = o.y() - 40 * ratio; y < o.y() + 40 * ratio; ++y) {
            if (ink(o.x(), y) && !ink(o.x(), y - 1))
                starts.append(y);
            if (ink(o.x(), y) && starts.size() == 1)
                ++thickness;
        }
        ASSERT_GE(starts.size(), 3);
        for (qsizetype i = 1; i < starts.size(); ++i)
            EXPECT_EQ(starts[i] - starts[i - 1], 8 * ratio);
        EXPECT_EQ(thickness, ratio);
    }
}

TEST_F(PixelRatioTest, ThePointerAndAnExportStayInLogicalPixels)
{
    const TExportRectangle logical = exportRectangle(screen, nullptr);
    const TModelPoint mpp1 = screen.getModelPerPixel();
    const QPoint places[] = { { 0, 0 }, { 37, 101 }, { 199, 149 } };
    TModelPoint at1[3];
    for (int i = 0; i < 3; ++i)
        at1[i] = screen.pointerToModel(places[i].x(), places[i].y());
    for (const double ratio : { 1.5, 2.0 }) {
        SCOPED_TRACE(ratio);
        atRatio(ratio);
        // The model point under a logical pixel lies in one of its device
        // pixels, and near the point the pixel showed at ratio 1 (the edge
        // pixels' centres differ by half a pixel).
        for (int i = 0; i < 3; ++i) {
            const QPoint at = places[i];
            const TModelPoint m = screen.pointerToModel(at.x(), at.y());
            const QPoint device = screen.modelToPixel(m);
            EXPECT_GE(device.x(), int(std::floor(at.x() * ratio)));
            EXPECT_LT(device.x(), int(std::ceil((at.x() + 1) * ratio)));
            EXPECT_GE(device.y(), int(std::floor(at.y() * ratio)));
            EXPECT_LT(device.y(), int(std::ceil((at.y() + 1) * ratio)));
            EXPECT_NEAR(m.x, at1[i].x, 0.75 * mpp1.x);
            EXPECT_NEAR(m.y, at1[i].y, 0.75 * mpp1.y);
            EXPECT_TRUE(screen.isPointerInView(at.x(), at.y()));
        }
        EXPECT_FALSE(screen.isPointerInView(201, 10));
        EXPECT_FALSE(screen.isPointerInView(10, -1));
        // An export of the visible field: the same logical size, so the same
        // millimetres and font scale, on either screen.
        const TExportRectangle r = exportRectangle(screen, nullptr);
        EXPECT_EQ(r.pixels, logical.pixels);
    }
}
