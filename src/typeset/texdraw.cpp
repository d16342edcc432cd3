/*
 * Turns typeset tokens into a tree of drawers, then lays that tree out and paints it. The factory
 * maps each token to a drawer by its kind or command name, with one drawer list per argument and
 * lists for its superscript and subscript. Layout runs in a fixed order: measure works bottom-up
 * and fills the node and glyph boxes, scripts being measured one level smaller. Place then works
 * top-down, setting positions from those boxes, so it must follow measure, and draw must follow
 * place. Dump writes one line per drawer and list as a text image of the tree.
 */
#include "typeset/texdraw.h"

#include "core/exceptions.h"
#include "typeset/fontinfo.h"

#include <QHash>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zarno {

namespace {

// The dump is written straight into its one string: a tree of a long text
// has thousands of drawers, and a temporary string for every piece of every
// line would cost more than the layout itself.
void appendBox(QString &out, const TWhdXy &b)
{
    // Writes "width height depth @x,y" with two decimals each, so a box 5 × 7.5 × 1.25 at (0, 10)
    // gives "5.00 7.50 1.25 @0.00,10.00".
    appendFixed2(out, b.width());
    out += QLatin1Char(' ');
    appendFixed2(out, b.height());
    out += QLatin1Char(' ');
    appendFixed2(out, b.depth());
    out += QLatin1String(" @");
    appendFixed2(out, b.x());
    out += QLatin1Char(',');
    appendFixed2(out, b.y());
}

void appendIndent(QString &out, int depth)
{
    // Two spaces per level of depth, so depth 3 adds six spaces and depth 0 adds none.
    out.resize(out.size() + 2 * qsizetype(depth), QLatin1Char(' '));
}

// Control characters in texts would break the one-line-per-drawer dump.
void appendPrintable(QString &out, const QString &text)
{
    // A code below 0x20 becomes "\x" and two lowercase hex digits, so a tab is written as "\x09";
    // every other character is copied as it is.
    static const char kHex[] = "0123456789abcdef";
    for (QChar c : text) {
        if (c.unicode() < 0x20) {
            out += QLatin1String("\\x");
            out += QLatin1Char(kHex[c.unicode() >> 4]);
            out += QLatin1Char(kHex[c.unicode() & 0xF]);
        } else {
            out += c;
        }
    }
}

// Keeps the base size and clamps the level at the smallest, so asking for level −7 gives −5.
TFontSize atLevel(const TFontSize &size, int level)
{
    TFontSize s = size;
    s.setLevel(std::max(level, TFontSize::kSmallestLevel));
    return s;
}

} // namespace

// Writes v with exactly two decimals without going through a temporary QString.
void appendFixed2(QString &out, double v)
{
    const double magnitude = std::fabs(v);
    if (!(magnitude < 1e12)) {
        // Infinities, NaN and absurd sizes: rare enough for Qt's own text.
        out += QString::number(v, 'f', 2);
        return;
    }
    // magnitude = mantissa × 2^exponent exactly, the mantissa a whole number
    // of 53 bits; a hundred times it needs 60 bits, so the hundredths and
    // what is left over come out exact, and a remainder of half or more
    // rounds up as Qt does.
    int exponent = 0;
    // frexp gives a fraction in [0.5, 1), and ldexp by 53 turns it into the whole-number mantissa;
    // for 2.5 that is 0.625 with exponent 2, and the mantissa is 5 × 2^50.
    const double fraction = std::frexp(magnitude, &exponent);
    const auto scaled = std::uint64_t(std::ldexp(fraction, 53)) * 100;
    // The value in hundredths is scaled / 2^shift. For 2.5, shift is 51, and 500 × 2^50 >> 51 is
    // 250.
    const int shift = 53 - exponent;
    std::uint64_t hundredths = 0;
    if (shift <= 0) {
        hundredths = scaled << -shift;
    } else if (shift < 64) {
        // rest holds the bits the shift drops; comparing it with 2^(shift−1) rounds half up. When
        // shift is 64 or more the magnitude is below 2^−11, well under 0.005, so hundredths stays
        // 0.
        const std::uint64_t rest = scaled & ((std::uint64_t(1) << shift) - 1);
        hundredths = (scaled >> shift) + (rest >= std::uint64_t(1) << (shift - 1) ? 1 : 0);
    }
    // The digits are written backwards from the end of the buffer: two cents digits, the point,
    // then the whole part. Below 1e12 that is at most 12 digits plus point, cents and sign.
    char text[24];
    char *p = text + sizeof text;
    const std::uint64_t whole = hundredths / 100;
    const unsigned cents = unsigned(hundredths % 100);
    *--p = char('0' + cents % 10);
    *--p = char('0' + cents / 10);
    *--p = '.';
    std::uint64_t w = whole;
    do {
        *--p = char('0' + w % 10);
        w /= 10;
    } while (w);
    // The sign comes from v itself, so −0.0 prints as "0.00".
    if (v < 0)
        *--p = '-';
    out += QLatin1String(p, text + sizeof text);
}

// The list owns its drawers and keeps them in the order they are added, which is left to right on
// the line.
void TTeXDrawList::add(std::unique_ptr<TDrawChar> drawer)
{
    fItems.push_back(std::move(drawer));
}

// Every item is measured at the same size, and its node box (scripts included) is joined onto the
// right of the list's box, which starts from reset on each call.
void TTeXDrawList::measure(TCanvas &canvas, const TFontSize &size)
{
    fBox.reset();
    for (const auto &item : fItems) {
        item->measure(canvas, size);
        fBox.appendRight(item->nodeBox());
    }
}

// The list's own position must already be set by its parent. Each item gets the running x and the
// shared baseline y before its place() runs, because place reads that position. x then advances by
// the item's node width.
void TTeXDrawList::place()
{
    double x = fBox.x();
    for (const auto &item : fItems) {
        item->setPosition(x, fBox.y());
        x += item->nodeBox().width();
        item->place();
    }
}

void TTeXDrawList::draw(TCanvas &canvas)
{
    for (const auto &item : fItems)
        item->draw(canvas);
}

// One header line with the role ("arg0", "sup", "sub") and the list box, followed by each item one
// level deeper.
void TTeXDrawList::dump(QString &out, int depth, const QString &role) const
{
    appendIndent(out, depth);
    out += role;
    out += QLatin1String(" list ");
    appendBox(out, fBox);
    out += QLatin1Char('\n');
    for (const auto &item : fItems)
        item->dump(out, depth + 1);
}

TDrawChar::TDrawChar(const TTeXToken &token, std::unique_ptr<TAbstractCharInfo> glyph)
    : TDrawChar(token.text(), token.kind(), std::move(glyph))
{ }

TDrawChar::TDrawChar(QString text, TMyTokentype kind, std::unique_ptr<TAbstractCharInfo> glyph)
    : fText(std::move(text))
    , fKind(kind)
    , fGlyph(std::move(glyph))
{ }

TDrawChar::~TDrawChar() = default;

// Throws ESouteigai with the drawer's kind name, passing the actual count, the least and the most
// in that order into the message's three %d places.
void TDrawChar::checkChildCount(int least, int most) const
{
    const int n = childCount();
    if (n >= least && n <= most)
        return;
    throw ESouteigai(QString::fromLatin1(kindName()), { fmtArg(n), fmtArg(least), fmtArg(most) },
        QStringLiteral("子(%d個)は%d〜%d個必要です。"), QStringLiteral("checkChildCount"));
}

// The line is: kind, quoted text, the glyph's kind, the node box, then the glyph box after "|".
// Argument lists follow, named arg0, arg1 and so on.
void TDrawChar::dump(QString &out, int depth) const
{
    appendIndent(out, depth);
    out += QLatin1String(kindName());
    out += QLatin1String(" \"");
    appendPrintable(out, fText);
    out += QLatin1String("\" ");
    out += QLatin1String(fGlyph->kindName());
    out += QLatin1Char(' ');
    appendBox(out, fNodeBox);
    out += QLatin1String(" | ");
    appendBox(out, fGlyphBox);
    out += QLatin1Char('\n');
    for (int i = 0; i < childCount(); ++i)
        child(i).dump(out, depth + 1, QStringLiteral("arg%1").arg(i));
}

// The placeholder for an argument the text does not supply; it carries no text, an invalid kind
// and a null glyph.
TTeXNull::TTeXNull()
    : TDrawChar(QString(), TMyTokentype::mt_invalid, std::make_unique<TCharInfoNull>())
{ }

void TTeXNull::measure(TCanvas &, const TFontSize &size)
{
    fSize = size;
    // Zero width and depth, with a height equal to the point size, so a missing argument still
    // takes up the height of a line of text.
    fGlyphBox.setWTD(0, size.pointSize(), 0);
    fNodeBox.copySize(fGlyphBox);
}

// The order matters. Children are measured inside measureGlyph, the node box is built from the
// glyph, and the base width is saved before the scripts widen the node. TTeXUpper centres on that
// saved width.
void TTeXDrawChar::measure(TCanvas &canvas, const TFontSize &size)
{
    fSize = size;
    const int n = expectedChildren();
    checkChildCount(n, n);
    measureGlyph(canvas);
    measureNode(canvas);
    fBaseWidth = fNodeBox.width();
    calcScripts(canvas);
    combineScripts();
}

void TTeXDrawChar::measureGlyph(TCanvas &canvas)
{
    // Children come first because some glyphs are sized from their children's boxes.
    for (int i = 0; i < childCount(); ++i)
        child(i).measure(canvas, fSize);
    fGlyph->calcWhd2Fmy(canvas, fSize, fGlyphBox);
}

void TTeXDrawChar::measureNode(TCanvas &)
{
    fNodeBox.copySize(fGlyphBox);
}

// The script is set one level smaller. With shrink, it keeps getting smaller while its total
// height reaches the roman line height and the level can still drop, stopping at −5. fLine must
// already be filled in by calcScripts.
void TTeXDrawChar::measureScript(TTeXDrawList &list, TCanvas &canvas, bool shrink)
{
    TFontSize size = atLevel(fSize, fSize.level() - 1);
    list.measure(canvas, size);
    while (shrink && list.box().totalHeight() >= fLine.height && size.canBeSmaller()) {
        size.toSmaller();
        list.measure(canvas, size);
    }
}

// Leaves the raise, lower and indent at zero when there are no scripts, so combineScripts and
// placeScripts add nothing.
void TTeXDrawChar::calcScripts(TCanvas &canvas)
{
    fRaise = fLower = fIndent = 0;
    if (!hasRaised() && !hasLowered())
        return;
    fLine = TFontManage::textMetrics(canvas, fSize);
    const double a = fLine.ascent;
    if (hasRaised())
        measureScript(*fRaised, canvas, true);
    if (hasLowered())
        measureScript(*fLowered, canvas, true);
    // A script list that measures zero total height counts as absent and is neither raised nor
    // indented.
    const bool raised = hasRaised() && fRaised->box().totalHeight() > 0;
    if (raised) {
        const TWhdXy &r = fRaised->box();
        // A short superscript is raised until its top sits at 1.1 × ascent; with ascent 8, height
        // 5 and depth 1, the raise is 8.8 − 5 = 3.8. A taller one has its bottom put 0.2 × ascent
        // above the baseline and is moved right by point size / 7.
        if (r.totalHeight() < a) {
            fRaise = 1.1 * a - r.height();
        } else {
            fRaise = r.depth() + 0.2 * a;
            fIndent = fSize.pointSize() / 7.0;
        }
    }
    if (hasLowered() && fLowered->box().totalHeight() > 0) {
        const TWhdXy &l = fLowered->box();
        // The subscript's top sits 0.3 × ascent above the baseline. With a superscript present,
        // the max keeps the subscript's top at least 0.1 × ascent below the superscript's bottom.
        fLower = l.height() - 0.3 * a;
        if (raised)
            fLower = std::max(fLower, l.height() + fRaised->box().depth() - fRaise + 0.1 * a);
    }
}

void TTeXDrawChar::combineScripts()
{
    if (!hasRaised() && !hasLowered())
        return;
    const TWhdXy r = hasRaised() ? fRaised->box() : TWhdXy();
    const TWhdXy l = hasLowered() ? fLowered->box() : TWhdXy();
    // Width adds the indent and the wider of the two scripts. Height and depth grow only when the
    // raised top or lowered bottom reaches past the base; a missing script counts as a
    // default-constructed box.
    fNodeBox.setWHD(fNodeBox.width() + fIndent + std::max(r.width(), l.width()),
        std::max(fNodeBox.height(), r.height() + fRaise),
        std::max(fNodeBox.depth(), l.depth() + fLower));
}

// Every child is put at the same point, the node's own position in placeContents.
void TTeXDrawChar::placeChildrenAt(double x, double y)
{
    for (int i = 0; i < childCount(); ++i) {
        child(i).setPosition(x, y);
        child(i).place();
    }
}

void TTeXDrawChar::placeContents()
{
    fGlyphBox.copyPosition(fNodeBox);
    placeChildrenAt(fNodeBox.x(), fNodeBox.y());
}

void TTeXDrawChar::place()
{
    placeContents();
    placeScripts(scriptX());
}

// The raise is subtracted from the baseline y and the lower added, and only the superscript takes
// the indent.
void TTeXDrawChar::placeScripts(double x)
{
    const double y = fNodeBox.y();
    if (hasRaised()) {
        fRaised->setPosition(x + fIndent, y - fRaise);
        fRaised->place();
    }
    if (hasLowered()) {
        fLowered->setPosition(x, y + fLower);
        fLowered->place();
    }
}

void TTeXDrawChar::drawContents(TCanvas &canvas)
{
    fGlyph->draw(canvas, fGlyphBox.x(), fGlyphBox.y());
    for (int i = 0; i < childCount(); ++i)
        child(i).draw(canvas);
}

void TTeXDrawChar::draw(TCanvas &canvas)
{
    drawContents(canvas);
    if (hasRaised())
        fRaised->draw(canvas);
    if (hasLowered())
        fLowered->draw(canvas);
}

void TTeXDrawChar::dump(QString &out, int depth) const
{
    TDrawChar::dump(out, depth);
    if (hasRaised())
        fRaised->dump(out, depth + 1, QStringLiteral("sup"));
    if (hasLowered())
        fLowered->dump(out, depth + 1, QStringLiteral("sub"));
}

// Both scripts are moved left by the glyph's spaceAfter, relative to the default placement.
void TTeXFunction::placeScripts(double x)
{
    const double y = fNodeBox.y();
    const double after = fGlyph->spaceAfter();
    if (hasRaised()) {
        fRaised->setPosition(x + fIndent - after, y - fRaise);
        fRaised->place();
    }
    if (hasLowered()) {
        fLowered->setPosition(x - after, y + fLower);
        fLowered->place();
    }
}

// Both argument lists are measured at the drawer's own size, and the graphic glyph is sized from
// both boxes.
void TTeXDiv::measureGlyph(TCanvas &canvas)
{
    child(0).measure(canvas, fSize);
    child(1).measure(canvas, fSize);
    fGlyph->calcWhd2Fmy(canvas, fSize, fGlyphBox, &child(0).box(), &child(1).box());
}

void TTeXDiv::measureNode(TCanvas &)
{
    // The glyph works out the node box from its own box rather than copying it.
    fGlyph->calcWhd2Fall(fGlyphBox, fNodeBox);
}

void TTeXDiv::placeContents()
{
    fGlyphBox.copyPosition(fNodeBox);
    // The glyph returns where each argument list's baseline origin goes; first goes to child 0 and
    // second to child 1.
    const TArgumentPositions p = fGlyph->calcXy(fNodeBox.x(), fNodeBox.y());
    child(0).setPosition(p.firstX, p.firstY);
    child(0).place();
    child(1).setPosition(p.secondX, p.secondY);
    child(1).place();
}

void TTeXCombi::measureNode(TCanvas &)
{
    // The node covers both the glyph and the overlaid argument, taking the largest of each
    // dimension.
    const TWhdXy &overlay = child(0).box();
    fNodeBox.setWHD(std::max(fGlyphBox.width(), overlay.width()),
        std::max(fGlyphBox.height(), overlay.height()),
        std::max(fGlyphBox.depth(), overlay.depth()));
}

void TTeXCombi::placeContents()
{
    const double x = fNodeBox.x(), y = fNodeBox.y();
    // The overlay and glyph are centred in the node width less the superscript's width. For a node
    // 20 wide with a superscript 6 wide, free is 14, and a 10-wide overlay starts at x + 2.
    const double free = fNodeBox.width() - (hasRaised() ? fRaised->box().width() : 0);
    child(0).setPosition(x + (free - child(0).box().width()) / 2, y);
    child(0).place();
    fGlyphBox.setPosition(x + (free - fGlyphBox.width()) / 2, y);
}

double TTeXCombi::scriptX() const
{
    // Scripts start at the glyph's right edge, pulled back by the glyph's spaceBefore.
    return fNodeBox.x() + fGlyphBox.width() - fGlyph->spaceBefore();
}

void TTeXLimits::calcScripts(TCanvas &canvas)
{
    // No offsets are computed here; placeContents stacks the limits above and below the glyph.
    fRaise = fLower = fIndent = 0;
    // Limits are set exactly one level smaller, however tall.
    const TFontSize size = atLevel(fSize, fSize.level() - 1);
    if (hasRaised())
        fRaised->measure(canvas, size);
    if (hasLowered())
        fLowered->measure(canvas, size);
}

void TTeXLimits::combineScripts()
{
    if (!hasRaised() && !hasLowered())
        return;
    const TWhdXy &g = fGlyphBox;
    double w = g.width(), h = g.height(), d = g.depth();
    if (hasRaised()) {
        w = std::max(w, fRaised->box().width());
        // The height adds 1.1 × the upper limit's total height, which leaves a gap of a tenth of
        // its total height above the glyph.
        h = g.height() + 1.1 * fRaised->box().totalHeight();
    }
    if (hasLowered()) {
        w = std::max(w, fLowered->box().width());
        // The depth adds a gap of 0.1 × the glyph's height plus 1.1 × the lower limit's total
        // height.
        d = g.depth() + 0.1 * g.height() + 1.1 * fLowered->box().totalHeight();
    }
    fNodeBox.setWHD(w, h, d);
}

void TTeXLimits::placeContents()
{
    const double x = fNodeBox.x(), y = fNodeBox.y(), w = fNodeBox.width();
    const TWhdXy &g = fGlyphBox;
    // Glyph and limits are each centred on the node width.
    fGlyphBox.setPosition(x + (w - g.width()) / 2, y);
    if (hasRaised()) {
        const TWhdXy &r = fRaised->box();
        // The upper limit's bottom (its baseline plus depth) lands 0.1 × its total height above
        // the glyph's top.
        fRaised->setPosition(
            x + (w - r.width()) / 2, y - g.height() - r.depth() - 0.1 * r.totalHeight());
        fRaised->place();
    }
    if (hasLowered()) {
        const TWhdXy &l = fLowered->box();
        // The lower limit's top (its baseline minus height) lands 0.1 × the glyph height below the
        // glyph's bottom.
        fLowered->setPosition(
            x + (w - l.width()) / 2, y + g.depth() + 0.1 * g.height() + l.height());
        fLowered->place();
    }
}

void TTeXInt::measureGlyph(TCanvas &canvas)
{
    fGlyph->calcWhd2Fmy(canvas, fSize, fGlyphBox);
    const TVerticalMetrics line = TFontManage::textMetrics(canvas, fSize);
    const double w = fGlyphBox.width(), t = fGlyphBox.totalHeight(), h = fGlyphBox.height();
    // The enlarged box is centred on the middle of the roman cell, which lies line.height / 2 −
    // descent above the baseline. With t 10, h 8, line height 12 and descent 3, total is 18, depth
    // 9 − 3 = 6, and the glyph is drawn 6 higher.
    fShift = 0.6 * t;
    fGlyphBox.setWTD(1.6 * w, t + h, (t + h) / 2 - (line.height / 2 - line.descent));
}

void TTeXInt::combineScripts()
{
    if (!hasRaised() && !hasLowered())
        return;
    const TWhdXy &g = fGlyphBox;
    const TWhdXy r = hasRaised() ? fRaised->box() : TWhdXy();
    const TWhdXy l = hasLowered() ? fLowered->box() : TWhdXy();
    // The superscript hangs from half the glyph width and the subscript starts there too. 0.2 ×
    // glyph width is added on the right, and the superscript's total height also deepens the node
    // by a tenth.
    fNodeBox.setWHD(
        std::max(g.width() / 2 + r.width(), l.width()) + g.width() / 2 + 0.2 * g.width(),
        g.height() + 0.4 * r.totalHeight(), g.depth() + l.depth() + 0.1 * r.totalHeight());
}

// The x argument is ignored; both scripts are placed relative to the node.
void TTeXInt::placeScripts(double)
{
    const double x = fNodeBox.x(), y = fNodeBox.y();
    const TWhdXy &g = fGlyphBox;
    const TWhdXy r = hasRaised() ? fRaised->box() : TWhdXy();
    if (hasRaised()) {
        // The superscript starts at 1.08 × the glyph width. The subscript's baseline sits 0.1 ×
        // the superscript's total height below the glyph's bottom.
        fRaised->setPosition(x + 1.08 * g.width(),
            y - g.height() + r.totalHeight() / 2 - r.depth() + 0.1 * r.totalHeight());
        fRaised->place();
    }
    if (hasLowered()) {
        fLowered->setPosition(x + g.width() / 2, y + g.depth() + 0.1 * r.totalHeight());
        fLowered->place();
    }
}

void TTeXInt::drawContents(TCanvas &canvas)
{
    // Only the glyph is drawn, raised by the shift from measureGlyph; no argument lists are drawn
    // here.
    fGlyph->draw(canvas, fGlyphBox.x(), fGlyphBox.y() - fShift);
}

void TTeXBox::measureGlyph(TCanvas &canvas)
{
    child(0).measure(canvas, fSize);
    const TWhdXy &c = child(0).box();
    // Three pixels of padding on every side: width + 6, total height + 6, and depth + 3.
    fGlyphBox.setWTD(c.width() + 6, c.totalHeight() + 6, c.depth() + 3);
}

void TTeXBox::placeContents()
{
    fGlyphBox.copyPosition(fNodeBox);
    // The content starts after the 3-pixel left padding, on the same baseline.
    placeChildrenAt(fNodeBox.x() + 3, fNodeBox.y());
}

void TTeXBox::drawContents(TCanvas &canvas)
{
    // The content is drawn first, and the frame is drawn afterwards with a clear brush so it does
    // not cover the content.
    child(0).draw(canvas);
    // Restores the canvas's pen and brush when the guard goes out of scope, so later drawers see
    // the old settings.
    TCanvasInfoPushGuard saved(canvas);
    canvas.setPenStyle(fStyle);
    canvas.setBrushStyle(TBrushStyle::bsClear);
    const TWhdXy &b = fGlyphBox;
    // Rectangle corners are rounded to the nearest whole pixel.
    canvas.rectangle(int(std::nearbyint(b.x())), int(std::nearbyint(b.top())),
        int(std::nearbyint(b.right())), int(std::nearbyint(b.bottom())));
}

void TTeXPhantom::measureGlyph(TCanvas &canvas)
{
    // Takes the exact size of its argument.
    child(0).measure(canvas, fSize);
    fGlyphBox.copySize(child(0).box());
}

void TTeXBlackboard::measureGlyph(TCanvas &canvas)
{
    // Takes the size of its argument, which the factory builds in blackboard bold.
    child(0).measure(canvas, fSize);
    fGlyphBox.copySize(child(0).box());
}

void TTeXSmaller::measureGlyph(TCanvas &canvas)
{
    // The argument is set one level smaller, clamped at −5, without the shrink loop that scripts
    // use.
    child(0).measure(canvas, atLevel(fSize, fSize.level() - 1));
    fGlyphBox.copySize(child(0).box());
}

void TTeXUpper::measureGlyph(TCanvas &canvas)
{
    for (int i = 0; i < childCount(); ++i)
        child(i).measure(canvas, fSize);
    // All children are measured first, then the mark above is sized against the target's box.
    fGlyph->calcWhd2Fmy(canvas, fSize, fGlyphBox, &target().box());
}

void TTeXUpper::measureNode(TCanvas &)
{
    const TWhdXy &t = target().box();
    // The node keeps the glyph's width, stacks the mark's total height on the target's, and takes
    // the target's depth.
    fNodeBox.setWTD(fGlyphBox.width(), fGlyphBox.totalHeight() + t.totalHeight(), t.depth());
}

void TTeXUpper::placeContents()
{
    const double x = fNodeBox.x(), y = fNodeBox.y();
    const TWhdXy &t = target().box();
    // Both target and mark are centred on fBaseWidth, the node width before scripts were added.
    target().setPosition(x + (fBaseWidth - t.width()) / 2, y);
    target().place();
    // The mark's bottom (baseline plus its depth) sits exactly on the target's top.
    fGlyphBox.setPosition(
        x + (fBaseWidth - fGlyphBox.width()) / 2, y - t.height() - fGlyphBox.depth());
}

void TTeXParenParent::measureGlyph(TCanvas &canvas)
{
    // The content is measured first because the delimiters' heights depend on its box.
    TTeXDrawList &content = child(1);
    content.measure(canvas, fSize);
    for (int i : { 0, 2 }) {
        TTeXDrawList &delimiter = child(i);
        // Only TTeXParen drawers in the side lists are told the content box; other drawers in
        // those lists are measured as they are.
        for (int k = 0; k < delimiter.count(); ++k)
            if (auto *paren = dynamic_cast<TTeXParen *>(&delimiter.at(k)))
                paren->setContentBox(content.box());
        delimiter.measure(canvas, fSize);
    }
    fGlyphBox.reset();
    // Left, content and right are joined side by side in that order.
    for (int i = 0; i < 3; ++i)
        fGlyphBox.appendRight(child(i).box());
}

void TTeXParenParent::placeContents()
{
    fGlyphBox.copyPosition(fNodeBox);
    double x = fNodeBox.x();
    // The three lists are laid out left to right on the shared baseline.
    for (int i = 0; i < 3; ++i) {
        child(i).setPosition(x, fNodeBox.y());
        child(i).place();
        x += child(i).box().width();
    }
}

void TTeXParen::measureGlyph(TCanvas &canvas)
{
    // The delimiter is sized to the content box its TTeXParenParent set before measuring.
    fGlyph->calcWhd2Fmy(canvas, fSize, fGlyphBox, &fContent);
}

void TTeXParen::drawContents(TCanvas &canvas)
{
    // Grouping marks are created invisible; they still take up their measured box.
    if (fVisible)
        fGlyph->draw(canvas, fGlyphBox.x(), fGlyphBox.y());
}

void TTeXSqrt::measureGlyph(TCanvas &canvas)
{
    child(0).measure(canvas, fSize);
    fGlyph->calcWhd2Fmy(canvas, fSize, fGlyphBox, &child(0).box());
}

void TTeXSqrt::measureNode(TCanvas &)
{
    fGlyph->calcWhd2Fall(fGlyphBox, fNodeBox);
}

void TTeXSqrt::placeContents()
{
    fGlyphBox.copyPosition(fNodeBox);
    const TArgumentPositions p = fGlyph->calcXy(fNodeBox.x(), fNodeBox.y());
    child(0).setPosition(p.firstX, p.firstY);
    child(0).place();
}

// Child 0 is the index and child 1 the radicand; placeContents keeps the same order.
void TTeXNthRoot::measureGlyph(TCanvas &canvas)
{
    TTeXDrawList &index = child(0);
    TTeXDrawList &radicand = child(1);
    radicand.measure(canvas, fSize);
    // The index shrinks while it is at least half as tall as the sign it
    // sits in (the radicand with its padding above and below).
    TFontinfo reference;
    reference.measureReference(canvas, fSize);
    // The sign height is the radicand's total height plus twice the rounded tenth of the reference
    // font's total height. A radicand 12 tall with a reference 10 tall gives 14, so the index
    // shrinks while it is 7 or more.
    const double sign
        = radicand.box().totalHeight() + 2 * std::nearbyint(0.1 * reference.totalHeight());
    TFontSize size = atLevel(fSize, fSize.level() - 1);
    index.measure(canvas, size);
    while (index.box().totalHeight() >= sign / 2 && size.canBeSmaller()) {
        size.toSmaller();
        index.measure(canvas, size);
    }
    fGlyph->calcWhd2Fmy(canvas, fSize, fGlyphBox, &radicand.box(), &index.box());
}

void TTeXNthRoot::measureNode(TCanvas &)
{
    fGlyph->calcWhd2Fall(fGlyphBox, fNodeBox);
}

void TTeXNthRoot::placeContents()
{
    fGlyphBox.copyPosition(fNodeBox);
    const TArgumentPositions p = fGlyph->calcXy(fNodeBox.x(), fNodeBox.y());
    // The glyph's first position goes to the radicand and its second to the index.
    child(1).setPosition(p.firstX, p.firstY);
    child(1).place();
    child(0).setPosition(p.secondX, p.secondY);
    child(0).place();
}

namespace {

// Gathers the raw command for TCharInfoString and TCharInfoCode. A token that is not a
// TTeXTokenString gives only its text and is always marked invalid.
TRawCommand rawCommandOf(const TTeXToken &token)
{
    TRawCommand c;
    if (const auto *s = dynamic_cast<const TTeXTokenString *>(&token)) {
        c.rawText = s->rawText();
        c.arguments = s->arguments();
        c.invalid = s->isInvalid();
    } else {
        c.rawText = token.text();
        c.invalid = true;
    }
    return c;
}

// How many argument lists a drawer is built with.
int argumentListsOf(const TTeXToken &t)
{
    // A paren group has three lists (left, content, right), matching TTeXParenParent. A function
    // has its symbol's argument count only when the symbol parses arguments.
    switch (t.kind()) {
    case TMyTokentype::mt_v_paren: return 3;
    case TMyTokentype::mt_t_combiBinaryOperator: return 1;
    case TMyTokentype::mt_t_function:
        return t.symbol().parseArguments() ? t.symbol().argumentCount() : 0;
    default: return 0;
    }
}

} // namespace

std::unique_ptr<TTeXDrawList> TTeXDrawerFactory::createListDrawers(const TTokenList &list) const
{
    // Public entry points start outside blackboard bold.
    return createList(list, false);
}

std::unique_ptr<TDrawChar> TTeXDrawerFactory::createNodeDrawers(const TTeXToken &token) const
{
    return createNode(token, false);
}

std::unique_ptr<TTeXDrawList> TTeXDrawerFactory::createList(
    const TTokenList &list, bool blackboard) const
{
    auto drawers = std::make_unique<TTeXDrawList>();
    // One drawer per cell, in list order.
    for (const TListValue &cell : list)
        drawers->add(createNode(*cell.token, blackboard));
    return drawers;
}

namespace {

// The commands with drawers of their own; every other token is drawn by its
// kind.
enum class Drawer {
    NullStr,
    Sqrt,
    NthRoot,
    Div,
    Int,
    Bar,
    Vec,
    Arc,
    Blackboard,
    Limits,
    Box,
    DotBox,
    Phantom,
    String,
    Code,
    Smaller
};

const QHash<QString, Drawer> &commandDrawers()
{
    // Built once on first use; keys must match a token's text exactly, backslash included.
    static const QHash<QString, Drawer> drawers {
        { QStringLiteral("\\leftnull"), Drawer::NullStr },
        { QStringLiteral("\\rightnull"), Drawer::NullStr },
        { QStringLiteral("\\sqrt"), Drawer::Sqrt },
        { QStringLiteral("\\nthrt"), Drawer::NthRoot },
        { QStringLiteral("\\dfrac"), Drawer::Div },
        { QStringLiteral("\\frac"), Drawer::Div },
        { QStringLiteral("\\int"), Drawer::Int },
        { QStringLiteral("\\bar"), Drawer::Bar },
        { QStringLiteral("\\vec"), Drawer::Vec },
        { QStringLiteral("\\overarc"), Drawer::Arc },
        { QStringLiteral("\\mathbb"), Drawer::Blackboard },
        { QStringLiteral("\\sum"), Drawer::Limits },
        { QStringLiteral("\\lim"), Drawer::Limits },
        { QStringLiteral("\\box"), Drawer::Box },
        { QStringLiteral("\\dotbox"), Drawer::DotBox },
        { QStringLiteral("\\phantom"), Drawer::Phantom },
        { QStringLiteral("\\string"), Drawer::String },
        { QStringLiteral("\\code"), Drawer::Code },
        { QStringLiteral("\\smaller"), Drawer::Smaller },
    };
    return drawers;
}

// A run of letters that "\mathbb" sets in blackboard bold: capitals only,
// since msbm10 has other symbols where the small letters would be.
bool isBlackboardRun(const TTeXToken &t)
{
    if (t.kind() != TMyTokentype::mt_t_alphabet)
        return false;
    const QString text = t.text();
    // "RN" qualifies, while "Rn" and an empty text do not.
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

// The glyph of a token drawn as one symbol.
std::unique_ptr<TAbstractCharInfo> symbolGlyph(const TTeXToken &t, bool blackboard)
{
    const TTeXSymbol &symbol = t.symbol();
    // Blackboard capitals use the msbm font; other tokens get a glyph by their symbol's layout,
    // and Run falls through to the plain symbol.
    if (blackboard && isBlackboardRun(t))
        return std::make_unique<TCharInfoDrawSymbol>(symbol, TFonttype::ftMsbm);
    switch (symbol.layout()) {
    case TGlyphLayout::Spaced: return std::make_unique<TCharInfoSpacedGlyphs>(symbol);
    case TGlyphLayout::AngleSign: return std::make_unique<TCharInfoAngleSign>(symbol);
    case TGlyphLayout::Run: break;
    }
    return std::make_unique<TCharInfoDrawSymbol>(symbol);
}

} // namespace

std::unique_ptr<TDrawChar> TTeXDrawerFactory::createNode(const TTeXToken &t, bool blackboard) const
{
    using K = TMyTokentype;
    const auto symbol = [&t] { return std::make_unique<TCharInfoDrawSymbol>(t.symbol()); };
    const auto null = [] { return std::make_unique<TCharInfoNull>(); };
    std::unique_ptr<TDrawChar> d;
    // Whether the argument lists are in blackboard bold; the node's own
    // scripts stay as the text around it is ("\mathbb{R}^n").
    bool inArguments = blackboard;
    const K kind = t.kind();
    const auto command = commandDrawers().constFind(t.text());
    // A command name counts only on function and paren tokens; any other kind with the same text
    // is drawn by its kind.
    const bool isCommand = command != commandDrawers().constEnd()
        && (kind == K::mt_t_function || kind == K::mt_t_leftParen || kind == K::mt_t_rightParen);
    // The branch order decides the drawer. The null commands come before the paren branch, so
    // "\leftnull" on a paren token becomes an empty TTeXStr, not a delimiter.
    if (kind == K::mt_t_leftGrouping || kind == K::mt_t_rightGrouping) {
        d = std::make_unique<TTeXParen>(t, null(), false);
    } else if (isCommand && *command == Drawer::NullStr) {
        d = std::make_unique<TTeXStr>(t, null());
    } else if (kind == K::mt_t_leftParen || kind == K::mt_t_rightParen) {
        // Real parentheses get an extendable glyph that grows with the content and are visible.
        d = std::make_unique<TTeXParen>(t, TCharInfoExtendableSideFactory::create(t.text()), true);
    } else if (kind == K::mt_t_combiBinaryOperator) {
        d = std::make_unique<TTeXCombi>(t, symbol());
    } else if (isCommand) {
        switch (*command) {
        case Drawer::Sqrt:
            d = std::make_unique<TTeXSqrt>(t, std::make_unique<TCharInfoGraphicSqrt>());
            break;
        case Drawer::NthRoot:
            d = std::make_unique<TTeXNthRoot>(t, std::make_unique<TCharInfoGraphicSqrt>());
            break;
        case Drawer::Div:
            d = std::make_unique<TTeXDiv>(t, std::make_unique<TCharInfoGraphicFrac>());
            break;
        case Drawer::Int: d = std::make_unique<TTeXInt>(t, symbol()); break;
        case Drawer::Bar:
            d = std::make_unique<TTeXUpper>(t, std::make_unique<TCharInfoGraphicBar>());
            break;
        case Drawer::Vec:
            d = std::make_unique<TTeXUpper>(t, std::make_unique<TCharInfoGraphicArrow>(1));
            break;
        case Drawer::Arc:
            d = std::make_unique<TTeXUpper>(t, std::make_unique<TCharInfoGraphicArc>());
            break;
        case Drawer::Blackboard:
            d = std::make_unique<TTeXBlackboard>(t, null());
            // Only the argument lists switch to blackboard bold.
            inArguments = true;
            break;
        case Drawer::Limits: d = std::make_unique<TTeXLimits>(t, symbol()); break;
        case Drawer::Box: d = std::make_unique<TTeXBox>(t, null(), TPenStyle::psSolid); break;
        case Drawer::DotBox: d = std::make_unique<TTeXBox>(t, null(), TPenStyle::psDot); break;
        case Drawer::Phantom: d = std::make_unique<TTeXPhantom>(t, null()); break;
        case Drawer::String:
            d = std::make_unique<TTeXStr>(t, std::make_unique<TCharInfoString>(rawCommandOf(t)));
            break;
        case Drawer::Code:
            d = std::make_unique<TTeXStr>(t, std::make_unique<TCharInfoCode>(rawCommandOf(t)));
            break;
        case Drawer::Smaller: d = std::make_unique<TTeXSmaller>(t, null()); break;
        case Drawer::NullStr: break;
        }
    } else if (kind == K::mt_t_function) {
        d = std::make_unique<TTeXFunction>(t, symbol());
    } else if (kind == K::mt_v_paren) {
        d = std::make_unique<TTeXParenParent>(t, null());
    } else {
        d = std::make_unique<TTeXStr>(t, symbolGlyph(t, blackboard));
    }

    // Exactly argumentListsOf(t) lists are added. Arguments the token lacks get a list holding one
    // TTeXNull, so the child count stays the same and the gap still has a line's height.
    const int lists = argumentListsOf(t);
    for (int i = 0; i < lists; ++i) {
        if (i < t.argumentCount()) {
            d->addChild(createList(t.argument(i), inArguments));
        } else {
            // An argument the text broke off before.
            auto missing = std::make_unique<TTeXDrawList>();
            missing->add(std::make_unique<TTeXNull>());
            d->addChild(std::move(missing));
        }
    }
    // Scripts take the surrounding blackboard flag, not inArguments.
    if (!t.superscripts().isEmpty())
        d->setRaised(createList(t.superscripts(), blackboard));
    if (!t.subscripts().isEmpty())
        d->setLowered(createList(t.subscripts(), blackboard));
    return d;
}

} // namespace zarno
