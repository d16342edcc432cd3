/*
 * Builds token argument lists, checks reads of a string token's raw arguments, maps bracket texts
 * to token kinds through one static table, and writes a token list and all its nested lists as
 * text, walking them with one explicit stack.
 */
#include "typeset/textoken.h"

#include "core/exceptions.h"

namespace zarno {

// Each list sits on the heap behind a unique_ptr, so the returned reference stays valid when later
// calls grow fArguments.
TTokenList &TTeXToken::newArgumentList()
{
    fArguments.push_back(std::make_unique<TTokenList>());
    return *fArguments.back();
}

const QString &TTeXTokenString::out(int i, const char *method) const
{
    // An index past the end throws ESouteigai naming the method and the one-based position i + 1,
    // so asking index 2 of two arguments reports element 3.
    if (i >= fArguments.size())
        throw ESouteigai(QStringLiteral("TTeXTokenString"), { fmtArg("arguments"), fmtArg(i + 1) },
            QStringLiteral("リスト(%s)は%d番目の要素をもっていません。"),
            QString::fromLatin1(method));
    return fArguments[i];
}

TParenOrGroupingInfoList::TParenOrGroupingInfoList()
{
    using K = TMyTokentype;
    // Only the bare braces are grouping; \{ and \} are drawn brackets and count as parentheses, as
    // do (, [, \leftabs and \leftnull.
    fInfos = {
        { QStringLiteral("{"), K::mt_t_leftGrouping },
        { QStringLiteral("}"), K::mt_t_rightGrouping },
        { QStringLiteral("("), K::mt_t_leftParen },
        { QStringLiteral(")"), K::mt_t_rightParen },
        { QStringLiteral("\\{"), K::mt_t_leftParen },
        { QStringLiteral("\\}"), K::mt_t_rightParen },
        { QStringLiteral("["), K::mt_t_leftParen },
        { QStringLiteral("]"), K::mt_t_rightParen },
        { QStringLiteral("\\leftabs"), K::mt_t_leftParen },
        { QStringLiteral("\\rightabs"), K::mt_t_rightParen },
        { QStringLiteral("\\leftnull"), K::mt_t_leftParen },
        { QStringLiteral("\\rightnull"), K::mt_t_rightParen },
    };
    // fIndex maps each text to its position in fInfos; the twelve texts are distinct, so no entry
    // hides another.
    for (int i = 0; i < int(fInfos.size()); ++i)
        fIndex.insert(fInfos[std::size_t(i)].text, i);
}

const TParenOrGroupingInfoList &TParenOrGroupingInfoList::instance()
{
    // Built once on first use and kept for the program's run, so the pointers find returns stay
    // valid.
    static const TParenOrGroupingInfoList list;
    return list;
}

QStringList TParenOrGroupingInfoList::texts() const
{
    QStringList out;
    for (const TParenOrGroupingInfo &info : fInfos)
        out << info.text;
    return out;
}

const TParenOrGroupingInfo *TParenOrGroupingInfoList::find(const QString &text) const
{
    const auto it = fIndex.constFind(text);
    // Null for any text not in the table, otherwise a pointer into fInfos.
    return it == fIndex.constEnd() ? nullptr : &fInfos[std::size_t(*it)];
}

TMyTokentype TParenOrGroupingInfoList::matchingKind(TMyTokentype kind)
{
    // Left and right grouping map to each other and left paren to right paren; every other kind, a
    // right paren included, falls to the default and gives mt_t_leftParen.
    switch (kind) {
    case TMyTokentype::mt_t_leftGrouping: return TMyTokentype::mt_t_rightGrouping;
    case TMyTokentype::mt_t_leftParen: return TMyTokentype::mt_t_rightParen;
    case TMyTokentype::mt_t_rightGrouping: return TMyTokentype::mt_t_leftGrouping;
    default: return TMyTokentype::mt_t_leftParen;
    }
}

namespace {

// A kind not listed is written as ?.
const char *kindTag(TMyTokentype kind)
{
    switch (kind) {
    case TMyTokentype::mt_t_number: return "num";
    case TMyTokentype::mt_t_leftGrouping: return "lg";
    case TMyTokentype::mt_t_rightGrouping: return "rg";
    case TMyTokentype::mt_t_leftParen: return "lp";
    case TMyTokentype::mt_t_rightParen: return "rp";
    case TMyTokentype::mt_t_command: return "cmd";
    case TMyTokentype::mt_t_combiBinaryOperator: return "combi";
    case TMyTokentype::mt_t_function: return "fn";
    case TMyTokentype::mt_t_binaryOperator: return "bin";
    case TMyTokentype::mt_t_monoMinus: return "neg";
    case TMyTokentype::mt_t_other: return "oth";
    case TMyTokentype::mt_t_alphabet: return "abc";
    case TMyTokentype::mt_t_space: return "sp";
    case TMyTokentype::mt_v_paren: return "grp";
    case TMyTokentype::mt_invalid: return "inv";
    default: return "?";
    }
}

// Iterative, like the layout: a list is written as its tokens; each token
// pushes its own parts as pending pieces (its head, braces and lists), last
// first, straight onto the one stack, and every piece is appended to the
// one string: no text of its own for each token.
void dumpInto(QString &out, const TTokenList &root)
{
    // Each piece holds one thing to write, checked in this order: a brace text, a token head, else
    // a list to expand.
    struct Piece
    {
        const TTokenList *list = nullptr;
        const TTeXToken *head = nullptr;
        bool spaced = false;
        const char *brace = nullptr;
    };
    std::vector<Piece> pending { { &root } };
    // Pushed close first so they pop as open brace, list, close brace.
    const auto pushList = [&pending](const char *open, const TTokenList &list) {
        pending.push_back({ nullptr, nullptr, false, "}" });
        pending.push_back({ &list });
        pending.push_back({ nullptr, nullptr, false, open });
    };
    while (!pending.empty()) {
        const Piece piece = pending.back();
        pending.pop_back();
        if (piece.brace) {
            out += QLatin1String(piece.brace);
        } else if (piece.head) {
            const TTeXToken *t = piece.head;
            if (piece.spaced)
                out += QLatin1Char(' ');
            out += t->text();
            out += QLatin1Char(':');
            out += QLatin1String(kindTag(t->kind()));
            // String tokens also show their raw arguments in brackets, joined by |, and a trailing
            // ! when marked invalid.
            if (const auto *s = dynamic_cast<const TTeXTokenString *>(t)) {
                out += QLatin1Char('[');
                for (qsizetype i = 0; i < s->arguments().size(); ++i) {
                    if (i > 0)
                        out += QLatin1Char('|');
                    out += s->arguments().at(i);
                }
                out += QLatin1Char(']');
                if (s->isInvalid())
                    out += QLatin1Char('!');
            }
        } else {
            // Tokens are pushed last to first so the first pops first, and only tokens after the
            // first get a leading space; per token the pops give its head, its arguments in order,
            // then ^{...}, then _{...}, so a token x with argument y and subscript 1, of kinds
            // alphabet, alphabet and number, is written x:abc{y:abc}_{1:num}.
            for (int k = piece.list->count() - 1; k >= 0; --k) {
                const TTeXToken *t = piece.list->at(k);
                if (!t->subscripts().isEmpty())
                    pushList("_{", t->subscripts());
                if (!t->superscripts().isEmpty())
                    pushList("^{", t->superscripts());
                for (int i = t->argumentCount() - 1; i >= 0; --i)
                    pushList("{", t->argument(i));
                pending.push_back({ nullptr, t, k > 0, nullptr });
            }
        }
    }
}

} // namespace

// An empty list gives an empty string.
QString dumpTokenList(const TTokenList &list)
{
    QString out;
    dumpInto(out, list);
    return out;
}

} // namespace zarno
