/*
 * Builds the button palettes of the formula-input dialog, one list for calc mode and one for TeX
 * mode. The symbols of each mode's table are walked in order. A hand-written description of a
 * symbol replaces the default the code derives from its kind. Names in the left-out sets are
 * skipped, and addOnce keeps the first button of each name. TeX mode then adds the delimiters and
 * the notations that exist only as descriptions. The file also gives the tab captions, the point
 * size of the button faces per tab, and insertTemplate, which splices a button's text into the
 * edited formula.
 */
#include "dialogs/formulabuttons.h"

#include "core/enums.h"
#include "formula/calcsymbol.h"
#include "typeset/tex2list.h"
#include "typeset/texsymbol.h"

#include <QSet>

namespace zarno {

namespace {

using Info = TFormulaButtonInfo;

// Descriptions both palettes share; they go before a mode's own.
const std::vector<Info> &commonDescriptions()
{
    // Each row gives the name, a number from 0 to 5 (the same range as the six captions of
    // formulaTabCaptions), the text to insert with @ marking where the caret goes, and the face
    // drawn on the button. describe searches this list first, so a row here wins over a mode row
    // of the same name.
    static const std::vector<Info> list {
        { QStringLiteral("logn"), 1, QStringLiteral("logN(@, )"),
            QStringLiteral("\\log_{\\dotbox{\\phantom{l}}} {\\dotbox{\\phantom{t}}}") },
        { QStringLiteral("^"), 5, QStringLiteral("@^"),
            QStringLiteral("{\\dotbox{\\phantom{i\\,}}}^{\\,\\dotbox{\\phantom{i}}}") },
        { QStringLiteral("arctan"), 1, QStringLiteral("arcTan"), QStringLiteral("\\arctan") },
        { QStringLiteral("("), 5, QStringLiteral("("), QStringLiteral("（") },
        { QStringLiteral(")"), 5, QStringLiteral(")"), QStringLiteral("）") },
    };
    return list;
}

const std::vector<Info> &calcDescriptions()
{
    // Calc-mode rows. Their faces are TeX, so "*" shows as × and "/" as \div while the plain
    // operator is what gets inserted.
    static const std::vector<Info> list {
        { QStringLiteral("pi"), 5, QStringLiteral("pi"), QStringLiteral("\\pi") },
        { QStringLiteral("*"), 5, QStringLiteral("*"), QStringLiteral("×") },
        { QStringLiteral("sqrt"), 5, QStringLiteral("sqrt"),
            QStringLiteral("\\sqrt{\\dotbox{\\phantom{g}}}") },
        { QStringLiteral("nthrt"), 5, QStringLiteral("nthrt(@,)"),
            QStringLiteral("\\nthrt{\\dotbox{\\phantom{i}}}{\\dotbox{\\phantom{g}}}") },
        { QStringLiteral("/"), 5, QStringLiteral("/"), QStringLiteral("\\div") },
        { QStringLiteral("x"), 5, QStringLiteral("x"), QStringLiteral("x") },
        { QStringLiteral("y"), 5, QStringLiteral("y"), QStringLiteral("y") },
    };
    return list;
}

const std::vector<Info> &texDescriptions()
{
    // TeX-mode rows. Faces such as \dotbox{\phantom{g}} draw empty dotted boxes where an argument
    // goes.
    static const std::vector<Info> list {
        { QStringLiteral("\\log"), 1, QStringLiteral("\\log_{@}{}"),
            QStringLiteral("\\log_{\\dotbox{\\phantom{i}}}{\\dotbox{\\phantom{a}}}") },
        { QStringLiteral("\\sqrt"), 5, QStringLiteral("\\sqrt{@}"),
            QStringLiteral("\\sqrt{\\dotbox{\\phantom{g}}}") },
        { QStringLiteral("\\nthrt"), 5, QStringLiteral("\\nthrt{@}{}"),
            QStringLiteral("\\nthrt{\\dotbox{\\phantom{i}}}{\\dotbox{\\phantom{g}}}") },
        { QStringLiteral("\\frac"), 5, QStringLiteral("\\frac{@}{}"),
            QStringLiteral("\\frac{\\dotbox{\\phantom{o}}}{\\dotbox{\\phantom{o}}}") },
        { QStringLiteral("\\string"), 5, QStringLiteral("\\string{@}{}"),
            QStringLiteral("\\smaller{\\string{default}{string}}") },
        { QStringLiteral("\\smaller"), 5, QStringLiteral("\\smaller{@}"),
            QStringLiteral("A\\!\\smaller{\\smaller{\\to}\\!A}") },
        { QStringLiteral("\\vec"), 5, QStringLiteral("\\vec{@}"),
            QStringLiteral("\\vec{\\,\\dotbox{\\phantom{i}}\\,}") },
        { QStringLiteral("\\bar"), 5, QStringLiteral("\\bar{@}"),
            QStringLiteral("\\bar{\\,\\dotbox{\\phantom{i}}\\,}") },
        { QStringLiteral("\\overarc"), 5, QStringLiteral("\\overarc{@}"),
            QStringLiteral("\\overarc{AB}") },
        { QStringLiteral("\\mathbb"), 5, QStringLiteral("\\mathbb{@}"),
            QStringLiteral("\\mathbb{AB}") },
        // The number sets, each a button of its own among the letters.
        { QStringLiteral("\\mathbb{N}"), 0, QStringLiteral("\\mathbb{N}"),
            QStringLiteral("\\mathbb{N}") },
        { QStringLiteral("\\mathbb{Z}"), 0, QStringLiteral("\\mathbb{Z}"),
            QStringLiteral("\\mathbb{Z}") },
        { QStringLiteral("\\mathbb{Q}"), 0, QStringLiteral("\\mathbb{Q}"),
            QStringLiteral("\\mathbb{Q}") },
        { QStringLiteral("\\mathbb{R}"), 0, QStringLiteral("\\mathbb{R}"),
            QStringLiteral("\\mathbb{R}") },
        { QStringLiteral("\\mathbb{C}"), 0, QStringLiteral("\\mathbb{C}"),
            QStringLiteral("\\mathbb{C}") },
        { QStringLiteral("\\box"), 5, QStringLiteral("\\box{@}"),
            QStringLiteral("\\box{\\phantom{N}}") },
        { QStringLiteral("\\dotbox"), 5, QStringLiteral("\\dotbox{@}"),
            QStringLiteral("\\dotbox{\\phantom{N}}") },
        { QStringLiteral("\\int"), 5, QStringLiteral("\\int"), QStringLiteral("\\smaller{\\int}") },
        { QStringLiteral("\\,"), 3, QStringLiteral("\\,"), QStringLiteral("\\;|\\,|\\;") },
        { QStringLiteral("\\:"), 3, QStringLiteral("\\:"), QStringLiteral("\\;|\\:|\\;") },
        { QStringLiteral("\\;"), 3, QStringLiteral("\\;"), QStringLiteral("\\;|\\;|\\;") },
        { QStringLiteral("\\quad"), 3, QStringLiteral("\\quad"), QStringLiteral("\\;|\\quad|\\;") },
        { QStringLiteral("\\!"), 3, QStringLiteral("\\!"), QStringLiteral("\\;|\\!|\\;") },
        { QStringLiteral("\\infty"), 5, QStringLiteral("\\infty"), QStringLiteral("\\infty") },
        { QStringLiteral("\\circ"), 5, QStringLiteral("\\circ"), QStringLiteral("\\circ") },
        { QStringLiteral("\\o"), 5, QStringLiteral("\\o"), QStringLiteral("\\o") },
        { QStringLiteral("\\sum"), 5, QStringLiteral("\\sum_{@}^{}"),
            QStringLiteral("\\sum_{\\smaller{\\smaller{\\smaller{\\dotbox{\\phantom{--}}}}}}^{"
                           "\\smaller{\\smaller{\\smaller{\\dotbox{\\phantom{--}}}}}}") },
        { QStringLiteral("\\lim"), 5, QStringLiteral("\\lim_{@}"),
            QStringLiteral("\\lim_{\\dotbox{\\phantom{a}}}") },
        { QStringLiteral("("), 5, QStringLiteral("("), QStringLiteral("(") },
        { QStringLiteral(")"), 5, QStringLiteral(")"), QStringLiteral(")") },
        { QStringLiteral("\\{"), 5, QStringLiteral("\\{"),
            QStringLiteral("\\string{default}{｛}") },
        { QStringLiteral("\\}"), 5, QStringLiteral("\\}"),
            QStringLiteral("\\string{default}{｝}") },
        { QStringLiteral("["), 5, QStringLiteral("["), QStringLiteral("［") },
        { QStringLiteral("]"), 5, QStringLiteral("]"), QStringLiteral("］") },
        { QStringLiteral("\\leftabs"), 5, QStringLiteral("\\leftabs"),
            QStringLiteral("|\\dotbox{\\phantom{o}}") },
        { QStringLiteral("\\rightabs"), 5, QStringLiteral("\\rightabs"),
            QStringLiteral("\\dotbox{\\phantom{o}}|") },
        { QStringLiteral("\\\\"), 5, QStringLiteral("\\\\"), QStringLiteral("\\\\") },
        { QStringLiteral("\\^"), 5, QStringLiteral("\\^"), QStringLiteral("\\^") },
        { QStringLiteral("\\_"), 5, QStringLiteral("\\_"), QStringLiteral("\\_") },
        { QStringLiteral("\\superscript_char"), 5, QStringLiteral("{@}^{}"),
            QStringLiteral("{\\dotbox{\\phantom{a}}}^{\\dotbox{\\phantom{i}}}") },
        { QStringLiteral("\\subscript_char"), 5, QStringLiteral("{@}_{}"),
            QStringLiteral("{\\dotbox{\\phantom{a}}}_{\\dotbox{\\phantom{i}}}") },
    };
    return list;
}

// Symbols that are parts of other notations, or that the palettes show
// through another button.
const QSet<QString> &leftOut()
{
    // These names get no button in either mode, even when the symbol table holds them.
    static const QSet<QString> set { QStringLiteral("_"), QStringLiteral(","), QStringLiteral("%"),
        QStringLiteral("#"), QStringLiteral("&"), QStringLiteral("exp"), QStringLiteral("^^"),
        QStringLiteral("\\code") };
    return set;
}

// The common list comes before the mode's own, so a name found in both returns the common row. The
// pointer refers into a static list and stays valid.
const Info *describe(const QString &name, const std::vector<Info> &own)
{
    for (const std::vector<Info> *list : { &commonDescriptions(), &own })
        for (const Info &info : *list)
            if (info.name == name)
                return &info;
    return nullptr;
}

// Each name gets one button: a symbol that stands in the table twice (an
// operator and its function form) is offered once.
void addOnce(std::vector<Info> &out, QSet<QString> &seen, Info info)
{
    // The first row added under a name keeps its place, so a description added early beats a
    // default made later for the same name.
    if (seen.contains(info.name))
        return;
    seen.insert(info.name);
    out.push_back(std::move(info));
}

// A fresh symbol list is built on each call and the on/off switches are applied to it. Disabled
// symbols are then dropped, together with the shared left-out names and the powered trig forms
// "sin^", "cos^" and "tan^".
std::vector<Info> calcButtons(const TCalcSymbolOnOff &onOff)
{
    static const QSet<QString> calcLeftOut { QStringLiteral("sin^"), QStringLiteral("cos^"),
        QStringLiteral("tan^") };
    TCalcSymbolList list;
    list.applyOnOff(onOff);
    std::vector<Info> out;
    QSet<QString> seen;
    TCalcSymbolIterator it(list);
    while (it.hasNext()) {
        const TCalcSymbol *symbol = it.next();
        const QString &name = symbol->name();
        if (!symbol->enabled() || leftOut().contains(name) || calcLeftOut.contains(name))
            continue;
        // A described symbol takes its description row whatever its kind.
        if (const Info *info = describe(name, calcDescriptions())) {
            addOnce(out, seen, *info);
            continue;
        }
        switch (symbol->kind()) {
        case TSymbolKind::OperatorFunction:
            // A function goes to group 1 and is drawn as its TeX command: "sin" gets the face
            // "\sin".
            addOnce(out, seen, { name, 1, name, QStringLiteral("\\") + name });
            break;
        case TSymbolKind::OperatorEnzanshi: addOnce(out, seen, { name, 5, name, name }); break;
        // Variables go to group 4, the group whose faces formulaTabFacePt draws at 14 pt.
        case TSymbolKind::Variable: addOnce(out, seen, { name, 4, name, name }); break;
        case TSymbolKind::Const: addOnce(out, seen, { name, 5, name, name }); break;
        default: break; // parentheses, the comma, numbers
        }
    }
    return out;
}

// Without a built drawing table no symbol is walked, and the palette then holds only the
// delimiters and the descriptions.
std::vector<Info> texButtons()
{
    static const QSet<QString> texLeftOut { QStringLiteral("\\dfrac"), QStringLiteral("*"),
        QStringLiteral("/"), QStringLiteral("\\leq"), QStringLiteral("\\geq"),
        QStringLiteral("\\phantom"), QStringLiteral("\\to") };
    std::vector<Info> out;
    QSet<QString> seen;
    if (TTeXDrawSymbolList::isBuilt())
        for (const auto &entry : TTeXDrawSymbolList().entries()) {
            const QString name = entry->name();
            // Besides the shared left-out names, TeX mode drops the symbols listed in texLeftOut,
            // which the palette offers through another button or not at all.
            if (name.isEmpty() || leftOut().contains(name) || texLeftOut.contains(name))
                continue;
            if (const Info *info = describe(name, texDescriptions())) {
                addOnce(out, seen, *info);
                continue;
            }
            switch (entry->kind()) {
            // The default group is chosen by kind: functions 1, commands 0, binary operators 2.
            // Other kinds get no default button.
            case TMyTokentype::mt_t_function: addOnce(out, seen, { name, 1, name, name }); break;
            case TMyTokentype::mt_t_command: addOnce(out, seen, { name, 0, name, name }); break;
            case TMyTokentype::mt_t_binaryOperator:
            case TMyTokentype::mt_t_combiBinaryOperator:
                addOnce(out, seen, { name, 2, name, name });
                break;
            default: break;
            }
        }
    // The delimiters come after the drawable symbols; those without a
    // description get no button.
    for (const char *d : { "(", ")", "\\{", "\\}", "[", "]", "\\leftabs", "\\rightabs" })
        if (const Info *info = describe(QString::fromUtf8(d), texDescriptions()))
            addOnce(out, seen, *info);
    // The descriptions of notations the table holds under other names
    // (spaces, sub- and superscripts, \string ...). One whose face does not
    // read is left out: its command is missing from the table with its font
    // (the number sets without msbm10).
    for (const Info &info : texDescriptions())
        if (!TTeXDrawSymbolList::isBuilt() || !TTeX2ListFacade().analyze(info.face))
            addOnce(out, seen, info);
    return out;
}

} // namespace

const QStringList &formulaTabCaptions()
{
    // The index in this list is the tab number that button rows refer to.
    static const QStringList list { QStringLiteral("文字等"), QStringLiteral("関数"),
        QStringLiteral("演算子等"), QStringLiteral("空白"), QStringLiteral("形の属性"),
        QStringLiteral("他") };
    return list;
}

double formulaTabFacePt(int tab)
{
    // Tab 4, the shape-attribute tab, draws its faces at 14 pt; every other tab uses 17 pt.
    return tab == 4 ? 14 : 17;
}

std::vector<TFormulaButtonInfo> formulaButtons(TFormulaMode mode, const TCalcSymbolOnOff &onOff)
{
    // The on/off switches matter only to calc mode; TeX mode ignores them.
    return mode == TFormulaMode::fmCalc ? calcButtons(onOff) : texButtons();
}

// Replaces the selection with the template minus its first @ and puts the caret where the @ was,
// or after the insertion when there is none. With text "ab", selStart 1, selLength 0 and template
// "\sqrt{@}", the result is "a\sqrt{}b" with the caret at 7, between the braces. selStart is not
// checked against the text's length.
TInsertion insertTemplate(
    const QString &text, int selStart, int selLength, const QString &templateText)
{
    QString inserted = templateText;
    const int at = int(inserted.indexOf(QLatin1Char('@')));
    if (at >= 0)
        inserted.remove(at, 1);
    TInsertion result;
    result.text = text.left(selStart) + inserted + text.mid(selStart + selLength);
    result.caret = selStart + (at >= 0 ? at : int(inserted.size()));
    return result;
}

} // namespace zarno
