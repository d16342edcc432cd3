#pragma once

#include "platform/drawingbox.h"
#include "render/imageadapter.h"

#include <memory>

namespace zarno {

class TField;

// The screen surface: a back buffer the size of the main window's drawing
// box, shown in the box by flush().
class TDisplayAdapter : public TImageAdapter
{
public:
    TDisplayAdapter();
    ~TDisplayAdapter() override;

    void attachMainWindow(TDrawingBox *drawingBox);
    TDrawingBox *drawingBox() const { return fBox; }

    // The screen is drawn at 90.06 × 90.07 dots per inch times the box's
    // pixel ratio. A box whose ratio changed since the last fit (the window
    // moved to another screen) is fitted again first.
    void prepareDraw() override;
    void flush() override;
    // Fits the bitmap to the box at the box's pixel ratio.
    void fitToView() override;
    // (0, 0, drawing-box width, drawing-box height) in device pixels: the
    // box's size times its pixel ratio, rounded up.
    QRect getViewrect() const override;

    // Smooth edges on screen; exports and the pixel rules keep aliased pens.
    void setAntialiasing(bool on);
    bool antialiasing() const { return fAntialiasing; }

    // One screen redraw: prepare, clear, the field's draw passes, flush.
    void redraw(TField &field, TDrawStatus &status);

    bool canKeepStill() const override { return true; }
    bool hasStill() const override { return fHasStill; }
    void keepStill() override;
    bool restoreStill() override;
    void dropStill() override { fHasStill = false; }

private:
    double boxRatio() const;

    TDrawingBox *fBox = nullptr;
    bool fAntialiasing = false;
    std::unique_ptr<TBitmap> fStill;
    bool fHasStill = false;
};

// A drawing box of a fixed size without a window: headless drawing, pictures
// written to files, benchmarks.
class TFixedDrawingBox : public TDrawingBox
{
public:
    explicit TFixedDrawingBox(QSize size, double pixelRatio = 1)
        : fSize(size)
        , fRatio(pixelRatio)
    { }
    QSize clientSize() const override { return fSize; }
    void setClientSize(QSize size) { fSize = size; }
    double pixelRatio() const override { return fRatio; }
    void setPixelRatio(double ratio) { fRatio = ratio; }
    void showBitmap(const TBitmap *bitmap) override
    {
        fShown = bitmap;
        ++fShowCount;
    }
    const TBitmap *shown() const { return fShown; }
    int showCount() const { return fShowCount; }

private:
    QSize fSize;
    double fRatio = 1;
    const TBitmap *fShown = nullptr;
    int fShowCount = 0;
};

} // namespace zarno
