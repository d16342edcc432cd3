// Box layout and glyph drawing: the rules of scripts, limits, fractions,
// delimiters, radicals, accents and the symbols of geometry and set notation
// checked on the boxes and on what reaches the canvas; every formula's ink
// inside its box; golden box dumps.
#include "platform/bitmap.h"
#include "support/recording_canvas.h"
#include "typeset/drawformulafacade.h"
#include "typeset/fontinfo.h"
#include "typeset/tex2list.h"
#include "typeset/texdraw.h"
#include "typeset/typeset_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <iomanip>
#include <limits>
#include <map>

using namespace zarno;
using zarno::test::RecordingCanvas;

namespace {

const TFixedTeXResolution kPrint(300, 300);
const TFixedTeXResolution kScreen; // 90.06 × 90.07, as the screen is taken

// One formula laid out on a canvas at 10 pt and placed with its top at 0.
struct Laid
{
    TTeX2ListFacade parser;
    TDrawFormulaFacade facade;

    Laid(TCanvas &canvas, const QString &text, bool draw = true)
    {
        parser.analyze(text);
        if (draw)
            facade.drawAt(canvas, 10, *parser.tokenList(), 10, 0);
        else
            facade.placeAt(canvas, 10, *parser.tokenList(), 10, 0);
    }
    const TWhdXy &box() const { return facade.box(); }
    const TTeXDrawChar &node(int i) const
    {
        return dynamic_cast<const TTeXDrawChar &>(facade.root()->at(i));
    }
};

class Layout : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { test::useInstalledFonts(); }
    void SetUp() override { canvas.setFontResolution(300); }

    RecordingCanvas canvas;
    TTeXResolutionScope scope { kPrint };
    const double em = 10 * 300 / 72.0;

    double ascent()
    {
        TFontSize size;
        return TFontManage::textMetrics(canvas, size).ascent;
    }
    QStringList glyphs() const { return canvas.log.filter(QStringLiteral("glyphs ")); }
};

} // namespace

TEST_F(Layout, ScriptsAreRaisedAndLoweredByTheirRules)
{
    const double a = ascent();
    {
        Laid l(canvas, QStringLiteral("x^2"));
        const TTeXDrawChar &x = l.node(0);
        ASSERT_TRUE(x.raised());
        // The 2 at level -1: 7 pt, in the small font cmr6.
        EXPECT_TRUE(glyphs().value(1).startsWith(QStringLiteral("glyphs cmr6 32 ")))
            << glyphs().value(1).toStdString();
        EXPECT_TRUE(glyphs().value(1).contains(QStringLiteral(" em 29.17")));
        EXPECT_NEAR(x.raised()->box().top(), x.nodeBox().y() - 1.1 * a, 1e-9);
    }
    canvas.log.clear();
    {
        Laid l(canvas, QStringLiteral("x_i"));
        const TTeXDrawChar &x = l.node(0);
        ASSERT_TRUE(x.lowered());
        EXPECT_NEAR(x.lowered()->box().top(), x.nodeBox().y() - 0.3 * a, 1e-9);
    }
    {
        // A tall script: raised by its depth + 0.2·A, indented by P/7.
        Laid l(canvas, QStringLiteral("x^{\\frac{a}{b}}"));
        const TTeXDrawChar &x = l.node(0);
        ASSERT_GE(x.raised()->box().totalHeight(), a);
        EXPECT_NEAR(x.raiseShift(), x.raised()->box().depth() + 0.2 * a, 1e-9);
        EXPECT_NEAR(x.indent(), 10 / 7.0, 1e-9);
        EXPECT_NEAR(x.raised()->box().x(), x.glyphBox().right() + 10 / 7.0, 1e-9);
    }
    {
        // Both scripts: the lowered one keeps 0.1·A below the raised one.
        Laid l(canvas, QStringLiteral("x_{\\frac{a}{b}}^{\\frac{c}{d}}"));
        const TTeXDrawChar &x = l.node(0);
        EXPECT_NEAR(x.lowered()->box().top() - x.raised()->box().bottom(), 0.1 * a, 1e-9);
    }
}

TEST_F(Layout, LimitsAreCentredOneLevelSmaller)
{
    Laid l(canvas, QStringLiteral("\\sum_{k=1}^{n}"));
    const TTeXDrawChar &sum = l.node(0);
    const double centre = sum.glyphBox().x() + sum.glyphBox().width() / 2;
    const TWhdXy &up = sum.raised()->box(), &down = sum.lowered()->box();
    EXPECT_NEAR(up.x() + up.width() / 2, centre, 1e-9);
    EXPECT_NEAR(down.x() + down.width() / 2, centre, 1e-9);
    EXPECT_LT(up.bottom(), sum.glyphBox().top());
    EXPECT_GT(down.top(), sum.glyphBox().bottom());
    for (const QString &g : glyphs().mid(1))
        EXPECT_TRUE(g.contains(QStringLiteral(" em 29.17"))) << g.toStdString();
}

TEST_F(Layout, BracesGroupInvisiblyAndParenthesesGrowWithTheirContent)
{
    Laid braced(canvas, QStringLiteral("{a}"));
    const QStringList withBraces = glyphs();
    canvas.log.clear();
    Laid plain(canvas, QStringLiteral("a"));
    EXPECT_EQ(glyphs(), withBraces);
    EXPECT_EQ(braced.facade.dump().count(QLatin1Char('\n')) > 1, true);
    EXPECT_EQ(braced.box().width(), plain.box().width());
    EXPECT_EQ(braced.box().totalHeight(), plain.box().totalHeight());

    canvas.log.clear();
    Laid small(canvas, QStringLiteral("(a)"));
    EXPECT_TRUE(glyphs().value(0).startsWith(QStringLiteral("glyphs cmr10 28 ")));
    EXPECT_TRUE(glyphs().value(2).startsWith(QStringLiteral("glyphs cmr10 29 ")));
    canvas.log.clear();
    Laid tall(canvas, QStringLiteral("(\\frac{a}{b})"));
    EXPECT_TRUE(glyphs().value(0).startsWith(QStringLiteral("glyphs cmex10 ")))
        << glyphs().value(0).toStdString();
    // Delimiters reach beyond their content.
    const TWhdXy &content = tall.facade.root()->at(0).child(1).box();
    const TWhdXy &open = tall.facade.root()->at(0).child(0).box();
    EXPECT_GE(open.height(), content.height());
    EXPECT_GE(open.depth(), content.depth());
}

TEST_F(Layout, APhantomLeavesTheWidthOfItsArgumentBlank)
{
    Laid l(canvas, QStringLiteral("\\phantom{x}y"));
    const QStringList g = glyphs();
    ASSERT_EQ(g.size(), 1);
    const TTfmTable &cmmi = TTfmMetrics::getInstance().table(TFonttype::ftCmmi, false);
    const double xWidth
        = cmmi.records[std::size_t(TTfmMetrics::getInstance().indexOf('x'))].width * em;
    // y is drawn at whole pixels, where x would have ended.
    EXPECT_TRUE(g[0].startsWith(
        QStringLiteral("glyphs cmmi10 79 at %1,").arg(std::nearbyint(10 + xWidth), 0, 'f', 2)))
        << g[0].toStdString();
}

TEST_F(Layout, AFractionBarIsTheWiderPartAndSitsOnTheAxis)
{
    Laid l(canvas, QStringLiteral("\\frac{1}{22}"));
    const TTeXDrawChar &frac = l.node(0);
    TFontinfo h, two;
    TFontSize size;
    h.measureReference(canvas, size);
    two.measure(canvas, size, QStringLiteral("22"), TFonttype::ftCmr);
    EXPECT_NEAR(frac.glyphBox().width(), two.width() + 0.4 * h.width(), 1e-9);
    const double axis = plusMetrics(canvas, size).height / 2;
    const int t = TTeXResolution::current().mmToPixels(0.35);
    EXPECT_EQ(t, 4);
    const QStringList rules = canvas.log.filter(QStringLiteral("fillRect"));
    ASSERT_EQ(rules.size(), 1);
    const int top = int(std::nearbyint(frac.nodeBox().y() - axis - t / 2.0));
    EXPECT_TRUE(rules[0].startsWith(QStringLiteral("fillRect 10 %1 ").arg(top)))
        << rules[0].toStdString();
    EXPECT_TRUE(rules[0].endsWith(QStringLiteral(" %1").arg(t)));
    // Numerator above the bar, denominator below, both centred.
    const TWhdXy &num = frac.child(0).box(), &den = frac.child(1).box();
    EXPECT_LE(num.bottom(), top);
    EXPECT_GE(den.top(), top + t);
    EXPECT_NEAR(num.x() + num.width() / 2, den.x() + den.width() / 2, 1e-9);
}

TEST_F(Layout, RawCommandsDrawCodesAndHighlightWhatTheyCannot)
{
    const QString mincho = TFontManage::family(QStringLiteral("ＭＳ Ｐ明朝"));
    {
        Laid l(canvas, QStringLiteral("\\code{cmsy10}{a1}"));
        EXPECT_TRUE(glyphs().value(0).startsWith(QStringLiteral("glyphs cmsy10 a1 ")));
    }
    canvas.log.clear();
    {
        Laid l(canvas, QStringLiteral("\\code{cmr10}{41zz}"));
        EXPECT_TRUE(glyphs().value(0).startsWith(QStringLiteral("glyphs cmr10 41 ")));
        EXPECT_TRUE(glyphs().value(1).startsWith(QStringLiteral("glyphs %1 7a7a ").arg(mincho)));
        EXPECT_TRUE(glyphs().value(1).contains(QStringLiteral("bold color 0000ff shaped")));
    }
    canvas.log.clear();
    {
        Laid l(canvas, QStringLiteral("\\string{Arial}{x}"));
        ASSERT_EQ(glyphs().size(), 1);
        QString raw;
        for (QChar c : QStringLiteral("\\string{Arial}{x}"))
            raw += QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        EXPECT_TRUE(glyphs()[0].startsWith(QStringLiteral("glyphs %1 %2 ").arg(mincho, raw)));
        EXPECT_TRUE(glyphs()[0].contains(QStringLiteral("bold color 0000ff")));
    }
    canvas.log.clear();
    {
        Laid l(canvas, QStringLiteral("\\string{default}{あ}\\string{cmr10}{A}"));
        EXPECT_TRUE(glyphs().value(0).startsWith(QStringLiteral("glyphs %1 3042 ").arg(mincho)));
        EXPECT_FALSE(glyphs().value(0).contains(QStringLiteral("bold")));
        EXPECT_TRUE(glyphs().value(1).startsWith(QStringLiteral("glyphs cmr10 41 ")));
    }
}

TEST_F(Layout, BrokenTextDrawsWhatItCanAndHighlightsTheRest)
{
    Laid l(canvas, QStringLiteral("a+\\foo b"));
    ASSERT_EQ(glyphs().size(), 3);
    EXPECT_TRUE(glyphs()[2].contains(QStringLiteral("bold color 0000ff")));
    canvas.log.clear();
    // The fraction lost both braces of its denominator: a strut stands in.
    Laid cut(canvas, QStringLiteral("\\frac{"));
    EXPECT_TRUE(cut.facade.dump().contains(QStringLiteral("TTeXNull")));
    EXPECT_GT(cut.box().totalHeight(), 0);
}

TEST_F(Layout, RadicalsPutTheRadicandUnderTheVinculumAndTheIndexInTheNotch)
{
    Laid l(canvas, QStringLiteral("\\nthrt{3}{x}"));
    const TTeXDrawChar &root = l.node(0);
    const TWhdXy &index = root.child(0).box(), &radicand = root.child(1).box();
    EXPECT_LT(index.totalHeight(), radicand.totalHeight());
    EXPECT_GE(index.x(), root.nodeBox().x());
    EXPECT_LE(index.right(), radicand.x());
    EXPECT_GE(index.top(), root.nodeBox().top() - 1e-9);
    const QStringList strokes = canvas.log.filter(QStringLiteral("polyline"));
    ASSERT_EQ(strokes.size(), 1);
    // Five points; the vinculum reaches past the radicand to the box's end.
    const QStringList points = strokes[0].split(QLatin1Char(' ')).mid(1);
    ASSERT_EQ(points.size(), 5);
    EXPECT_GT(points[4].section(QLatin1Char(','), 0, 0).toDouble(), radicand.right());
    EXPECT_NEAR(points[4].section(QLatin1Char(','), 0, 0).toDouble(), root.nodeBox().right(), 2.01);
    EXPECT_LT(points[4].section(QLatin1Char(','), 1, 1).toDouble(), radicand.top());
}

namespace {

// A character of a TFM file of texlive-base, in units of the design size.
test::TfmChar tfm(const char *font, int position)
{
    const std::map<int, test::TfmChar> chars = test::readTfm(test::tfmFile(QLatin1String(font)));
    const auto it = chars.find(position);
    return it == chars.end() ? test::TfmChar { -1, -1, -1 } : it->second;
}

// The glyph calls of a log as (family, codes, x, baseline).
struct GlyphCall
{
    QString family, codes;
    double x = 0, baseline = 0;
};
std::vector<GlyphCall> glyphCalls(const QStringList &log)
{
    std::vector<GlyphCall> calls;
    for (const QString &line : log.filter(QStringLiteral("glyphs "))) {
        const QStringList p = line.split(QLatin1Char(' '));
        GlyphCall c;
        c.family = p.value(1);
        c.codes = p.value(2);
        c.x = p.value(4).section(QLatin1Char(','), 0, 0).toDouble();
        c.baseline = p.value(4).section(QLatin1Char(','), 1, 1).toDouble();
        calls.push_back(c);
    }
    return calls;
}

} // namespace

// Each symbol's box is its TFM character at the em of 10 pt on a 300-dpi
// canvas, widened by its spacing in widths of "H", and its glyph is drawn
// from the font it comes from.
TEST_F(Layout, WorksheetSymbolsHaveTheBoxesOfTheirTfmCharacters)
{
    const double hw = tfm("cmr10", 'H').width * em;
    struct Case
    {
        const char *text;
        const char *font;
        int position;
        double space;
    };
    const Case cases[] = {
        { "\\triangle", "cmsy10", 0x34, 0 },
        { "\\emptyset", "cmsy10", 0x3B, 0 },
        { "\\parallel", "cmsy10", 0x6B, 0.3 },
        { "\\sim", "cmsy10", 0x18, 0.3 },
        { "\\approx", "cmsy10", 0x19, 0.3 },
        { "\\subseteq", "cmsy10", 0x12, 0.14 },
        { "\\supseteq", "cmsy10", 0x13, 0.14 },
        { "\\backsim", "msam10", 0x76, 0.3 },
        { "\\therefore", "msam10", 0x29, 0.3 },
        { "\\because", "msam10", 0x2A, 0.3 },
        { "\\mathbb{N}", "msbm10", 'N', 0 },
        { "\\mathbb{Z}", "msbm10", 'Z', 0 },
        { "\\mathbb{Q}", "msbm10", 'Q', 0 },
        { "\\mathbb{R}", "msbm10", 'R', 0 },
        { "\\mathbb{C}", "msbm10", 'C', 0 },
    };
    for (const Case &c : cases) {
        canvas.log.clear();
        Laid l(canvas, QString::fromLatin1(c.text));
        const test::TfmChar t = tfm(c.font, c.position);
        ASSERT_GT(t.width, 0) << c.text;
        // The node keeps a depth below zero (relations sit above the baseline).
        const TWhdXy &box = l.node(0).nodeBox();
        EXPECT_NEAR(box.width(), t.width * em + 2 * c.space * hw, 1e-6) << c.text;
        EXPECT_NEAR(box.height(), t.height * em, 1e-6) << c.text;
        EXPECT_NEAR(box.depth(), t.depth * em, 1e-6) << c.text;
        const std::vector<GlyphCall> calls = glyphCalls(canvas.log);
        ASSERT_EQ(calls.size(), 1u) << c.text;
        EXPECT_EQ(calls[0].family, QLatin1String(c.font)) << c.text;
        EXPECT_EQ(calls[0].codes,
            QStringLiteral("%1").arg(
                int(test::codeOfPosition(c.position)), 2, 16, QLatin1Char('0')))
            << c.text;
        EXPECT_EQ(calls[0].x, std::nearbyint(10 + c.space * hw)) << c.text;
    }
}

// "\cdots" and "\ldots" are three dots 1/6 em apart with a thin space (1/6
// of H) on either side; in a script, as in TeX's script styles, the dots
// touch.
TEST_F(Layout, DotsAreSetAThinSpaceApart)
{
    const double hw = tfm("cmr10", 'H').width * em;
    const struct
    {
        const char *text;
        const char *font;
        int position;
    } cases[] = { { "\\cdots", "cmsy10", 0x01 }, { "\\ldots", "cmmi10", 0x3A } };
    for (const auto &c : cases) {
        canvas.log.clear();
        Laid l(canvas, QString::fromLatin1(c.text));
        const test::TfmChar dot = tfm(c.font, c.position);
        const TWhdXy &box = l.node(0).nodeBox();
        EXPECT_NEAR(box.width(), 3 * dot.width * em + 2 * em / 6 + 2 * hw / 6, 1e-6) << c.text;
        EXPECT_NEAR(box.height(), dot.height * em, 1e-6) << c.text;
        EXPECT_NEAR(box.depth(), dot.depth * em, 1e-6) << c.text;
        const std::vector<GlyphCall> calls = glyphCalls(canvas.log);
        ASSERT_EQ(calls.size(), 3u) << c.text;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(calls[std::size_t(i)].family, QLatin1String(c.font)) << c.text;
            EXPECT_EQ(calls[std::size_t(i)].x,
                std::nearbyint(10 + hw / 6 + i * (dot.width * em + em / 6)))
                << c.text << " dot " << i;
        }
    }

    canvas.log.clear();
    Laid script(canvas, QStringLiteral("x^{\\cdots}"));
    const std::vector<GlyphCall> calls = glyphCalls(canvas.log);
    ASSERT_EQ(calls.size(), 4u);
    const double em7 = 7 * 300 / 72.0;
    EXPECT_EQ(calls[1].family, QStringLiteral("cmsy6"));
    EXPECT_NEAR(calls[3].x - calls[1].x, 2 * tfm("cmsy6", 0x01).width * em7, 1.01);
}

// "\angle" is plain TeX's: the negation slash one size smaller (cmsy6 at
// 7 pt here) standing on a rule of 0.34 pt at 10 pt; 14 mu wide, the rule
// 2.5 mu short of either end, mu being 1/18 of cmsy7's quad (1.170641 em).
TEST_F(Layout, TheAngleSignIsASlashOnARule)
{
    Laid l(canvas, QStringLiteral("\\angle"));
    const double em7 = 7 * 300 / 72.0;
    const double mu = em7 * 1.170641 / 18;
    const int rule = 1; // 0.034 em of 41.67 pixels
    const test::TfmChar slash = tfm("cmsy6", 0x36);
    const TWhdXy &box = l.box();
    EXPECT_NEAR(box.width(), 14 * mu, 1e-9);
    EXPECT_NEAR(box.height(), rule + (slash.height + slash.depth) * em7, 1e-6);
    EXPECT_EQ(box.depth(), 0);

    const double baseline = l.node(0).glyphBox().y();
    const QStringList rules = canvas.log.filter(QStringLiteral("fillRect"));
    ASSERT_EQ(rules.size(), 1);
    const QStringList r = rules[0].split(QLatin1Char(' '));
    EXPECT_EQ(r[1].toInt(), int(std::nearbyint(10 + 2.5 * mu)));
    EXPECT_EQ(r[2].toInt(), int(std::nearbyint(baseline - rule)));
    EXPECT_NEAR(r[3].toInt(), 9 * mu, 1);
    EXPECT_EQ(r[4].toInt(), rule);
    const std::vector<GlyphCall> calls = glyphCalls(canvas.log);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].family, QStringLiteral("cmsy6"));
    EXPECT_EQ(calls[0].codes, QStringLiteral("36"));
    EXPECT_EQ(calls[0].x, 10);
    // The slash's own baseline: the rule and its depth above the line's.
    EXPECT_NEAR(calls[0].baseline, baseline - rule - slash.depth * em7, 1.01);
}

// "\cong" stacks "\sim" on "=" as plain TeX does: "=" 0.05 em below its
// place, "\sim" 0.266875 em above, both as wide as "=" with its spacing.
TEST_F(Layout, CongruenceStacksTheTildeOnTheEqualsSign)
{
    const double hw = tfm("cmr10", 'H').width * em;
    Laid l(canvas, QStringLiteral("\\cong"));
    const test::TfmChar equals = tfm("cmr10", '='), sim = tfm("cmsy10", 0x18);
    const TWhdXy &box = l.node(0).nodeBox();
    // The raises are kept in widths of "H", 0.750002 em to six places.
    EXPECT_NEAR(box.width(), equals.width * em + 0.6 * hw, 1e-6);
    EXPECT_NEAR(box.height(), (sim.height + 0.266875) * em, 1e-4);
    EXPECT_NEAR(l.node(0).glyphBox().depth(), (equals.depth + 0.05) * em, 1e-4);
    const std::vector<GlyphCall> calls = glyphCalls(canvas.log);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].family + calls[0].codes, QStringLiteral("cmr103d"));
    EXPECT_EQ(calls[1].family + calls[1].codes, QStringLiteral("cmsy10bb"));
    EXPECT_EQ(calls[0].x, calls[1].x);
    EXPECT_NEAR(calls[0].baseline - calls[1].baseline, (0.366875 - 0.05) * em, 1.01);
}

// The arc of "\overarc" spans its target, its ends 0.1·HT and half the pen
// above it; it rises a fifth of its width over one letter and no more than
// 0.3·HT over several.
TEST_F(Layout, AnArcSpansOneLetterOrSeveral)
{
    const double ht = tfm("cmr10", 'H').height * em;
    const int pen = 3; // 0.7 pt at 300 dpi
    for (const char *letters : { "A", "ABC" }) {
        canvas.log.clear();
        Laid l(canvas, QStringLiteral("\\overarc{%1}").arg(QLatin1String(letters)));
        const TTeXDrawChar &arc = l.node(0);
        const TWhdXy &target = arc.child(0).box();
        EXPECT_EQ(arc.glyphBox().width(), target.width()) << letters;
        const double rise = std::min(0.2 * target.width(), 0.3 * ht);
        EXPECT_EQ(rise == 0.3 * ht, std::strlen(letters) > 1) << letters;
        EXPECT_NEAR(arc.nodeBox().height(), target.height() + 0.1 * ht + pen + rise, 1e-6);

        const QStringList arcs = canvas.log.filter(QStringLiteral("arc "));
        ASSERT_EQ(arcs.size(), 1) << letters;
        const QStringList a = arcs[0].split(QLatin1Char(' '));
        const int top = a[2].toInt(), startX = a[5].toInt(), startY = a[6].toInt(),
                  endX = a[7].toInt(), endY = a[8].toInt();
        // From the right end over the top to the left end, both on one line.
        EXPECT_EQ(startX, int(std::nearbyint(target.right() - pen / 2.0))) << letters;
        EXPECT_EQ(endX, int(std::nearbyint(target.x() + pen / 2.0))) << letters;
        EXPECT_EQ(startY, endY) << letters;
        EXPECT_NEAR(startY, target.top() - 0.1 * ht - pen / 2.0, 1.01) << letters;
        EXPECT_NEAR(startY - top, rise, 1.01) << letters;
        EXPECT_GE(top - pen / 2.0, arc.nodeBox().top() - 1) << letters;
    }
}

// "\mathbb" sets the capitals of its argument in msbm10 and leaves the rest
// as it is: small letters, numbers, and the scripts of "\mathbb" itself.
TEST_F(Layout, BlackboardBoldTakesTheCapitalsOfItsArgument)
{
    struct Case
    {
        const char *text;
        const char *calls; // family:codes of each glyph call
    };
    const Case cases[] = {
        { "\\mathbb{R}^N", "msbm10:52 cmmi6:4e" },
        { "\\mathbb{R^N}", "msbm10:52 msbm10:4e" },
        { "\\mathbb{NZ}", "msbm10:4e5a" },
        { "\\mathbb{Rx}2", "cmmi10:5278 cmr10:32" },
        { "\\mathbb{x_1}", "cmmi10:78 cmr6:31" },
        { "\\mathbb R", "msbm10:52" },
    };
    for (const Case &c : cases) {
        canvas.log.clear();
        Laid l(canvas, QString::fromLatin1(c.text));
        QStringList calls;
        for (const GlyphCall &g : glyphCalls(canvas.log))
            calls << g.family + QLatin1Char(':') + g.codes;
        EXPECT_EQ(calls.join(QLatin1Char(' ')), QLatin1String(c.calls)) << c.text;
    }
    // A script inside the argument is set at its smaller size.
    canvas.log.clear();
    Laid l(canvas, QStringLiteral("\\mathbb{R^N}"));
    EXPECT_TRUE(canvas.log.filter(QStringLiteral("glyphs msbm10 4e "))
                    .value(0)
                    .contains(QStringLiteral(" em 29.17")));
}

namespace {

// Every formula the layout knows how to build, in the forms a school sheet
// uses; each must draw inside its own box.
const char16_t *const kFormulas[] = {
    u"x^2",
    u"x_i",
    u"x^{\\frac{a}{b}}",
    u"\\sum_{k=1}^{n} k^2",
    u"{a}",
    u"(a)",
    u"\\phantom{x}y",
    u"\\frac{1}{2}",
    u"(x)(\\frac{a}{b})",
    u"\\sqrt{x}",
    u"\\nthrt{3}{x}",
    u"\\int_0^1 f(x) dx",
    u"\\vec{v}",
    u"\\vec{AB}",
    u"\\bar{x}",
    u"a \\le b \\ge c \\ne d",
    u"\\code{cmsy10}{a1}",
    u"\\code{cmr10}{41zz}",
    u"\\frac{1}{2",
    u"\\lim_{x \\to 0} \\frac{\\sin x}{x}",
    u"\\sqrt{x}^2",
    u"\\sqrt{\\frac{1}{x^2+1}}",
    u"(\\frac{\\frac{1}{2}}{\\frac{3}{4}})",
    u"\\{ x \\mid x^{2^{2}} \\}",
    u"\\leftabs \\frac{a}{b} \\rightabs",
    u"\\box{x^2} \\dotbox{y_1}",
    u"\\smaller{abc}",
    u"30^\\circ",
    u"\\sin^2 \\theta",
    u"面積 S",
    u"\\angle ABC = 90^\\circ",
    // Italic capitals with an overhang (F, H) would end outside the box:
    // the layout has no italic corrections.
    u"\\triangle ABC \\cong \\triangle DEA",
    u"AB \\parallel CD \\sim EA \\backsim GA",
    u"\\therefore x \\approx 3 \\because y",
    u"a_1 + \\cdots + a_n, x_1 \\ldots x_n",
    u"\\emptyset \\subseteq A \\supseteq B",
    u"\\mathbb{N} \\mathbb{Z} \\mathbb{Q} \\mathbb{R}^2 \\mathbb{C}",
    u"\\overarc{A} \\overarc{AB} \\overarc{ABCDEA}",
    u"x^{\\angle A \\cdots \\overarc{AB}}",
};

// The box around all ink, in pixels.
QRect inkBox(const TBitmap &bmp)
{
    QRect box;
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x)
            if (bmp.pixel(x, y) != kColorWhite)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(LayoutInk, EveryFormulaDrawsInsideItsBoxOnScreenAndAt300Dpi)
{
    test::useInstalledFonts();
    for (const int dpi : { 96, 300 }) {
        TTeXResolutionScope scope(dpi == 300 ? kPrint : kScreen);
        for (const char16_t *f : kFormulas) {
            const QString text = QString::fromUtf16(f);
            TBitmap bmp(1200, 400);
            bmp.canvas().setFontResolution(dpi);
            TTeX2ListFacade parser;
            parser.analyze(text);
            TDrawFormulaFacade facade;
            facade.drawAt(bmp.canvas(), 100, *parser.tokenList(), 10, 100);
            const TWhdXy &b = facade.box();
            const QRect ink = inkBox(bmp);
            ASSERT_FALSE(ink.isEmpty()) << text.toStdString();
            // Glyphs land on whole pixels and antialiasing bleeds one more.
            const double slack = 2;
            EXPECT_GE(ink.left(), b.x() - slack) << text.toStdString() << " @" << dpi;
            EXPECT_LE(ink.right() + 1, b.right() + slack) << text.toStdString() << " @" << dpi;
            EXPECT_GE(ink.top(), b.top() - slack) << text.toStdString() << " @" << dpi;
            EXPECT_LE(ink.bottom() + 1, b.bottom() + slack) << text.toStdString() << " @" << dpi;
        }
    }
}

namespace {

QString goldenPath()
{
    return QStringLiteral(ZARNO_TYPESET_GOLDEN_DIR "/layout.txt");
}

std::map<QString, QString> readGolden()
{
    std::map<QString, QString> cases;
    QFile f(goldenPath());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return cases;
    QString key, body;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("=== "))) {
            if (!key.isEmpty())
                cases[key] = body;
            key = line.mid(4);
            body.clear();
        } else if (!key.isEmpty() && !line.isEmpty()) {
            body += line + QLatin1Char('\n');
        }
    }
    if (!key.isEmpty())
        cases[key] = body;
    return cases;
}

} // namespace

// The box trees of the layout's edge cases at 10 pt on a 96-dpi and a
// 300-dpi canvas with the real fonts. ZARNO_UPDATE_GOLDEN=1 writes the file
// anew (look at every change before committing it).
TEST(LayoutGolden, BoxTreesOfTheEdgeCases)
{
    test::useInstalledFonts();
    const char16_t *const cases[] = {
        u"x^2",
        u"x_i",
        u"x^{\\frac{a}{b}}",
        u"\\sum_{k=1}^{n}",
        u"{a}",
        u"a",
        u"(a)",
        u"\\phantom{x}y",
        u"\\frac{1}{2}",
        u"(x)",
        u"(\\frac{a}{b})",
        u"\\sqrt{x}",
        u"\\nthrt{3}{x}",
        u"\\int_0^1",
        u"\\vec{v}",
        u"\\bar{x}",
        u"\\le",
        u"\\code{cmsy10}{a1}",
        u"\\code{cmr10}{41zz}",
        u"x+\\frac{1}{",
        u"\\angle",
        u"\\cdots",
        u"\\cong",
        u"\\overarc{AB}",
        u"\\mathbb{R}^n",
    };
    const std::map<QString, QString> golden = readGolden();
    QString written;
    for (const int dpi : { 96, 300 }) {
        TTeXResolutionScope scope(dpi == 300 ? kPrint : kScreen);
        for (const char16_t *c : cases) {
            const QString text = QString::fromUtf16(c);
            TBitmap bmp(1, 1);
            bmp.canvas().setFontResolution(dpi);
            TTeX2ListFacade parser;
            parser.analyze(text);
            TDrawFormulaFacade facade;
            facade.placeAt(bmp.canvas(), 0, *parser.tokenList(), 10, 0);
            const QString key = text + QStringLiteral(" @") + QString::number(dpi);
            const QString dump = facade.dump();
            written += QStringLiteral("=== ") + key + QLatin1Char('\n') + dump;
            auto it = golden.find(key);
            if (it == golden.end())
                ADD_FAILURE() << "no golden dump for " << key.toStdString();
            else
                EXPECT_EQ(dump, it->second) << key.toStdString();
        }
    }
    if (qEnvironmentVariable("ZARNO_UPDATE_GOLDEN") == QLatin1String("1")) {
        QFile f(goldenPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
        f.write(written.toUtf8());
    }
}

// The dump writes its numbers itself; they must read exactly as Qt's, on
// which the golden dumps were made: halves (eighths are exact) away from
// zero, the neighbours of every hundredth, tiny negatives, sizes out of range.
TEST(LayoutDump, NumbersReadAsQtWritesThemWithTwoDecimals)
{
    const auto check = [](double v) {
        QString ours;
        appendFixed2(ours, v);
        EXPECT_EQ(ours, QString::number(v, 'f', 2)) << std::setprecision(17) << v;
    };
    for (const double v : { 0.0, -0.0, 0.125, -0.125, 0.375, 0.005, -0.004, -0.005, 0.995, 99.995,
             2.675, 1.005, 5e-324, -5e-324, 999999999999.995, 1e12, -3e15, 1e300,
             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::quiet_NaN() })
        check(v);
    for (int k = -20000; k <= 20000; k += 7) {
        const double hundredth = k / 100.0, eighth = k / 8.0;
        for (const double v : { hundredth, eighth, k * 1234.5678 })
            for (const double w : { v, std::nextafter(v, 1e300), std::nextafter(v, -1e300) })
                check(w);
    }
}
