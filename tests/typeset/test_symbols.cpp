// The symbol table of the typeset language: entries by name and by name and
// kind, overlays, default symbols, the symbols of geometry and set notation,
// and the entries that change when a mathematics font is missing.
#include "core/exceptions.h"
#include "support/recording_canvas.h"
#include "typeset/drawformulafacade.h"
#include "typeset/fontinfo.h"
#include "typeset/tex2list.h"
#include "typeset/texsymbol.h"
#include "typeset/typeset_support.h"

#include <gtest/gtest.h>

using namespace zarno;
using zarno::test::HidingCatalog;
using zarno::test::RecordingCanvas;
using K = TMyTokentype;
using F = TFonttype;

namespace {

// Installed fonts are restored before and after each test because several tests call
// initializeTypesetting with hidden fonts, which changes what every lookup returns.
class Symbols : public ::testing::Test
{
protected:
    void SetUp() override { test::useInstalledFonts(); }
    void TearDown() override { test::useInstalledFonts(); }
    // The lookups read whichever table the last initializeTypesetting selected, so the same list
    // answers differently once fonts are hidden; the hiding tests rely on this.
    TTeXDrawSymbolList symbols;
};

} // namespace

TEST_F(Symbols, EntriesByName)
{
    struct Case
    {
        const char16_t *name;
        K kind;
        F font;
        const char16_t *glyph;
        int arguments;
        double before, after, raise;
        bool parsed;
    };
    // Each row gives the entry's kind, font, glyph text, argument count, spacing before and after,
    // raise, and whether arguments are parsed; "\\string" is the one row whose arguments are not,
    // and the reading tests show them kept as raw text. "_" has an entry of the invalid kind.
    const Case cases[] = {
        { u"\\alpha", K::mt_t_command, F::ftCmmi, u"\u00AE", 0, 0, 0, 0, true },
        { u"\\psi", K::mt_t_command, F::ftCmmi, u"\u00C3", 0, 0, 0, 0, true },
        { u"\\omega", K::mt_t_command, F::ftCmmi, u"!", 0, 0, 0, 0, true },
        { u"\\Omega", K::mt_t_command, F::ftCmmi, u"\u00AD", 0, 0, 0, 0, true },
        { u"\\varphi", K::mt_t_command, F::ftCmmi, u"'", 0, 0, 0, 0, true },
        { u"\\infty", K::mt_t_command, F::ftCmsy, u"1", 0, 0, 0, 0, true },
        { u"\\\\", K::mt_t_command, F::ftMincyo, u"\\", 0, 0, 0, 0, true },
        { u"\\sin", K::mt_t_function, F::ftCmr, u"sin", 0, 0, 0.2, 0, true },
        { u"\\nthrt", K::mt_t_function, F::ftCmr, u"nthrt", 2, 0, 0.2, 0, true },
        { u"\\string", K::mt_t_function, F::ftCmr, u"string", 2, 0, 0.2, 0, false },
        { u"\\sum", K::mt_t_function, F::ftCmr, u"\u00A7", 0, 0, 0.15, 0, true },
        { u"\\int", K::mt_t_function, F::ftCmex, u"Z", 0, 0, 0, 0, true },
        { u"\\frac", K::mt_t_function, F::ftCmr, u"|", 2, 0.2, 0.2, 0, true },
        { u"'", K::mt_t_other, F::ftCmsy, u"0", 0, 0, 0, 0.4, true },
        { u"_", K::mt_invalid, F::ftMincyo, u"_", 0, 0, 0, 0, true },
        { u"-", K::mt_t_monoMinus, F::ftCmsy, u"\u00A1", 0, 0, -0.08, 0.055, true },
        { u"=", K::mt_t_binaryOperator, F::ftCmr, u"=", 0, 0.3, 0.3, 0, true },
        { u"\\times", K::mt_t_binaryOperator, F::ftCmsy, u"\u00A3", 0, 0.14, 0.14, 0, true },
        { u"\\quad", K::mt_t_command, F::ftCmr, u"", 0, 0.5, 0.5, 0, true },
        { u"\\!", K::mt_t_command, F::ftCmr, u"", 0, -1.0 / 12, -1.0 / 12, 0, true },
        { u"\\le", K::mt_t_combiBinaryOperator, F::ftCmmi, u"<", 0, 0.3, 0.3, 0.18, true },
        { u"\\notin", K::mt_t_combiBinaryOperator, F::ftCmsy, u"2", 0, 0.14, 0.14, 0, true },
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        // findByName returns a pointer into the table, null when the name is unknown; the ASSERT
        // stops the test before a null is dereferenced.
        const TSymbolOrg *s = symbols.findByName(name);
        ASSERT_TRUE(s) << name.toStdString();
        EXPECT_EQ(s->kind(), c.kind) << name.toStdString();
        EXPECT_EQ(s->fontType(), c.font) << name.toStdString();
        EXPECT_EQ(s->glyphText(), QString::fromUtf16(c.glyph)) << name.toStdString();
        EXPECT_EQ(s->argumentCount(), c.arguments) << name.toStdString();
        EXPECT_DOUBLE_EQ(s->spaceBefore(), c.before) << name.toStdString();
        EXPECT_DOUBLE_EQ(s->spaceAfter(), c.after) << name.toStdString();
        EXPECT_DOUBLE_EQ(s->raise(), c.raise) << name.toStdString();
        EXPECT_EQ(s->parseArguments(), c.parsed) << name.toStdString();
    }
    // Letters, brackets, braces and "^" have no named entry, and a command the table lacks gives
    // null too.
    for (const char *unknown : { "\\foo", "x", "(", "{", "^" })
        EXPECT_EQ(symbols.findByName(QString::fromLatin1(unknown)), nullptr) << unknown;
}

TEST_F(Symbols, EntriesByNameAndKindAndTheirOverlays)
{
    // "-" has two entries: findByName returns the unary minus kind from the table above, while
    // asking with the binary kind gives the one with 0.14 spacing and the same 0.055 raise.
    const TSymbolOrg *binary
        = symbols.findByNameAndKind(QStringLiteral("-"), K::mt_t_binaryOperator);
    ASSERT_TRUE(binary);
    EXPECT_DOUBLE_EQ(binary->spaceBefore(), 0.14);
    EXPECT_DOUBLE_EQ(binary->raise(), 0.055);
    // With a kind the name lacks, findByNameAndKind returns null, while
    // findSymbolByNameAndMyTokentype throws ESouteigai whose detail names the pair as
    // "(name,kind)".
    EXPECT_EQ(symbols.findByNameAndKind(QStringLiteral("-"), K::mt_t_other), nullptr);
    try {
        symbols.findSymbolByNameAndMyTokentype(QStringLiteral("x"), K::mt_t_command);
        FAIL();
    } catch (const ESouteigai &e) {
        EXPECT_EQ(e.detail(), QStringLiteral("(x,mt_t_command)はみつかりません。"));
    }

    // A combined operator carries a second entry drawn with it: "\\leq" has "=" lowered by 0.36,
    // "\\ne" has "/"; a symbol without one, such as "+", throws on getSubSymbol.
    const TSymbolOrg &le = symbols.findByName(QStringLiteral("\\leq"))->getSubSymbol();
    EXPECT_EQ(le.name(), QStringLiteral("="));
    EXPECT_EQ(le.kind(), K::mt_t_binaryOperator);
    EXPECT_DOUBLE_EQ(le.raise(), -0.36);
    const TSymbolOrg &ne = symbols.findByName(QStringLiteral("\\ne"))->getSubSymbol();
    EXPECT_EQ(ne.name(), QStringLiteral("/"));
    EXPECT_EQ(ne.kind(), K::mt_t_command);
    EXPECT_EQ(
        symbols.findByName(QStringLiteral("\\ne"))->cloneSubSymbol().name(), QStringLiteral("/"));
    EXPECT_THROW(symbols.findByName(QStringLiteral("+"))->getSubSymbol(), ESouteigai);
}

TEST_F(Symbols, DefaultAndPlainSymbolsCarryTheTextOfTheirToken)
{
    const struct
    {
        K kind;
        F font;
    } defaults[] = { { K::mt_t_number, F::ftCmr }, { K::mt_t_alphabet, F::ftCmmi },
        { K::mt_t_other, F::ftMincyo }, { K::mt_invalid, F::ftMincyo } };
    for (const auto &d : defaults) {
        // A default symbol takes the given text as both name and glyph, with its font set by kind;
        // called without text it has an empty name.
        auto s = symbols.defaultSymbol(d.kind, QStringLiteral("abc"));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->name(), QStringLiteral("abc"));
        EXPECT_EQ(s->glyphText(), QStringLiteral("abc"));
        EXPECT_EQ(s->fontType(), d.font);
        EXPECT_EQ(s->spaceBefore() + s->spaceAfter() + s->raise(), 0.0);
        EXPECT_TRUE(symbols.defaultSymbol(d.kind)->name().isEmpty());
    }
    // A left paren has no default symbol, so the optional is empty.
    EXPECT_FALSE(symbols.defaultSymbol(K::mt_t_leftParen, QStringLiteral("(")).has_value());
    // plainSymbol needs no table entry: it keeps the kind given and uses the Mincyo font, and
    // clone renames it, or keeps the name when called without text.
    const TTeXSymbol plain = TTeXDrawSymbolList::plainSymbol(K::mt_v_paren, QStringLiteral("&"));
    EXPECT_EQ(plain.kind(), K::mt_v_paren);
    EXPECT_EQ(plain.fontType(), F::ftMincyo);
    EXPECT_EQ(plain.clone(QStringLiteral("x")).name(), QStringLiteral("x"));
    EXPECT_EQ(plain.clone().name(), QStringLiteral("&"));
}

TEST_F(Symbols, WithoutCmmiGreekIsDrawnInTheJapaneseFontAndItsVariantsAreUnknown)
{
    // The catalog reports cmmi10 and cmmi6 as not installed and gives them no family;
    // initializeTypesetting then switches every lookup to the table for this set of fonts.
    const HidingCatalog noCmmi(
        TQtFontCatalog::instance(), { QStringLiteral("cmmi10"), QStringLiteral("cmmi6") });
    initializeTypesetting(noCmmi);

    const TSymbolOrg *alpha = symbols.findByName(QStringLiteral("\\alpha"));
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->fontType(), F::ftMincyo);
    EXPECT_EQ(alpha->glyphText(), QStringLiteral("α"));
    for (const char *omitted : { "\\varepsilon", "\\varphi", "\\ell" })
        EXPECT_EQ(symbols.findByName(QString::fromLatin1(omitted)), nullptr) << omitted;
    // Relations built on "<" follow it into the Japanese font.
    EXPECT_EQ(symbols.findByName(QStringLiteral("\\le"))->fontType(), F::ftMincyo);
    // A font that is there keeps its entries.
    EXPECT_EQ(symbols.findByName(QStringLiteral("\\infty"))->fontType(), F::ftCmsy);

    RecordingCanvas canvas;
    TFontSize size;
    TFontinfo info;
    info.measure(canvas, size, alpha->glyphText(), alpha->fontType());
    // Measuring may write to the log as well; clearing it leaves only the drawing, which must be a
    // single glyph record with the family and the code in hex, 3b1 for α.
    canvas.log.clear();
    info.drawAt(canvas, 0, 0);
    const QString mincho = TQtFontCatalog::instance().familyFor(QStringLiteral("ＭＳ Ｐ明朝"));
    ASSERT_EQ(canvas.log.size(), 1);
    EXPECT_TRUE(canvas.log[0].startsWith(QStringLiteral("glyphs %1 3b1 ").arg(mincho)))
        << canvas.log[0].toStdString();

    TTeX2ListFacade parser;
    // analyze returns true on error; the unknown variant becomes one invalid token, and the
    // message counts it from character 1.
    EXPECT_TRUE(parser.analyze(QStringLiteral("\\varepsilon")));
    EXPECT_EQ(dumpTokenList(*parser.tokenList()), QStringLiteral("\\varepsilon:inv"));
    EXPECT_EQ(
        parser.errorMessage(), QStringLiteral("[\\varepsilon]はコマンドではありません。(1文字目)"));
    // "\\alpha" still reads without error through its substitute entry.
    EXPECT_FALSE(parser.analyze(QStringLiteral("\\alpha")));
}

TEST_F(Symbols, EachSetOfFontsKeepsItsTableAndTextsParsedEarlierStayValid)
{
    // The hiding catalog is made first but applied only after the first parse, so that parse uses
    // every installed font.
    const HidingCatalog noCmmi(
        TQtFontCatalog::instance(), { QStringLiteral("cmmi10"), QStringLiteral("cmmi6") });
    TTeX2ListFacade withAll;
    ASSERT_FALSE(withAll.analyze(QStringLiteral("\\alpha")));
    // Held by reference across two changes of fonts: the test depends on a token keeping the entry
    // of the table it was read with.
    const TTeXToken &alpha = *withAll.tokenList()->at(0);
    const TSymbolOrg *fromAll = symbols.findByName(QStringLiteral("\\alpha"));

    initializeTypesetting(noCmmi);
    TTeX2ListFacade withoutCmmi;
    ASSERT_FALSE(withoutCmmi.analyze(QStringLiteral("\\alpha")));
    const TTeXToken &substitute = *withoutCmmi.tokenList()->at(0);
    EXPECT_EQ(substitute.symbol().fontType(), F::ftMincyo);
    // The token read with all fonts still reads its own entry.
    EXPECT_EQ(alpha.symbol().fontType(), F::ftCmmi);
    EXPECT_EQ(alpha.symbol().glyphText(), QStringLiteral("\u00AE"));
    const TSymbolOrg *fromNoCmmi = symbols.findByName(QStringLiteral("\\alpha"));

    // Fonts seen before get their table back rather than one built anew.
    test::useInstalledFonts();
    // Pointer equality shows the earlier table itself comes back for a set of fonts already seen,
    // in both directions; the substitute token keeps its "α" meanwhile.
    EXPECT_EQ(symbols.findByName(QStringLiteral("\\alpha")), fromAll);
    EXPECT_EQ(substitute.symbol().glyphText(), QStringLiteral("α"));
    initializeTypesetting(noCmmi);
    EXPECT_EQ(symbols.findByName(QStringLiteral("\\alpha")), fromNoCmmi);
}

// The symbols of geometry and set notation take the glyphs plain TeX
// (plain.tex) and amssymb.sty give them, by font and TeX position, and the
// spacing of their neighbours: relations as "=", the subset forms as
// "\subset", ordinary symbols none, the dots a thin space each side.
TEST_F(Symbols, WorksheetSymbolsTakeTheGlyphsOfPlainTeXAndTheAmsFonts)
{
    using L = TGlyphLayout;
    // One row per worksheet symbol; the glyph text is the TrueType code of the TFM position, three
    // times over for the spaced dots.
    struct Case
    {
        const char16_t *name;
        K kind;
        F font;
        int position; // in the TFM file; repeated three times for spaced dots
        double space; // before and after
        L layout;
    };
    const Case cases[] = {
        { u"\\angle", K::mt_t_command, F::ftCmsy, 0x36, 0, L::AngleSign }, // \not, built on a rule
        { u"\\triangle", K::mt_t_command, F::ftCmsy, 0x34, 0, L::Run },
        { u"\\emptyset", K::mt_t_command, F::ftCmsy, 0x3B, 0, L::Run },
        { u"\\cdots", K::mt_t_command, F::ftCmsy, 0x01, 1.0 / 6, L::Spaced }, // \cdotp
        { u"\\ldots", K::mt_t_command, F::ftCmmi, 0x3A, 1.0 / 6, L::Spaced }, // \ldotp
        { u"\\parallel", K::mt_t_binaryOperator, F::ftCmsy, 0x6B, 0.3, L::Run },
        { u"\\sim", K::mt_t_binaryOperator, F::ftCmsy, 0x18, 0.3, L::Run },
        { u"\\approx", K::mt_t_binaryOperator, F::ftCmsy, 0x19, 0.3, L::Run },
        { u"\\backsim", K::mt_t_binaryOperator, TFonttype::ftMsam, 0x76, 0.3, L::Run },
        { u"\\therefore", K::mt_t_binaryOperator, TFonttype::ftMsam, 0x29, 0.3, L::Run },
        { u"\\because", K::mt_t_binaryOperator, TFonttype::ftMsam, 0x2A, 0.3, L::Run },
        { u"\\subseteq", K::mt_t_binaryOperator, F::ftCmsy, 0x12, 0.14, L::Run },
        { u"\\supseteq", K::mt_t_binaryOperator, F::ftCmsy, 0x13, 0.14, L::Run },
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        const TSymbolOrg *s = symbols.findByName(name);
        ASSERT_TRUE(s) << name.toStdString();
        EXPECT_EQ(s->kind(), c.kind) << name.toStdString();
        EXPECT_EQ(s->fontType(), c.font) << name.toStdString();
        // codeOfPosition moves positions 0 to 32 and 127 onto other codes: 0x01 becomes 162 and
        // 0x12 becomes 181, while 0x36 keeps its value.
        const QChar code(test::codeOfPosition(c.position));
        EXPECT_EQ(s->glyphText(), QString(c.layout == L::Spaced ? 3 : 1, code))
            << name.toStdString();
        EXPECT_EQ(s->layout(), c.layout) << name.toStdString();
        EXPECT_DOUBLE_EQ(s->spaceBefore(), c.space) << name.toStdString();
        EXPECT_DOUBLE_EQ(s->spaceAfter(), c.space) << name.toStdString();
        // Every row has no raise and no arguments; only font, position, spacing and layout vary.
        EXPECT_EQ(s->raise(), 0.0) << name.toStdString();
        EXPECT_EQ(s->argumentCount(), 0) << name.toStdString();
    }

    // "\cong" is plain TeX's "\sim" stacked on "=", spaced as "=".
    const TSymbolOrg *cong = symbols.findByName(QStringLiteral("\\cong"));
    // "\\cong" combines an "=" in cmr, lowered, with "\\sim" from cmsy raised above it, and takes
    // the spacing of "=".
    ASSERT_TRUE(cong);
    EXPECT_EQ(cong->kind(), K::mt_t_combiBinaryOperator);
    EXPECT_EQ(cong->glyphText(), QStringLiteral("="));
    EXPECT_EQ(cong->fontType(), F::ftCmr);
    EXPECT_DOUBLE_EQ(cong->spaceBefore(), 0.3);
    EXPECT_EQ(cong->getSubSymbol().name(), QStringLiteral("\\sim"));
    EXPECT_EQ(cong->getSubSymbol().fontType(), F::ftCmsy);
    EXPECT_GT(cong->getSubSymbol().raise(), 0);
    EXPECT_LT(cong->raise(), 0);

    // Commands with one argument, drawn by their own drawers.
    for (const char *name : { "\\overarc", "\\mathbb" }) {
        // Both are functions of one argument read as a formula, unlike "\\string"; "\\mathbb" uses
        // the Msbm font.
        const TSymbolOrg *s = symbols.findByName(QString::fromLatin1(name));
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->kind(), K::mt_t_function) << name;
        EXPECT_EQ(s->argumentCount(), 1) << name;
        EXPECT_TRUE(s->parseArguments()) << name;
    }
    EXPECT_EQ(symbols.findByName(QStringLiteral("\\mathbb"))->fontType(), TFonttype::ftMsbm);
}

// A command whose font is missing is unknown, as every command without a
// stand-in in the Japanese font: the text from it on is drawn as written,
// highlighted. The other fonts keep their commands, and "\cong" goes with
// "\sim" rather than stopping the table.
TEST_F(Symbols, WithoutItsFontAWorksheetSymbolIsUnknownAndDrawnAsWritten)
{
    // Each row hides some fonts, then lists commands that must leave the table, commands that must
    // stay, and a text whose first backslash starts the unknown command.
    struct Case
    {
        QStringList hidden;
        const char16_t *text;
        std::vector<const char *> omitted;
        std::vector<const char *> kept;
    };
    // Hiding msam drops its three symbols while "\\cong" stays with "\\sim" in cmsy; hiding cmsy
    // drops "\\sim" and "\\cong" with it; hiding cmmi drops "\\ldots" but not "\\cdots", which is
    // in cmsy.
    const Case cases[] = {
        { { QStringLiteral("msam10") }, u"\\therefore x",
            { "\\therefore", "\\because", "\\backsim" }, { "\\sim", "\\cong", "\\mathbb" } },
        { { QStringLiteral("msbm10") }, u"\\mathbb{R}", { "\\mathbb" },
            { "\\therefore", "\\backsim", "\\overarc" } },
        { { QStringLiteral("cmsy10"), QStringLiteral("cmsy6") }, u"\\angle A",
            { "\\angle", "\\triangle", "\\sim", "\\cong", "\\cdots", "\\subseteq" },
            { "\\ldots", "\\therefore", "\\overarc", "\\mathbb" } },
        { { QStringLiteral("cmmi10"), QStringLiteral("cmmi6") }, u"a\\ldots", { "\\ldots" },
            { "\\cdots", "\\angle" } },
    };
    const QString mincho = TQtFontCatalog::instance().familyFor(QStringLiteral("ＭＳ Ｐ明朝"));
    for (const Case &c : cases) {
        const std::string hidden = c.hidden.join(QLatin1Char(' ')).toStdString();
        // Each row builds its catalog from the installed one, so only that row's fonts are hidden
        // and rows do not add up.
        const HidingCatalog without(TQtFontCatalog::instance(), c.hidden);
        initializeTypesetting(without);
        for (const char *name : c.omitted)
            EXPECT_EQ(symbols.findByName(QString::fromLatin1(name)), nullptr) << hidden << name;
        for (const char *name : c.kept)
            EXPECT_NE(symbols.findByName(QString::fromLatin1(name)), nullptr) << hidden << name;

        const QString text = QString::fromUtf16(c.text);
        // The command is the text from the first backslash on, and the message counts from 1: in
        // "a\\ldots" it is "\\ldots" at character 2.
        const QString command = text.mid(text.indexOf(QLatin1Char('\\')));
        TTeX2ListFacade parser;
        EXPECT_TRUE(parser.analyze(text)) << hidden;
        EXPECT_EQ(parser.errorMessage(),
            QStringLiteral("[%1]はコマンドではありません。(%2文字目)")
                .arg(command)
                .arg(text.indexOf(QLatin1Char('\\')) + 1))
            << hidden;

        RecordingCanvas canvas;
        TDrawFormulaFacade facade;
        // Drawing the invalid rest must reach the canvas as glyphs, and the last glyph record is
        // that rest.
        facade.drawAt(canvas, 0, *parser.tokenList(), 10, 0);
        const QStringList glyphs = canvas.log.filter(QStringLiteral("glyphs "));
        ASSERT_FALSE(glyphs.isEmpty()) << hidden;
        QString codes;
        // Each character's code in hex, at least two digits, joined with no separator: "\\angle"
        // gives 5c616e676c65.
        for (QChar ch : command)
            codes += QStringLiteral("%1").arg(ch.unicode(), 2, 16, QLatin1Char('0'));
        EXPECT_TRUE(glyphs.last().startsWith(QStringLiteral("glyphs %1 %2 ").arg(mincho, codes)))
            << hidden << " " << glyphs.last().toStdString();
        // The highlight shows in the record as bold with color 0000ff.
        EXPECT_TRUE(glyphs.last().contains(QStringLiteral(" bold color 0000ff"))) << hidden;
    }
}
