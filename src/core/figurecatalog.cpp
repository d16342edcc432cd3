/*
 * Keeps the catalogue of figure types as one constant table of UTF-8 literals, converted once into
 * TFigureActionInfo rows. The rows can be reached by row index, by figure type or through an
 * iterator, and the row index is the position in the table. Each row gives a figure's file
 * identifier, a guidance template that names its inputs with placeholders such as P1 or C1, two
 * flags and, for tool rows, a letter, a digit and a menu group. toolbarText turns a template into
 * readable text, and menuGroups lists the group names in menu order.
 */
#include "core/figurecatalog.h"

#include "core/commonprocs.h"
#include "core/exceptions.h"

#include <array>

namespace zarno {

namespace {

using F = TFiguretype;

// One catalogue entry as compile-time literals; the table holds exactly kRowCount of them, in the
// order that row() and the iterator use.
struct Row
{
    F type;
    // The name written to files, which need not match the enumerator: FIG_dotOnLine is stored as
    // dotOnSen.
    const char *id;
    // Placeholders such as P1, L1, C1 and SH1 stand for a figure's inputs, and toolbarText
    // rewrites them into words.
    const char *guidance;
    // In the table, every row with this flag false has an empty letter, digit and group, and every
    // row with it true has all three.
    bool tool;
    bool visible;
    // In the table, each letter-digit pair is used once, and each letter keeps to a single group.
    const char *letter;
    const char *digit;
    const char *group;
};

// clang-format off
constexpr std::array<Row, TFigureInfo::kRowCount> kRows = {{
    {F::FIG_null, "null", "(null)", false, false, "", "", ""},
    {F::FIG_printArea, "printArea", "画像ファイル出力領域", false, false, "", "", ""},
    {F::FIG_zahyoujiku, "zahyoujiku", "座標軸", false, false, "", "", ""},
    {F::FIG_genten, "genten", "原点", false, false, "", "", ""},
    {F::FIG_dotOnField, "dotOnField", "フィールド上の点", false, true, "", "", ""},
    {F::FIG_dotOnLine, "dotOnSen", "SR1上の点", false, false, "", "", ""},
    {F::FIG_dotOnCircle, "dotOnCircle", "C1上の点", false, false, "", "", ""},
    {F::FIG_dotOnEllipse, "dotOnEllipse", "E1上の点", false, false, "", "", ""},
    {F::FIG_dotOnFunction, "dotOnFunction", "F1上の点", false, false, "", "", ""},
    {F::FIG_dotOnFunctionY, "dotOnFunctionY", "F1上の点", false, false, "", "", ""},
    {F::FIG_shapeVariable2dot, "shapeVariable2dot", "SH1,SH2,…の属性を使った式を座標とする点", true, true, "D", "1", "点"},
    {F::FIG_setten, "setten", "P1からC1に引いた接線の接点", true, true, "D", "2", "点"},
    {F::FIG_seishiki2kyokuchiDots, "seishiki2kyokuchiDots", "4次以下の整式で微分が0になる点", true, true, "D", "3", "点"},
    {F::FIG_line, "line", "P1,P2を通る直線", true, true, "L", "1", "直線"},
    {F::FIG_line_1tenHeikou, "line_1tenHeikou", "P1を通り, L1に平行な直線", true, true, "L", "2", "直線"},
    {F::FIG_line_1tenSuicyoku, "line_1tenSuicyoku", "P1を通り, L1に垂直な直線", true, true, "L", "3", "直線"},
    {F::FIG_sessenOnCircle, "sessenOnCircle", "C1上のP1における接線", true, false, "L", "4", "直線"},
    {F::FIG_sessenOnEllipse, "sessenOnEllipse", "E1上のP1における接線", true, false, "L", "5", "直線"},
    {F::FIG_senbun, "senbun", "P1,P2を両端とする線分", true, true, "S", "1", "線分・半直線"},
    {F::FIG_hanCyokusen, "hanCyokusen", "P1を端点としP2を通る半直線", true, true, "S", "2", "線分・半直線"},
    {F::FIG_circle, "circle", "P1を中心とし, P2を通る円", true, true, "C", "1", "円"},
    {F::FIG_gaisetsuen, "gaisetsuen", "P1,P2,P3を通る円", true, true, "C", "2", "円"},
    {F::FIG_arc, "arc", "P1を中心, P2を始点とし, P1,P3を通る半直線を終点とする円弧", true, true, "C", "3", "円"},
    {F::FIG_ellipse, "ellipse", "P1を中心とし, P2,P3を通る楕円", true, true, "E", "1", "楕円"},
    {F::FIG_paint, "paint", "P1を含み, 曲線群を境界とする領域の塗潰し", true, true, "P", "1", "塗潰し"},
    {F::FIG_writing, "writing", "P1に関連した文字列", true, true, "W", "1", "文字列"},
    {F::FIG_arrow2writing, "arrow2writing", "A1に関連した文字列", true, false, "W", "2", "文字列"},
    {F::FIG_dot2zahyou, "dot2zahyou", "P1の座標 (x,y)タイプ", true, true, "W", "3", "文字列"},
    {F::FIG_shapeVariable2value, "shapeVariable2value", "SH1,SH2,…の属性を使った式の値", true, true, "W", "4", "文字列"},
    {F::FIG_function, "function", "P1を原点とするy=f(x)タイプの関数のグラフ", true, true, "F", "1", "関数のグラフ"},
    {F::FIG_functionY, "functionY", "P1を原点とするx=g(y)タイプの関数のグラフ", true, true, "F", "2", "関数のグラフ"},
    {F::FIG_seishiki, "seishiki", "P1,P2,P3,…を通る4次以下の整式のグラフ", true, true, "F", "3", "関数のグラフ"},
    {F::FIG_shapeVariable2function, "shapeVariable2function", "P1を原点とし, P1,SH1,SH2,…の属性をパラメータとするy=f(x)タイプの関数のグラフ", true, true, "F", "4", "関数のグラフ"},
    {F::FIG_arrow, "arrow", "P1を始点,P2を終点とする矢印（線分）", true, true, "A", "1", "矢印"},
    {F::FIG_arrowLine, "arrowLine", "P1からP2方向へ向かう矢印（直線）", true, true, "A", "2", "矢印"},
    {F::FIG_arrowHanCyokusen, "arrowHanCyokusen", "P1を始点,P2方向へ向かう矢印（半直線）", true, true, "A", "3", "矢印"},
    {F::FIG_tracer, "tracer", "SHの軌跡マーク", true, true, "T", "1", "軌跡マーク"},
    {F::FIG_dot2zahyouGroup, "dot2zahyouGroup", "P1の座標 軸上にかくタイプ", true, true, "M", "1", "複合図形"},
    {F::FIG_triangle, "triangle", "(三角形)", false, false, "", "", ""},
    {F::FIG_square, "square", "(四角形)", false, false, "", "", ""},
    {F::FIG_polygon, "polygon", "P1,P2,P3,…を頂点とする多角形", true, true, "S", "3", "線分・半直線"},
    {F::FIG_koutenLineLine, "koutenLineLine", "L1,L2の交点", true, true, "D", "4", "点"},
    {F::FIG_koutenLineCircle, "koutenLineCircle", "L1,C1の交点", true, true, "D", "5", "点"},
    {F::FIG_koutenCircleCircle, "koutenCircleCircle", "C1,C2の交点", true, true, "D", "6", "点"},
    {F::FIG_angleMark, "angleMark", "P1,P2,P3のP2における角の印", true, true, "K", "1", "記号"},
    {F::FIG_rightAngleMark, "rightAngleMark", "P1,P2,P3のP2における直角の印", true, true, "K", "2", "記号"},
    {F::FIG_equalLengthMark, "equalLengthMark", "L1の等長の印", true, true, "K", "3", "記号"},
    {F::FIG_parallelMark, "parallelMark", "L1の平行の印", true, true, "K", "4", "記号"},
    {F::FIG_angleMark2measure, "angleMark2measure", "K1の角の大きさ", true, true, "K", "5", "記号"},
    {F::FIG_koutenLineEllipse, "koutenLineEllipse", "L1,E1の交点", true, true, "D", "7", "点"},
    {F::FIG_midpoint, "midpoint", "P1,P2の中点", true, true, "D", "8", "点"},
    {F::FIG_reflectionDot, "reflectionDot", "L1に関してP1と対称な点", true, true, "D", "9", "点"},
    {F::FIG_rotationDot, "rotationDot", "P2を中心にP1を回転した点", true, true, "D", "0", "点"},
    {F::FIG_perpendicularBisector, "perpendicularBisector", "P1,P2の垂直二等分線", true, true, "L", "6", "直線"},
    {F::FIG_angleBisector, "angleBisector", "P1,P2,P3のP2における角の二等分線", true, true, "L", "7", "直線"},
    {F::FIG_dotOnPolygon, "dotOnPolygon", "G1上の点", false, false, "", "", ""},
}};
// clang-format on

const std::array<TFigureActionInfo, TFigureInfo::kRowCount> &rows()
{
    // Built on the first call and kept for the rest of the program; C++ runs this initialisation
    // only once even with concurrent callers, so references into the table stay valid.
    static const std::array<TFigureActionInfo, TFigureInfo::kRowCount> table = [] {
        std::array<TFigureActionInfo, TFigureInfo::kRowCount> t;
        for (std::size_t i = 0; i < kRows.size(); ++i) {
            const Row &r = kRows[i];
            // Each literal is decoded from UTF-8, because the table holds Japanese text.
            t[i] = TFigureActionInfo { r.type, QString::fromUtf8(r.id),
                QString::fromUtf8(r.guidance), r.tool, r.visible, QString::fromUtf8(r.letter),
                QString::fromUtf8(r.digit), QString::fromUtf8(r.group) };
        }
        return t;
    }();
    return table;
}

} // namespace

TFigureActionInfo TFigureInfo::Iterator::next()
{
    // fReturned counts the rows already handed out, so each row comes once, in table order, and a
    // call after the last one throws ESouteigai.
    if (fReturned >= kRowCount)
        throw ESouteigai(QStringLiteral("TFigureInfo"), QStringLiteral("次の行はありません。"),
            QStringLiteral("next"));
    // The row is returned as a copy.
    return rows()[std::size_t(fReturned++)];
}

const TFigureActionInfo &TFigureInfo::row(int index)
{
    // The index is a 0-based position in the table, not a figure-type value.
    if (index < 0 || index >= kRowCount)
        throw ESouteigai(QStringLiteral("TFigureInfo"), { fmtArg(index) },
            QStringLiteral("行番号(%d)が範囲外です。"), QStringLiteral("row"));
    return rows()[std::size_t(index)];
}

const TFigureActionInfo *TFigureInfo::find(TFiguretype type)
{
    // A linear scan that returns the first matching row, or nullptr when the type has no row; the
    // pointer refers into the static table.
    for (const TFigureActionInfo &r : rows())
        if (r.figureType == type)
            return &r;
    return nullptr;
}

QString TFigureInfo::guidanceTemplate(TFiguretype type)
{
    const TFigureActionInfo *r = find(type);
    // An unknown type gives an empty template, not an error.
    return r ? r->guidance : QString();
}

QString TFigureInfo::toolbarText(const QString &guidanceTemplate)
{
    // Order matters: CL is replaced before L and C, so "CL1" becomes 曲線1, whereas replacing C
    // first would give 円L1 and then 円線1. Only upper-case letters are touched, so "L1,C1の交点" gives
    // 線1,円1の交点, and a lower-case (x,y) in a template stays as it is.
    return TCommonProcs::replaceInOrder(guidanceTemplate,
        { { "P", "点" }, { "CL", "曲線" }, { "L", "線" }, { "C", "円" }, { "E", "楕円" },
            { "F", "関数" }, { "A", "矢印" }, { "SH", "形" }, { "K", "記号" } });
}

const QStringList &TFigureInfo::menuGroups()
{
    // The groups in menu order; every group that a table row names appears here under the same
    // string.
    static const QStringList groups = { QStringLiteral("点"), QStringLiteral("直線"),
        QStringLiteral("線分・半直線"), QStringLiteral("円"), QStringLiteral("楕円"),
        QStringLiteral("双曲線"), QStringLiteral("矢印"), QStringLiteral("文字列"),
        QStringLiteral("関数のグラフ"), QStringLiteral("塗潰し"), QStringLiteral("軌跡マーク"),
        QStringLiteral("記号"), QStringLiteral("複合図形") };
    return groups;
}

} // namespace zarno
