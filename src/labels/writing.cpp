/*
 * Implements a typeset label that pairs a label string (text or number) with size and place info,
 * parses typeset text into tokens, measures them and draws them. On the screen, draw renders one
 * cached bitmap only when the text is dirty or the colour or resolution changed, then records the
 * model rectangle it covers. Scale numbers go through a map of small bitmaps keyed by their text,
 * which is emptied when colour, size or resolution changes or it fills. Output surfaces get the
 * text laid out directly on their own canvas. pushCurrent, pop and clearPushed keep a stack of
 * saved states in the string and info objects, with fBackupIndex as its top.
 */
#include "labels/writing.h"

#include "base/fileio.h"
#include "core/exceptions.h"
#include "platform/bitmap.h"
#include "render/dpi.h"
#include "typeset/drawformulafacade.h"
#include "typeset/fontinfo.h"
#include "typeset/tex2list.h"
#include "typeset/writingstr.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zarno {

namespace {

// Names the class in the exceptions thrown by the push and pop checks.
const QString kClass = QStringLiteral("TWriting");

// No label needs more: a text that lays out larger (a damaged file, a
// runaway formula) is cut at this size instead of taking all memory.
constexpr int kMaxBitmapSide = 16000;

// Many numbers of one scale differ only in their multiple; a view shows a
// few dozen of them, so this many bitmaps keep every frame of a drag warm.
constexpr std::size_t kMaxCachedNumbers = 256;

int ceilToPixels(double v)
{
    // Written as !(v > 0) so that NaN, as well as zero and negative lengths, gives 0 pixels.
    if (!(v > 0))
        return 0;
    return int(std::min(std::ceil(v), double(kMaxBitmapSide)));
}

// A dialog shows labels at the screen's logical resolution, whatever the
// density the field is drawn at: for the length of one rendering the
// resolution of rules and strokes is the logical one.
class TLogicalScreenScope
{
public:
    // Keeps the ratio and resolution to restore them later. At ratio 2 and a current resolution of
    // 192 by 192, the scope sets ratio 1 and 96 by 96. Ratio 1 needs no change.
    TLogicalScreenScope()
        : fRatio(TDpi::screenPixelRatio())
        , fCurrent(TDpi::current())
    {
        if (fRatio == 1)
            return;
        TDpi::setScreenPixelRatio(1);
        TDpi::setCurrent(fCurrent.x / fRatio, fCurrent.y / fRatio);
    }
    // Restores both values unconditionally; when the ratio was 1 they were never changed.
    ~TLogicalScreenScope()
    {
        TDpi::setScreenPixelRatio(fRatio);
        TDpi::setCurrent(fCurrent.x, fCurrent.y);
    }
    // Copying is deleted so that the restore happens exactly once.
    TLogicalScreenScope(const TLogicalScreenScope &) = delete;
    TLogicalScreenScope &operator=(const TLogicalScreenScope &) = delete;

private:
    double fRatio;
    TModelPoint fCurrent;
};

} // namespace

// Text labels admit any value, from minus to plus the largest double.
std::unique_ptr<TWriting> TWriting::createTextWriting()
{
    const double big = std::numeric_limits<double>::max();
    return std::unique_ptr<TWriting>(new TWriting(
        std::make_unique<TWritingTeXStr>(), std::make_unique<TWritingOffsetInfo>(), -big, big));
}

std::unique_ptr<TWriting> TWriting::createNumberWriting()
{
    return std::unique_ptr<TWriting>(new TWriting(std::make_unique<TWritingCalcStr>(),
        std::make_unique<TWritingOffsetInfo>(), 0, std::numeric_limits<double>::max()));
}

// The view flag starts off; the lower bound is 0 unless anySign is set.
std::unique_ptr<TWriting> TWriting::createHiddenNumberWriting(bool anySign)
{
    const double big = std::numeric_limits<double>::max();
    auto info = std::make_unique<TWritingInfo>();
    info->setView(false);
    return std::unique_ptr<TWriting>(new TWriting(
        std::make_unique<TWritingCalcStr>(), std::move(info), anySign ? -big : 0, big));
}

TWriting::TWriting(std::unique_ptr<TAbstractWritingStr> str, std::unique_ptr<TWritingInfo> info,
    double minValue, double maxValue)
    : fStr(std::move(str))
    , fInfo(std::move(info))
    , fParser(std::make_unique<TTeX2ListFacade>())
    , fLayout(std::make_unique<TDrawFormulaFacade>())
    , fBitmap(std::make_unique<TBitmap>())
    , fMinValue(minValue)
    , fMaxValue(maxValue)
{ }

TWriting::~TWriting() = default;

// Averages the x and y resolutions and rounds: 96 and 98 give 97.
int TWriting::logicalScreenResolution()
{
    const TModelPoint s = TDpi::screen();
    return int(std::nearbyint((s.x + s.y) / 2));
}

// The same average times the pixel ratio: 96 at ratio 2 gives 192.
int TWriting::screenFontResolution()
{
    const TModelPoint s = TDpi::screen();
    return int(std::nearbyint((s.x + s.y) / 2 * TDpi::screenPixelRatio()));
}

QString TWriting::text() const
{
    return fStr->texStr();
}

void TWriting::setText(const QString &text)
{
    // Unchanged text keeps the cached bitmap clean, so the next draw does not render it again.
    if (fStr->texStr() == text)
        return;
    fStr->setStr(text);
    markDirty();
}

void TWriting::setPt(int pt)
{
    if (fInfo->pt() == pt)
        return;
    fInfo->setPt(pt);
    markDirty();
}

// Marks dirty even when setPt returned early because the size was unchanged, since the number
// itself changed.
void TWriting::setRationalNumber(const QString &numerator, const QString &denominator, int pt)
{
    fStr->setRationalNumber(numerator, denominator);
    setPt(pt);
    markDirty();
}

void TWriting::setRationalNumberPi(const QString &numerator, const QString &denominator, int pt)
{
    fStr->setRationalNumberPi(numerator, denominator);
    setPt(pt);
    markDirty();
}

void TWriting::setRealNumber(const QString &text, int pt)
{
    fStr->setRealNumber(text);
    setPt(pt);
    markDirty();
}

void TWriting::setDegreeNumber(const QString &text, int pt)
{
    fStr->setDegreeNumber(text);
    setPt(pt);
    markDirty();
}

double TWriting::value(int multiple) const
{
    return fStr->value(multiple);
}

QString TWriting::valueTeXStr(int multiple) const
{
    return fStr->valueTeXStr(multiple);
}

TNumberMode TWriting::numberMode() const
{
    return fStr->numberMode();
}

QString TWriting::numeratorStr() const
{
    return fStr->numeratorStr();
}

QString TWriting::denominatorStr() const
{
    return fStr->denominatorStr();
}

QString TWriting::realStr() const
{
    return fStr->realStr();
}

int TWriting::kind() const
{
    return fStr->kind();
}

void TWriting::pushCurrent()
{
    // fBackupIndex starts at -1, so slots 0 to kBackupSlots-1 are usable. A full stack throws;
    // otherwise the index moves up first and both parts store into the new slot.
    if (fBackupIndex >= TWritingInfo::kBackupSlots - 1)
        throw ESouteigai(
            kClass, QStringLiteral("情報は既にpushされています。"), QStringLiteral("pushCurrent"));
    ++fBackupIndex;
    fStr->store(fBackupIndex);
    fInfo->store(fBackupIndex);
}

void TWriting::pop()
{
    if (fBackupIndex < 0)
        throw ESouteigai(
            kClass, QStringLiteral("情報がpushされていません。"), QStringLiteral("pop"));
    // Restores the top slot before popping it. The restored text or size may differ from the
    // current one, so the bitmap is marked dirty.
    fStr->restore(fBackupIndex);
    fInfo->restore(fBackupIndex);
    --fBackupIndex;
    markDirty();
}

void TWriting::clearPushed()
{
    if (fBackupIndex < 0)
        throw ESouteigai(
            kClass, QStringLiteral("情報がpushされていません。"), QStringLiteral("clearPushed"));
    // Drops the top slot without restoring it, keeping the current state and bitmap.
    --fBackupIndex;
}

bool TWriting::differsFromPushed() const
{
    // Compares only with the top slot, and is false when nothing is pushed.
    return fBackupIndex >= 0
        && (fStr->differsFrom(fBackupIndex) || fInfo->differsFrom(fBackupIndex));
}

void TWriting::save(TAbstractFileWriter &writer) const
{
    fStr->save(writer);
    // A number's lines end themselves; a typeset text is one value.
    if (fStr->kind() == 1)
        writer.newLine();
    fInfo->save(writer);
}

void TWriting::load(TAbstractXmlNode &node)
{
    fStr->load(node);
    fInfo->load(node);
    // The loaded text and size invalidate the cached bitmap.
    markDirty();
}

// The margins scale with the pixel ratio. At ratio 2 they are 6 left, 10 top and 12 in total, so a
// 40.3 by 10.5 box gives a 53 by 23 bitmap.
void TWriting::renderInto(TBitmap &bmp, const QString &tex, TColor colour)
{
    fParser->analyze(tex);
    TCanvas &canvas = bmp.canvas();
    canvas.setFontResolution(screenFontResolution());
    // The margins are logical pixels, like the offset from the anchor.
    const double ratio = TDpi::screenPixelRatio();
    const int left = int(std::lround(kMarginLeft * ratio));
    const int top = int(std::lround(kMarginTop * ratio));
    const int total = int(std::lround(kMarginTotal * ratio));
    const TWhdXy box = fLayout->measure(canvas, *fParser->tokenList(), pt());
    bmp.setSize(ceilToPixels(box.width() + total), ceilToPixels(box.totalHeight() + total));
    // A new size is white already; the same size keeps the old picture.
    canvas.setBrushColor(kColorWhite);
    canvas.setBrushStyle(TBrushStyle::bsSolid);
    // The whole bitmap is cleared, since a resize to the same size leaves the previous label's
    // pixels.
    canvas.fillRect(QRect(0, 0, bmp.width(), bmp.height()));
    canvas.setFont(canvas.fontFamily(), canvas.fontPixelSize(), colour);
    canvas.setPenColor(colour);
    // drawAt puts the box's top 5 pixels below the given top.
    fLayout->drawAt(canvas, left, *fParser->tokenList(), pt(), top - 5);
}

void TWriting::renderFieldBitmap(TColor colour)
{
    renderInto(*fBitmap, fStr->texStr(), colour);
    // Records the colour and resolution used, so draw can tell when the bitmap is stale.
    fBitmapColor = colour;
    fBitmapResolution = screenFontResolution();
    fDirty = false;
    ++fRenderCount;
}

// Inside the scope, screenFontResolution returns the logical value, and that is what gets
// recorded. At a ratio other than 1, the field's next draw sees the mismatch and renders again.
void TWriting::renderBitmap(TColor colour)
{
    const TLogicalScreenScope logical;
    renderFieldBitmap(colour);
}

const TBitmap &TWriting::numberBitmap(int multiple, TColor colour)
{
    const int resolution = screenFontResolution();
    if (colour != fNumbersColor || pt() != fNumbersPt || resolution != fNumbersResolution
        || fNumbers.size() >= kMaxCachedNumbers) {
        fNumbers.clear();
        fNumbersColor = colour;
        fNumbersPt = pt();
        fNumbersResolution = resolution;
    }
    // Keyed by typeset text, so multiples that print the same share one bitmap.
    const QString tex = fStr->valueTeXStr(multiple);
    auto it = fNumbers.find(tex);
    if (it == fNumbers.end()) {
        auto bmp = std::make_unique<TBitmap>();
        renderInto(*bmp, tex, colour);
        it = fNumbers.emplace(tex, std::move(bmp)).first;
    }
    return *it->second;
}

void TWriting::drawOnPrinter(
    TAbstractImageAdapter &surface, const QString &tex, TColor colour, const TModelPoint &anchor)
{
    TCanvas &canvas = surface.getCanvas();
    // The guard restores the canvas's font, pen and brush after drawing.
    const TCanvasInfoPushGuard saved(canvas);
    canvas.setFont(canvas.fontFamily(), canvas.fontPixelSize(), colour);
    canvas.setPenColor(colour);
    canvas.setBrushColor(kColorWhite);
    fParser->analyze(tex);
    const TWhdXy box = fLayout->measure(canvas, *fParser->tokenList(), pt());
    // Positions by the text's own box, with no bitmap margins, converted to whole pixels.
    const QPoint at = surface.modelToPixel(anchor)
        + positionViewOffsetXy(ceilToPixels(box.width()), ceilToPixels(box.totalHeight()));
    // The text's own box, not a bitmap's, lies at the offset here.
    fLayout->drawAt(canvas, at.x(), *fParser->tokenList(), pt(), at.y() - 5);
}

void TWriting::draw(TAbstractImageAdapter &surface, TColor colour, const TModelPoint &anchor)
{
    if (!view())
        return;
    if (surface.isOutput()) {
        drawOnPrinter(surface, fStr->texStr(), colour, anchor);
        return;
    }
    // Renders again only if the text changed, the colour differs, nothing was rendered yet, or the
    // screen's resolution or pixel ratio changed since.
    if (fDirty || colour != fBitmapColor || fBitmap->isEmpty()
        || fBitmapResolution != screenFontResolution())
        renderFieldBitmap(colour);
    const QPoint offset = positionViewOffsetXy(fBitmap->width(), fBitmap->height());
    surface.drawBitmapOffsetPx(*fBitmap, anchor, offset);
    // The bounds are the pixels the bitmap covers, so that picking and the
    // picture agree to the pixel.
    const TModelPoint mpp = surface.getModelPerPixel();
    // Turns the pixel offset into model units, with the y step taken with opposite sign, and back
    // to a pixel. The bounds then follow from whole pixels at both corners.
    const QPoint topLeft
        = surface.modelToPixel({ anchor.x + offset.x() * mpp.x, anchor.y - offset.y() * mpp.y });
    const TModelPoint tl = surface.pixelToModel(topLeft.x(), topLeft.y());
    const TModelPoint br
        = surface.pixelToModel(topLeft.x() + fBitmap->width(), topLeft.y() + fBitmap->height());
    fBounds.left = tl.x;
    fBounds.top = tl.y;
    fBounds.right = br.x;
    fBounds.bottom = br.y;
    fHasBounds = true;
}

void TWriting::drawClipped(
    TAbstractImageAdapter &surface, TColor colour, int multiple, const TModelPoint &anchor)
{
    // Unlike draw, this ignores the view flag.
    if (surface.isOutput()) {
        drawOnPrinter(surface, fStr->valueTeXStr(multiple), colour, anchor);
        return;
    }
    const TBitmap &bmp = numberBitmap(multiple, colour);
    surface.drawBitmapOffsetPx(bmp, anchor, positionViewOffsetXy(bmp.width(), bmp.height()));
}

int TWriting::measureHeight(int multiple, TAbstractImageAdapter &surface)
{
    if (surface.isOutput()) {
        TCanvas &canvas = surface.getCanvas();
        fParser->analyze(fStr->valueTeXStr(multiple));
        const TWhdXy box = fLayout->measure(canvas, *fParser->tokenList(), pt());
        // Output surfaces measure without margins, so the result is smaller than the screen's
        // bitmap size for the same number.
        return std::max(ceilToPixels(box.width()), ceilToPixels(box.totalHeight()));
    }
    // Passing the cached colour avoids emptying the number cache just to measure.
    const TBitmap &bmp = numberBitmap(multiple, fNumbersColor);
    return std::max(bmp.width(), bmp.height());
}

void TWriting::drawInDialog(TCanvas &canvas, int width, int height)
{
    // Reuses the last colour rendered and renders again if the bitmap was last made at the field's
    // resolution.
    if (fDirty || fBitmap->isEmpty() || fBitmapResolution != logicalScreenResolution())
        renderBitmap(fBitmapColor);
    const TCopyMode saved = canvas.copyMode();
    // AND-ing the bitmap leaves the canvas unchanged under its white pixels, so only the text
    // shows on the dialog's background.
    canvas.setCopyMode(TCopyMode::cmSrcAnd);
    // Integer centring; a bitmap wider or taller than the box gets a negative coordinate and is
    // cut on both sides.
    canvas.drawBitmap((width - fBitmap->width()) / 2, (height - fBitmap->height()) / 2, *fBitmap);
    canvas.setCopyMode(saved);
}

} // namespace zarno
