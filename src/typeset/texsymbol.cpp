/*
 * Builds and serves the symbol table that maps TeX command names and single characters to glyph
 * entries: font type, glyph text, token kind, spacing, raise and argument count.
 * TTeXDrawSymbolList::build works out which fonts are available and reuses the table kept for that
 * set, or else runs the build functions in order into a fresh table; only then does it mark that
 * table current. The look-ups throw until a build has finished. An entry whose mathematics font is
 * missing either falls back to the Mincyo font with a substitute text or is left out. The order of
 * the build steps matters, because combined relations look up entries built before them.
 */
#include "typeset/texsymbol.h"

#include "core/exceptions.h"
#include "typeset/fontmanage.h"

#include <QMultiHash>
#include <map>

namespace zarno {

namespace {

using Kind = TMyTokentype;
using Font = TFonttype;

// One complete symbol table: owning storage, a name index into it, and one default entry per token
// kind.
struct SymbolTable
{
    // Owns every named entry. The pointers in byName and in symbols cloned from these entries rely
    // on entries never being removed once added.
    std::vector<std::unique_ptr<TSymbolOrg>> named;
    // Each name's entries in build order.
    QHash<QString, std::vector<const TSymbolOrg *>> byName;
    // Indexed by ord(kind). Only the kinds listed in buildDefaults get an entry; the others stay
    // null, and defaultSymbol returns nullopt for them.
    std::unique_ptr<TSymbolOrg> defaults[enumCount<TMyTokentype>()];

    // The pointer is recorded under the name before the move, since entry is empty afterwards.
    void add(std::unique_ptr<TSymbolOrg> entry)
    {
        byName[entry->name()].push_back(entry.get());
        named.push_back(std::move(entry));
    }
    // Returns the first entry built under the name. For "-", built first as mt_t_monoMinus and
    // then as mt_t_binaryOperator, this is the monoMinus one; findByNameAndKind is the way to
    // choose by kind.
    const TSymbolOrg *find(const QString &name) const
    {
        auto it = byName.constFind(name);
        return it == byName.constEnd() ? nullptr : it->front();
    }
};

// A table depends on nothing but which fonts are available, so each set of
// fonts gets its table once and keeps it: changing fonts back and forth (the
// tests and the fuzzer do, for every text) then costs a look-up instead of
// some hundred entries built again, and symbols of a text parsed before the
// change still point at live entries.
struct SymbolTables
{
    // By the set of available font types, one bit per TFonttype.
    std::map<unsigned, std::unique_ptr<SymbolTable>> bySet;
    // The table of the fonts now available, or the one being built.
    SymbolTable *current = nullptr;
    // Set only at the end of a successful build and cleared at its start, so the look-ups throw
    // during a build and after a failed one.
    bool built = false;
};

// A function-local static: it is created on first use and lives until the program ends, so the
// kept tables are never dropped.
SymbolTables &tables()
{
    static SymbolTables t;
    return t;
}

// Precondition: current is set, either during a build or after one has finished; the pointer is
// dereferenced without a check.
SymbolTable &table()
{
    return *tables().current;
}

// Each font type t sets bit t. For example, if only types 0 and 2 are available, the set is binary
// 101, which is 5.
unsigned availableFontSet()
{
    unsigned set = 0;
    for (int t = 0; t < kFonttypeCount; ++t)
        if (TFontManage::isAvailable(static_cast<TFonttype>(t)))
            set |= 1u << t;
    return set;
}

// Reads a NUL-terminated UTF-16 literal up to its terminator.
QString str(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// An entry drawn from one of the mathematics fonts: when that font is not
// available it is drawn in the Japanese font with the substitute text, or,
// without a substitute, not made at all (its name is then unknown).
void addWithSubstitute(TSymbolOrg::Spec spec, const QString *substitute)
{
    // Fallback: the entry goes to Mincyo with the substitute as its glyph text and a plain Run
    // layout, so a Spaced glyph's three copies are not kept.
    if (!TFontManage::isAvailable(spec.fontType)) {
        if (!substitute)
            return;
        spec.fontType = Font::ftMincyo;
        spec.glyphText = *substitute;
        spec.layout = TGlyphLayout::Run;
    }
    table().add(std::make_unique<TSymbolOrg>(std::move(spec)));
}

struct CharEntry
{
    const char16_t *name;
    Font font;
    char16_t code;
    // A null substitute means the entry is left out when its font is missing.
    const char16_t *substitute; // nullptr: omitted without the font
};

// Spacing and raise default to zero and the layout to a single Run, which is what most rows use.
void addChar(const CharEntry &e, Kind kind, double before = 0, double after = 0, double raise = 0,
    int arguments = 0, TGlyphLayout layout = TGlyphLayout::Run)
{
    TSymbolOrg::Spec spec;
    spec.name = str(e.name);
    // The dots of a spaced symbol are three of its glyph.
    spec.glyphText = QString(layout == TGlyphLayout::Spaced ? 3 : 1, QChar(e.code));
    spec.layout = layout;
    spec.fontType = e.font;
    spec.kind = kind;
    spec.spaceBefore = before;
    spec.spaceAfter = after;
    spec.raise = raise;
    spec.argumentCount = arguments;
    // The substitute is made into a local QString so that its address stays valid for the call
    // below.
    const QString substitute = e.substitute ? str(e.substitute) : QString();
    addWithSubstitute(std::move(spec), e.substitute ? &substitute : nullptr);
}

// Operator names, set in the roman font as their own name without the backslash. The substitute is
// that same text, so each one is added whether or not its font is available; only its font
// changes.
void buildOperatorNames()
{
    struct Command
    {
        const char16_t *name;
        int arguments;
        // Copied to parseArguments; false for "\string" and "\code".
        bool parsed;
    };
    static constexpr Command kCommands[] = {
        { u"\\sin", 0, true },
        { u"\\cos", 0, true },
        { u"\\tan", 0, true },
        { u"\\arctan", 0, true },
        { u"\\log", 0, true },
        { u"\\ceil", 0, true },
        { u"\\floor", 0, true },
        { u"\\abs", 0, true },
        { u"\\max", 0, true },
        { u"\\min", 0, true },
        { u"\\lim", 0, true },
        { u"\\sqrt", 1, true },
        { u"\\vec", 1, true },
        { u"\\bar", 1, true },
        { u"\\box", 1, true },
        { u"\\dotbox", 1, true },
        { u"\\phantom", 1, true },
        { u"\\smaller", 1, true },
        { u"\\nthrt", 2, true },
        { u"\\string", 2, false },
        { u"\\code", 2, false },
    };
    for (const Command &c : kCommands) {
        TSymbolOrg::Spec spec;
        spec.name = str(c.name);
        // For example, "\sin" gets the glyph text "sin".
        spec.glyphText = spec.name.mid(1);
        spec.fontType = Font::ftCmr;
        spec.kind = Kind::mt_t_function;
        spec.argumentCount = c.arguments;
        spec.parseArguments = c.parsed;
        // A fifth of the unit after every operator name and none before.
        spec.spaceAfter = 0.2;
        const QString substitute = spec.glyphText;
        addWithSubstitute(std::move(spec), &substitute);
    }
}

void buildSingleCharacters()
{
    static constexpr CharEntry kChars[] = {
        { u"\\infty", Font::ftCmsy, 0x31, u"∞" },
        { u"\\circ", Font::ftCmsy, 0xB1, u"°" },
        { u"\\o", Font::ftCmr, 0xBF, u"φ" },
        { u"/", Font::ftCmr, 0x2F, u"/" },
        { u"\\\\", Font::ftMincyo, 0x5C, nullptr },
        { u"\\^", Font::ftMincyo, 0x5E, u"^" },
        { u"\\_", Font::ftMincyo, 0x5F, u"_" },
        { u"\\superscript_char", Font::ftCmr, 0x20, nullptr },
        { u"\\subscript_char", Font::ftCmr, 0x20, nullptr },
    };
    // These are all plain commands with no spacing and no raise.
    for (const CharEntry &e : kChars)
        addChar(e, Kind::mt_t_command);

    static constexpr const char16_t *kGreek[][2] = {
        { u"\\alpha", u"α" },
        { u"\\beta", u"β" },
        { u"\\gamma", u"γ" },
        { u"\\delta", u"δ" },
        { u"\\epsilon", u"ε" },
        { u"\\zeta", u"ζ" },
        { u"\\eta", u"η" },
        { u"\\theta", u"θ" },
        { u"\\iota", u"ι" },
        { u"\\kappa", u"κ" },
        { u"\\lambda", u"λ" },
        { u"\\mu", u"μ" },
        { u"\\nu", u"ν" },
        { u"\\xi", u"ξ" },
        { u"\\pi", u"π" },
        { u"\\rho", u"ρ" },
        { u"\\sigma", u"σ" },
        { u"\\tau", u"τ" },
        { u"\\upsilon", u"υ" },
        { u"\\phi", u"φ" },
        { u"\\chi", u"χ" },
        { u"\\psi", u"ψ" },
    };
    // The lowercase Greek codes run consecutively in list order, so the order of kGreek must
    // follow the font. "\alpha" gets 0xAE, "\beta" 0xAF, and the 22nd, "\psi", gets 0xAE + 21 =
    // 0xC3.
    char16_t code = 0xAE;
    for (const auto &g : kGreek)
        addChar({ g[0], Font::ftCmmi, code++, g[1] }, Kind::mt_t_command);
    // "\omega" is outside the run and has its own code.
    addChar({ u"\\omega", Font::ftCmmi, 0x21, u"ω" }, Kind::mt_t_command);

    static constexpr const char16_t *kCapitals[][2] = {
        { u"\\Gamma", u"Γ" },
        { u"\\Delta", u"Δ" },
        { u"\\Theta", u"Θ" },
        { u"\\Lambda", u"Λ" },
        { u"\\Xi", u"Ξ" },
        { u"\\Pi", u"Π" },
        { u"\\Sigma", u"Σ" },
        { u"\\Upsilon", u"Υ" },
        { u"\\Phi", u"Φ" },
        { u"\\Psi", u"Ψ" },
    };
    // The capitals run from 0xA1: "\Gamma" gets 0xA1 and the tenth, "\Psi", gets 0xAA. "\Omega" is
    // set apart at 0xAD.
    code = 0xA1;
    for (const auto &g : kCapitals)
        addChar({ g[0], Font::ftCmmi, code++, g[1] }, Kind::mt_t_command);
    addChar({ u"\\Omega", Font::ftCmmi, 0xAD, u"Ω" }, Kind::mt_t_command);

    static constexpr const char16_t *kVariants[]
        = { u"\\varepsilon", u"\\vartheta", u"\\varpi", u"\\varrho", u"\\varsigma", u"\\varphi" };
    // The variants take 0x22 to 0x27 in list order. They have no substitute, so all six are
    // unknown without the cmmi font.
    code = 0x22;
    for (const char16_t *name : kVariants)
        addChar({ name, Font::ftCmmi, code++, nullptr }, Kind::mt_t_command);

    addChar({ u"\\forall", Font::ftCmsy, 0x38, u"∀" }, Kind::mt_t_command);
    addChar({ u"\\exists", Font::ftCmsy, 0x39, u"∃" }, Kind::mt_t_command);
    addChar({ u"\\ell", Font::ftCmmi, 0x60, nullptr }, Kind::mt_t_command);
}

// Rows that each need their own kind, argument count, spacing or raise. "\frac" and "\dfrac" take
// two arguments and draw the fraction bar glyph.
void buildCharactersByString()
{
    struct Row
    {
        CharEntry e;
        Kind kind;
        int arguments;
        double before, after, raise;
    };
    // "-" appears twice, once as mt_t_monoMinus with a small lowering before and once as a spaced
    // binary operator. A look-up by name alone finds the monoMinus entry.
    const Row rows[] = {
        { { u"\\sum", Font::ftCmr, 0xA7, u"Σ" }, Kind::mt_t_function, 0, 0, 0.15, 0 },
        { { u"\\int", Font::ftCmex, 0x5A, u"∫" }, Kind::mt_t_function, 0, 0, 0, 0 },
        { { u"_", Font::ftMincyo, 0x5F, u"_" }, Kind::mt_invalid, 0, 0, 0, 0 },
        { { u"'", Font::ftCmsy, 0x30, u"'" }, Kind::mt_t_other, 0, 0, 0, 0.4 },
        { { u"\\to", Font::ftCmsy, 0x21, u"→" }, Kind::mt_t_binaryOperator, 0, 0, 0, 0 },
        { { u"\\leftarrow", Font::ftCmsy, 0xC3, u"←" }, Kind::mt_t_binaryOperator, 0, 0, 0, 0 },
        { { u"\\rightarrow", Font::ftCmsy, 0x21, u"→" }, Kind::mt_t_binaryOperator, 0, 0, 0, 0 },
        { { u"\\uparrow", Font::ftCmsy, 0x22, u"↑" }, Kind::mt_t_binaryOperator, 0, 0, 0, 0 },
        { { u"\\downarrow", Font::ftCmsy, 0x23, u"↓" }, Kind::mt_t_binaryOperator, 0, 0, 0, 0 },
        { { u"\\nearrow", Font::ftCmsy, 0x25, nullptr }, Kind::mt_t_binaryOperator, 0, 0, 0, 0 },
        { { u"\\searrow", Font::ftCmsy, 0x26, nullptr }, Kind::mt_t_binaryOperator, 0, 0, 0, 0 },
        { { u"\\nwarrow", Font::ftCmsy, 0x2D, nullptr }, Kind::mt_t_binaryOperator, 0, 0, 0, 0 },
        { { u"\\swarrow", Font::ftCmsy, 0x2E, nullptr }, Kind::mt_t_binaryOperator, 0, 0, 0, 0 },
        { { u"\\Leftarrow", Font::ftCmsy, 0x28, nullptr }, Kind::mt_t_binaryOperator, 0, 0, 0, 0 },
        { { u"\\Rightarrow", Font::ftCmsy, 0x29, nullptr }, Kind::mt_t_binaryOperator, 0, 0, 0, 0 },
        { { u"\\Uparrow", Font::ftCmsy, 0x2A, u"↑" }, Kind::mt_t_binaryOperator, 0, 0, 0, 0 },
        { { u"\\Downarrow", Font::ftCmsy, 0x2B, u"↓" }, Kind::mt_t_binaryOperator, 0, 0, 0, 0 },
        { { u"\\leftrightarrow", Font::ftCmsy, 0x24, nullptr }, Kind::mt_t_binaryOperator, 0, 0, 0,
            0 },
        { { u"\\updownarrow", Font::ftCmsy, 0x6C, nullptr }, Kind::mt_t_binaryOperator, 0, 0, 0,
            0 },
        { { u"\\Leftrightarrow", Font::ftCmsy, 0x2C, nullptr }, Kind::mt_t_binaryOperator, 0, 0, 0,
            0 },
        { { u"\\Updownarrow", Font::ftCmsy, 0x6D, nullptr }, Kind::mt_t_binaryOperator, 0, 0, 0,
            0 },
        { { u"\\perp", Font::ftCmsy, 0x3F, u"⊥" }, Kind::mt_t_binaryOperator, 0, 0, 0, 0 },
        { { u"\\dfrac", Font::ftCmr, 0x7C, u"-" }, Kind::mt_t_function, 2, 0.2, 0.2, 0 },
        { { u"\\frac", Font::ftCmr, 0x7C, u"-" }, Kind::mt_t_function, 2, 0.2, 0.2, 0 },
        { { u"-", Font::ftCmsy, 0xA1, u"-" }, Kind::mt_t_monoMinus, 0, 0, -0.08, 0.055 },
        { { u"-", Font::ftCmsy, 0xA1, u"-" }, Kind::mt_t_binaryOperator, 0, 0.14, 0.14, 0.055 },
    };
    // The Row fields are ordered arguments, before, after, raise, but addChar takes before, after,
    // raise, arguments; the order here is reordered to match.
    for (const Row &r : rows)
        addChar(r.e, r.kind, r.before, r.after, r.raise, r.arguments);
}

// Spaces with no glyph: half of each width goes before and half after. For example, "\quad" gives
// 0.5 on each side, and "\!" gives -1/12 on each side, pulling its neighbours closer.
void buildSpacing()
{
    const struct
    {
        const char16_t *name;
        double width;
    } kSpaces[] = {
        { u"\\,", 1.0 / 6 },
        { u"\\:", 2.0 / 9 },
        { u"\\;", 5.0 / 18 },
        { u"\\quad", 1.0 },
        { u"\\!", -1.0 / 6 },
        { u"\\,,", 1.0 / 6 },
    };
    for (const auto &s : kSpaces) {
        TSymbolOrg::Spec spec;
        spec.name = str(s.name);
        spec.fontType = TFontManage::romanType();
        spec.kind = Kind::mt_t_command;
        spec.spaceBefore = spec.spaceAfter = s.width / 2;
        table().add(std::make_unique<TSymbolOrg>(std::move(spec)));
    }
}

// Binary operators get the same space on both sides: 0.3 for the relations "=", "\equiv", "<" and
// ">", and 0.14 for the others.
void buildBinaryOperators()
{
    const struct
    {
        CharEntry e;
        double space;
    } kOperators[] = {
        { { u"+", Font::ftCmr, 0x2B, u"＋" }, 0.14 },
        { { u"\\div", Font::ftCmsy, 0xA5, u"÷" }, 0.14 },
        { { u"\\times", Font::ftCmsy, 0xA3, u"×" }, 0.14 },
        { { u"\\pm", Font::ftCmsy, 0xA7, u"±" }, 0.14 },
        { { u"\\mp", Font::ftCmsy, 0xA8, nullptr }, 0.14 },
        { { u"\\cdot", Font::ftCmsy, 0xA2, u"・" }, 0.14 },
        { { u"\\in", Font::ftCmsy, 0x32, u"∈" }, 0.14 },
        { { u"\\ni", Font::ftCmsy, 0x33, u"∋" }, 0.14 },
        { { u"\\cap", Font::ftCmsy, 0x5C, u"∩" }, 0.14 },
        { { u"\\cup", Font::ftCmsy, 0x5B, u"∪" }, 0.14 },
        { { u"\\subset", Font::ftCmsy, 0xBD, u"⊂" }, 0.14 },
        { { u"\\supset", Font::ftCmsy, 0xBE, u"⊃" }, 0.14 },
        { { u"\\equiv", Font::ftCmsy, 0xB4, u"≡" }, 0.3 },
        { { u"=", Font::ftCmr, 0x3D, u"=" }, 0.3 },
        { { u"*", Font::ftCmsy, 0xA4, u"＊" }, 0.14 },
        { { u"<", Font::ftCmmi, 0x3C, u"<" }, 0.3 },
        { { u">", Font::ftCmmi, 0x3E, u">" }, 0.3 },
    };
    for (const auto &o : kOperators)
        addChar(o.e, Kind::mt_t_binaryOperator, o.space, o.space);
}

// Names the entry, its main and sub entries by their table names, and the raise each is drawn
// with.
struct CombinedRow
{
    const char16_t *name;
    const char16_t *main;
    double mainRaise;
    const char16_t *sub;
    double subRaise;
};

// The new entry copies the main's glyph, font and spacing with its own raise and the kind
// mt_t_combiBinaryOperator. The sub becomes a copy owned by the entry through setSubSymbol rather
// than a table entry, so it appears in no look-up. Layout and argument count are not copied.
void addCombined(const CombinedRow &c, const TSymbolOrg &main, const TSymbolOrg &sub)
{
    TSymbolOrg::Spec spec;
    spec.name = str(c.name);
    spec.glyphText = main.glyphText();
    spec.fontType = main.fontType();
    spec.spaceBefore = main.spaceBefore();
    spec.spaceAfter = main.spaceAfter();
    spec.raise = c.mainRaise;
    spec.kind = Kind::mt_t_combiBinaryOperator;
    TSymbolOrg::Spec subSpec;
    subSpec.name = sub.name();
    subSpec.glyphText = sub.glyphText();
    subSpec.kind = sub.kind();
    subSpec.fontType = sub.fontType();
    subSpec.spaceBefore = sub.spaceBefore();
    subSpec.spaceAfter = sub.spaceAfter();
    subSpec.raise = c.subRaise;
    auto entry = std::make_unique<TSymbolOrg>(std::move(spec));
    entry->setSubSymbol(std::make_unique<TSymbolOrg>(std::move(subSpec)));
    table().add(std::move(entry));
}

void buildCombinedRelations()
{
    const CombinedRow kCombined[] = {
        { u"\\le", u"<", 0.18, u"=", -0.36 },
        { u"\\leq", u"<", 0.18, u"=", -0.36 },
        { u"\\ge", u">", 0.18, u"=", -0.36 },
        { u"\\geq", u">", 0.18, u"=", -0.36 },
        { u"\\ne", u"=", 0, u"/", 0 },
        { u"\\notin", u"\\in", 0, u"/", 0 },
        { u"\\notni", u"\\ni", 0, u"/", 0 },
    };
    // Each main and sub must have been built already, by buildBinaryOperators or
    // buildSingleCharacters. If one is missing, the error names which of the two and its name, and
    // the build fails.
    for (const auto &c : kCombined) {
        const TSymbolOrg *main = table().find(str(c.main));
        const TSymbolOrg *sub = table().find(str(c.sub));
        if (!main || !sub)
            throw ESouteigai(QStringLiteral("TTeXDrawSymbolList"),
                { fmtArg(main ? "sub" : "main"), fmtArg(str(main ? c.sub : c.main)) },
                QStringLiteral("%sSymbol(%s)が定義されていません。"),
                QStringLiteral("createTeXCombi"));
        addCombined(c, *main, *sub);
    }
}

// The symbols geometry and set notation on worksheets use, with the glyphs
// plain TeX and the AMS fonts give them. Relations are spaced as "=", their
// subset forms as "\subset", ordinary symbols not at all; "\cdots" and
// "\ldots" are inner formulas in TeX, a thin space from their neighbours.
// None has a stand-in in the Japanese font (it has no ∼, ⋯ or ℝ): without
// its font a command is unknown and shows as written, highlighted, as every
// command without a stand-in does.
void buildWorksheetSymbols()
{
    const struct
    {
        CharEntry e;
        Kind kind;
        double space;
        TGlyphLayout layout;
    } kSymbols[] = {
        { { u"\\angle", Font::ftCmsy, 0x36, nullptr }, Kind::mt_t_command, 0,
            TGlyphLayout::AngleSign },
        { { u"\\triangle", Font::ftCmsy, 0x34, nullptr }, Kind::mt_t_command, 0,
            TGlyphLayout::Run },
        { { u"\\emptyset", Font::ftCmsy, 0x3B, nullptr }, Kind::mt_t_command, 0,
            TGlyphLayout::Run },
        { { u"\\cdots", Font::ftCmsy, 0xA2, nullptr }, Kind::mt_t_command, 1.0 / 6,
            TGlyphLayout::Spaced },
        { { u"\\ldots", Font::ftCmmi, 0x3A, nullptr }, Kind::mt_t_command, 1.0 / 6,
            TGlyphLayout::Spaced },
        { { u"\\parallel", Font::ftCmsy, 0x6B, nullptr }, Kind::mt_t_binaryOperator, 0.3,
            TGlyphLayout::Run },
        { { u"\\sim", Font::ftCmsy, 0xBB, nullptr }, Kind::mt_t_binaryOperator, 0.3,
            TGlyphLayout::Run },
        { { u"\\backsim", TFonttype::ftMsam, 0x76, nullptr }, Kind::mt_t_binaryOperator, 0.3,
            TGlyphLayout::Run },
        { { u"\\approx", Font::ftCmsy, 0xBC, nullptr }, Kind::mt_t_binaryOperator, 0.3,
            TGlyphLayout::Run },
        { { u"\\subseteq", Font::ftCmsy, 0xB5, nullptr }, Kind::mt_t_binaryOperator, 0.14,
            TGlyphLayout::Run },
        { { u"\\supseteq", Font::ftCmsy, 0xB6, nullptr }, Kind::mt_t_binaryOperator, 0.14,
            TGlyphLayout::Run },
        { { u"\\therefore", TFonttype::ftMsam, 0x29, nullptr }, Kind::mt_t_binaryOperator, 0.3,
            TGlyphLayout::Run },
        { { u"\\because", TFonttype::ftMsam, 0x2A, nullptr }, Kind::mt_t_binaryOperator, 0.3,
            TGlyphLayout::Run },
    };
    for (const auto &s : kSymbols)
        addChar(s.e, s.kind, s.space, s.space, 0, 0, s.layout);

    // plain TeX stacks "\sim" on "=" with half a point of overlap and lowers
    // the pair by half a point: at 10 pt "=" stands 0.05 em low and "\sim"
    // 0.366875 − 0.05 − 0.05 em high. Raises are in widths of "H", 0.750002 em.
    constexpr double kHEm = 0.750002;
    // The main raise comes to about -0.0667 and the sub raise to 0.266875 / 0.750002, about
    // 0.3558.
    const CombinedRow cong { u"\\cong", u"=", -0.05 / kHEm, u"\\sim", 0.266875 / kHEm };
    // "\cong" is added only when both parts exist. "\sim" has no substitute, so without cmsy
    // "\cong" is unknown as well.
    if (const TSymbolOrg *main = table().find(str(cong.main)))
        if (const TSymbolOrg *sub = table().find(str(cong.sub)))
            addCombined(cong, *main, *sub);

    struct Command
    {
        const char16_t *name;
        Font font;
        const char16_t *substitute;
    };
    // "\overarc" is drawn, like "\vec"; "\mathbb" sets its argument's
    // capitals in msbm10.
    const Command kCommands[] = {
        { u"\\overarc", Font::ftCmr, u"overarc" },
        { u"\\mathbb", TFonttype::ftMsbm, nullptr },
    };
    // "\overarc" falls back to its own name as text, while "\mathbb" without msbm is left out.
    for (const Command &c : kCommands) {
        TSymbolOrg::Spec spec;
        spec.name = str(c.name);
        spec.glyphText = spec.name.mid(1);
        spec.fontType = c.font;
        spec.kind = Kind::mt_t_function;
        spec.argumentCount = 1;
        spec.spaceAfter = 0.2;
        const QString substitute = c.substitute ? str(c.substitute) : QString();
        addWithSubstitute(std::move(spec), c.substitute ? &substitute : nullptr);
    }
}

// The entries for tokens that are not named commands: numbers in roman, letters in cmmi, other and
// invalid text in Mincyo. Their glyph text comes from the token through defaultSymbol's text
// override.
void buildDefaults()
{
    const struct
    {
        Kind kind;
        Font font;
    } kDefaults[] = {
        { Kind::mt_t_number, Font::ftCmr },
        { Kind::mt_t_alphabet, Font::ftCmmi },
        { Kind::mt_t_other, Font::ftMincyo },
        { Kind::mt_invalid, Font::ftMincyo },
    };
    for (const auto &d : kDefaults) {
        TSymbolOrg::Spec spec;
        spec.kind = d.kind;
        spec.fontType = d.font;
        table().defaults[ord(d.kind)] = std::make_unique<TSymbolOrg>(std::move(spec));
    }
}

// Thrown by every look-up made before a build has finished, naming the method that was called.
[[noreturn]] void notBuilt(const char *method)
{
    throw ESouteigai(QStringLiteral("TTeXDrawSymbolList"),
        QStringLiteral("記号表が作られていません。"), QString::fromLatin1(method));
}

} // namespace

// The base class has no sub symbol, so asking for one always throws.
const TSymbolOrg &TAbstractDrawSymbol::getSubSymbol() const
{
    throw ESouteigai(QStringLiteral("TAbstractDrawSymbol"), QStringLiteral("getSubSymbol"));
}

TTeXSymbol TAbstractDrawSymbol::cloneSubSymbol() const
{
    return getSubSymbol().clone();
}

// An entry without a sub symbol throws through the base class.
const TSymbolOrg &TSymbolOrg::getSubSymbol() const
{
    if (!fSub)
        return TAbstractDrawSymbol::getSubSymbol();
    return *fSub;
}

// The symbol refers to this entry, which stays alive because kept tables are never dropped.
TTeXSymbol TSymbolOrg::clone() const
{
    return TTeXSymbol(this);
}

TTeXSymbol TSymbolOrg::clone(const QString &overrideText) const
{
    return TTeXSymbol(this, overrideText);
}

// A symbol that owns its entry is copied from that entry's spec, so each copy owns its own.
// Otherwise the copy shares the table entry and the override text.
TTeXSymbol TTeXSymbol::clone() const
{
    if (fOwnEntry)
        return TTeXSymbol(std::make_unique<TSymbolOrg>(fOwnEntry->spec()));
    return TTeXSymbol(fEntry, fOverride);
}

// Same as clone(), except that the copy carries the given text instead of the current override.
TTeXSymbol TTeXSymbol::clone(const QString &overrideText) const
{
    if (fOwnEntry) {
        TTeXSymbol copy(std::make_unique<TSymbolOrg>(fOwnEntry->spec()));
        copy.fOverride = overrideText;
        return copy;
    }
    return TTeXSymbol(fEntry, overrideText);
}

// Makes the table for the current font set current, building it on the first call for that set.
void TTeXDrawSymbolList::build()
{
    SymbolTables &all = tables();
    // Cleared first, so any look-up during the build, or after it fails, throws instead of reading
    // a stale table.
    all.built = false;
    all.current = nullptr;
    // operator[] creates an empty slot for a new set. A failed build leaves it null, so the next
    // call for that set builds again.
    std::unique_ptr<SymbolTable> &kept = all.bySet[availableFontSet()];
    if (!kept) {
        // Made aside and kept only once complete: a failed build leaves no
        // half table behind for the next one to find.
        auto fresh = std::make_unique<SymbolTable>();
        // The build functions reach the fresh table through table(), so current must point at it
        // before they run.
        all.current = fresh.get();
        try {
            buildOperatorNames();
            buildSingleCharacters();
            buildCharactersByString();
            buildSpacing();
            buildBinaryOperators();
            buildCombinedRelations();
            buildWorksheetSymbols();
            buildDefaults();
        } catch (...) {
            all.current = nullptr;
            throw;
        }
        kept = std::move(fresh);
    }
    all.current = kept.get();
    all.built = true;
}

bool TTeXDrawSymbolList::isBuilt()
{
    return tables().built;
}

// Returns the first entry built under the name, or nullptr if none.
const TSymbolOrg *TTeXDrawSymbolList::findByName(const QString &name) const
{
    if (!isBuilt())
        notBuilt("findByName");
    return table().find(name);
}

// Scans the name's entries in build order and returns the first of the given kind, or nullptr.
const TSymbolOrg *TTeXDrawSymbolList::findByNameAndKind(
    const QString &name, TMyTokentype kind) const
{
    if (!isBuilt())
        notBuilt("findByNameAndKind");
    auto it = table().byName.constFind(name);
    if (it == table().byName.constEnd())
        return nullptr;
    for (const TSymbolOrg *s : *it)
        if (s->kind() == kind)
            return s;
    return nullptr;
}

// Like findByNameAndKind, but throws with the name and kind instead of returning null.
const TSymbolOrg &TTeXDrawSymbolList::findSymbolByNameAndMyTokentype(
    const QString &name, TMyTokentype kind) const
{
    if (const TSymbolOrg *s = findByNameAndKind(name, kind))
        return *s;
    throw ESouteigai(QStringLiteral("TTeXDrawSymbolList"),
        { fmtArg(name), fmtArg(TEnumConverter<TMyTokentype>::name(kind)) },
        QStringLiteral("(%s,%s)はみつかりません。"),
        QStringLiteral("findSymbolByNameAndMyTokentype"));
}

// A symbol over the kind's default entry, or nullopt when buildDefaults gives that kind none.
std::optional<TTeXSymbol> TTeXDrawSymbolList::defaultSymbol(TMyTokentype kind) const
{
    if (!isBuilt())
        notBuilt("defaultSymbol");
    const auto &d = table().defaults[ord(kind)];
    if (!d)
        return std::nullopt;
    return d->clone();
}

// Same, with the given text as the symbol's override.
std::optional<TTeXSymbol> TTeXDrawSymbolList::defaultSymbol(
    TMyTokentype kind, const QString &text) const
{
    if (!isBuilt())
        notBuilt("defaultSymbol");
    const auto &d = table().defaults[ord(kind)];
    if (!d)
        return std::nullopt;
    return d->clone(text);
}

// Needs no build and does not depend on the fonts: it keeps one Mincyo entry per token kind, made
// once and thread-safely as a function-local static, and the given text becomes the override.
TTeXSymbol TTeXDrawSymbolList::plainSymbol(TMyTokentype kind, const QString &text)
{
    // One plain entry per kind, made on first use; the text is the symbol's own.
    static const auto entries = [] {
        std::vector<std::unique_ptr<TSymbolOrg>> e;
        for (std::size_t k = 0; k < enumCount<TMyTokentype>(); ++k) {
            TSymbolOrg::Spec spec;
            spec.kind = static_cast<TMyTokentype>(k);
            spec.fontType = TFonttype::ftMincyo;
            e.push_back(std::make_unique<TSymbolOrg>(std::move(spec)));
        }
        return e;
    }();
    return entries[std::size_t(ord(kind))]->clone(text);
}

// The named entries in build order. Defaults and sub symbols of combined entries are not among
// them.
const std::vector<std::unique_ptr<TSymbolOrg>> &TTeXDrawSymbolList::entries() const
{
    if (!isBuilt())
        notBuilt("entries");
    return table().named;
}

} // namespace zarno
