/*
 * Pins down the figure catalog served by TFigureInfo: how many rows it has and in what order,
 * which rows carry a tool, each tool's menu group, letter and digit, and the toolbar text that
 * toolbarText derives from a guidance template. Rows are reached either by walking
 * TFigureInfo::iterator() or by looking up one figure type with find, which returns null for a
 * type without a row. Each later group of figure types is checked to take ordinals above the
 * groups before it, with FIG_polygon the one type that keeps an earlier ordinal.
 */
#include "core/figurecatalog.h"

#include <gtest/gtest.h>

using namespace zarno;

TEST(FigureCatalog, IteratorWalksAllRowsInOrder)
{
    auto it = TFigureInfo::iterator();
    int rows = 0, tools = 0, visibleTools = 0;
    QList<TFiguretype> order;
    // hasNext and next walk the rows in catalog order, FIG_null first.
    while (it.hasNext()) {
        const TFigureActionInfo info = it.next();
        ++rows;
        order.append(info.figureType);
        if (info.hasTool) {
            // Counted over the rows of the first release, whose polygon row
            // gained its tool later; the rest are checked below.
            if (rows <= TFigureInfo::kFirstReleaseRowCount
                && info.figureType != TFiguretype::FIG_polygon) {
                ++tools;
                if (info.visibleByDefault)
                    ++visibleTools;
            }
            // Every row with a tool, old or new, needs a menu letter and a group that menuGroups
            // lists.
            EXPECT_FALSE(info.menuLetter.isEmpty());
            EXPECT_TRUE(TFigureInfo::menuGroups().contains(info.groupName))
                << info.id.toStdString();
        }
    }
    // Forty-one first-release rows plus three intersection, five mark and seven construction rows
    // make 56.
    EXPECT_EQ(rows, TFigureInfo::kFirstReleaseRowCount + 3 + 5 + 7);
    EXPECT_EQ(TFigureInfo::kFirstReleaseRowCount, 41);
    EXPECT_EQ(tools, 28);
    EXPECT_EQ(visibleTools, 25);
    EXPECT_EQ(order.first(), TFiguretype::FIG_null);
    EXPECT_EQ(order[10], TFiguretype::FIG_shapeVariable2dot);
    // The polygon is row 40, the last first-release row, while its enum ordinal is 42, so row
    // position and ordinal differ.
    EXPECT_EQ(order[40], TFiguretype::FIG_polygon);
    // The enum has 58 members, two more than rows; FIG_printAreaDot is one type for which find
    // returns null.
    EXPECT_EQ(enumCount<TFiguretype>(), 43u + 3u + 5u + 7u);
}

// The intersection points came later: new figure types after every older
// one (files name figure types, toolbars sort by them), each a visible tool
// in the points group after the first release's point tools.
TEST(FigureCatalog, IntersectionToolsFollowTheFirstReleasePointTools)
{
    struct Case
    {
        TFiguretype type;
        const char *id;
        const char *toolbarText;
        const char *digit;
    } cases[] = {
        { TFiguretype::FIG_koutenLineLine, "koutenLineLine", "線1,線2の交点", "4" },
        { TFiguretype::FIG_koutenLineCircle, "koutenLineCircle", "線1,円1の交点", "5" },
        { TFiguretype::FIG_koutenCircleCircle, "koutenCircleCircle", "円1,円2の交点", "6" },
    };
    for (const Case &c : cases) {
        // find returns null when the type has no row, hence the ASSERT before the row is
        // dereferenced.
        const TFigureActionInfo *row = TFigureInfo::find(c.type);
        ASSERT_NE(row, nullptr) << c.id;
        // Each new type must take an ordinal above FIG_polygon's 42.
        EXPECT_GT(int(c.type), int(TFiguretype::FIG_polygon));
        EXPECT_EQ(row->id, QString::fromUtf8(c.id));
        EXPECT_TRUE(row->hasTool && row->visibleByDefault);
        EXPECT_EQ(row->groupName, QStringLiteral("点"));
        EXPECT_EQ(row->menuLetter, QStringLiteral("D"));
        EXPECT_EQ(row->menuDigit, QString::fromUtf8(c.digit));
        // The text is derived from the row's own guidance field, not from a separate lookup by
        // type.
        EXPECT_EQ(TFigureInfo::toolbarText(row->guidance), QString::fromUtf8(c.toolbarText));
    }
}

// The marks came after the intersection points, each a visible tool of
// their own group 記号 (K) before the compound figures.
TEST(FigureCatalog, MarksFollowTheIntersectionPointsInTheirOwnGroup)
{
    struct Case
    {
        TFiguretype type;
        const char *id;
        const char *toolbarText;
        const char *digit;
    } cases[] = {
        { TFiguretype::FIG_angleMark, "angleMark", "点1,点2,点3の点2における角の印", "1" },
        { TFiguretype::FIG_rightAngleMark, "rightAngleMark", "点1,点2,点3の点2における直角の印",
            "2" },
        { TFiguretype::FIG_equalLengthMark, "equalLengthMark", "線1の等長の印", "3" },
        { TFiguretype::FIG_parallelMark, "parallelMark", "線1の平行の印", "4" },
        { TFiguretype::FIG_angleMark2measure, "angleMark2measure", "記号1の角の大きさ", "5" },
    };
    for (const Case &c : cases) {
        const TFigureActionInfo *row = TFigureInfo::find(c.type);
        ASSERT_NE(row, nullptr) << c.id;
        // Marks follow the intersection points, so their ordinals lie above
        // FIG_koutenCircleCircle.
        EXPECT_GT(int(c.type), int(TFiguretype::FIG_koutenCircleCircle));
        EXPECT_EQ(row->id, QString::fromUtf8(c.id));
        EXPECT_TRUE(row->hasTool && row->visibleByDefault);
        EXPECT_EQ(row->groupName, QStringLiteral("記号"));
        EXPECT_EQ(row->menuLetter, QStringLiteral("K"));
        EXPECT_EQ(row->menuDigit, QString::fromUtf8(c.digit));
        EXPECT_EQ(TFigureInfo::toolbarText(row->guidance), QString::fromUtf8(c.toolbarText));
    }
    // The marks' group must stand directly before 複合図形 in the menu.
    const QStringList &groups = TFigureInfo::menuGroups();
    EXPECT_EQ(
        groups.indexOf(QStringLiteral("記号")) + 1, groups.indexOf(QStringLiteral("複合図形")));
    // Sets of figure types hold every one of them.
    TFiguretypeSet all;
    // Inserting every ordinal and getting the full count back shows the set keeps all 58 types,
    // none dropped or merged.
    for (std::size_t t = 0; t < enumCount<TFiguretype>(); ++t)
        all.insert(TFiguretype(t));
    EXPECT_TRUE(all.contains(TFiguretype::FIG_parallelMark));
    EXPECT_EQ(all.size(), enumCount<TFiguretype>());
}

// The classic constructions came after the marks, each in the group of what
// it makes; the polygon takes the first release's row that had no tool, so
// its ordinal and name stay what they were.
TEST(FigureCatalog, ClassicConstructionsJoinTheGroupsOfWhatTheyMake)
{
    // Letter and digit both vary here because these rows join different existing groups.
    struct Case
    {
        TFiguretype type;
        const char *id;
        const char *toolbarText;
        const char *letter;
        const char *digit;
    } cases[] = {
        { TFiguretype::FIG_koutenLineEllipse, "koutenLineEllipse", "線1,楕円1の交点", "D", "7" },
        { TFiguretype::FIG_midpoint, "midpoint", "点1,点2の中点", "D", "8" },
        { TFiguretype::FIG_reflectionDot, "reflectionDot", "線1に関して点1と対称な点", "D", "9" },
        { TFiguretype::FIG_rotationDot, "rotationDot", "点2を中心に点1を回転した点", "D", "0" },
        { TFiguretype::FIG_perpendicularBisector, "perpendicularBisector", "点1,点2の垂直二等分線",
            "L", "6" },
        { TFiguretype::FIG_angleBisector, "angleBisector", "点1,点2,点3の点2における角の二等分線",
            "L", "7" },
        { TFiguretype::FIG_polygon, "polygon", "点1,点2,点3,…を頂点とする多角形", "S", "3" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const TFigureActionInfo *row = TFigureInfo::find(c.type);
        ASSERT_NE(row, nullptr);
        // FIG_polygon keeps ordinal 42, below the marks, so only the other rows must follow
        // FIG_angleMark2measure.
        if (c.type != TFiguretype::FIG_polygon) {
            EXPECT_GT(int(c.type), int(TFiguretype::FIG_angleMark2measure));
        }
        EXPECT_EQ(row->id, QString::fromUtf8(c.id));
        EXPECT_TRUE(row->hasTool && row->visibleByDefault);
        EXPECT_EQ(row->menuLetter, QString::fromUtf8(c.letter));
        EXPECT_EQ(row->menuDigit, QString::fromUtf8(c.digit));
        EXPECT_EQ(TFigureInfo::toolbarText(row->guidance), QString::fromUtf8(c.toolbarText));
    }
    EXPECT_EQ(int(TFiguretype::FIG_polygon), 42);
    // The polygon gained a tool, but the point on a polygon still has none.
    EXPECT_FALSE(TFigureInfo::find(TFiguretype::FIG_dotOnPolygon)->hasTool);
}

TEST(FigureCatalog, RowsThatAreEasyToGetWrong)
{
    // The id of FIG_dotOnLine is dotOnSen, not a name built from the enumerator.
    EXPECT_EQ(TFigureInfo::find(TFiguretype::FIG_dotOnLine)->id, QStringLiteral("dotOnSen"));
    // Both function-point types share one guidance template.
    EXPECT_EQ(TFigureInfo::guidanceTemplate(TFiguretype::FIG_dotOnFunction),
        TFigureInfo::guidanceTemplate(TFiguretype::FIG_dotOnFunctionY));
    // FIG_printAreaDot has no row at all, while FIG_printAreaSenbun has a row with an empty
    // template.
    EXPECT_EQ(TFigureInfo::find(TFiguretype::FIG_printAreaDot), nullptr);
    EXPECT_TRUE(TFigureInfo::guidanceTemplate(TFiguretype::FIG_printAreaSenbun).isEmpty());
    for (auto hidden : { TFiguretype::FIG_sessenOnCircle, TFiguretype::FIG_sessenOnEllipse,
             TFiguretype::FIG_arrow2writing }) {
        // These three have tools that are not visible by default.
        EXPECT_TRUE(TFigureInfo::find(hidden)->hasTool);
        EXPECT_FALSE(TFigureInfo::find(hidden)->visibleByDefault);
    }
    // Thirteen menu groups, with 双曲線 at index 5.
    EXPECT_EQ(TFigureInfo::menuGroups().size(), 13);
    EXPECT_EQ(TFigureInfo::menuGroups()[5], QStringLiteral("双曲線"));
}

TEST(FigureCatalog, ToolbarTexts)
{
    struct Case
    {
        TFiguretype type;
        const char *expected;
    } cases[] = {
        { TFiguretype::FIG_line, "点1,点2を通る直線" },
        { TFiguretype::FIG_line_1tenHeikou, "点1を通り, 線1に平行な直線" },
        { TFiguretype::FIG_tracer, "形の軌跡マーク" },
        { TFiguretype::FIG_sessenOnEllipse, "楕円1上の点1における接線" },
        { TFiguretype::FIG_arrow2writing, "矢印1に関連した文字列" },
    };
    // Each type's guidance template, turned into toolbar text, must read exactly as given.
    for (const Case &c : cases)
        EXPECT_EQ(TFigureInfo::toolbarText(TFigureInfo::guidanceTemplate(c.type)),
            QString::fromUtf8(c.expected));
}
