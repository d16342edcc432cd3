#pragma once

#include "core/enums.h"

#include <QString>
#include <QStringList>

namespace zarno {

ZARNO_ENUM(TFiguretype, FIG_null, FIG_genten, FIG_zahyoujiku, FIG_printArea, FIG_printAreaDot,
    FIG_printAreaSenbun, FIG_dotOnField, FIG_dotOnLine, FIG_dotOnCircle, FIG_dotOnEllipse,
    FIG_dotOnFunction, FIG_dotOnFunctionY, FIG_shapeVariable2dot, FIG_line, FIG_senbun,
    FIG_hanCyokusen, FIG_arrow, FIG_arrowLine, FIG_arrowHanCyokusen, FIG_line_1tenHeikou,
    FIG_line_1tenSuicyoku, FIG_sessenOnCircle, FIG_sessenOnEllipse, FIG_circle, FIG_gaisetsuen,
    FIG_arc, FIG_ellipse, FIG_paint, FIG_triangle, FIG_writing, FIG_arrow2writing, FIG_function,
    FIG_functionY, FIG_seishiki, FIG_tracer, FIG_setten, FIG_dot2zahyou, FIG_shapeVariable2value,
    FIG_shapeVariable2function, FIG_seishiki2kyokuchiDots, FIG_dot2zahyouGroup, FIG_square,
    FIG_polygon, FIG_koutenLineLine, FIG_koutenLineCircle, FIG_koutenCircleCircle, FIG_angleMark,
    FIG_rightAngleMark, FIG_equalLengthMark, FIG_parallelMark, FIG_angleMark2measure,
    FIG_koutenLineEllipse, FIG_midpoint, FIG_reflectionDot, FIG_rotationDot,
    FIG_perpendicularBisector, FIG_angleBisector, FIG_dotOnPolygon)

// The intersection points (kouten) came after the first release's figure
// types, and the marks (angle, right angle, equal length, parallel) after
// them, and the classic constructions (midpoint, bisectors, reflection,
// rotation, the points on a polygon) after the marks; each follows the older
// ones, so every older ordinal stays as it was.

// Sets of figure types are indexed by ordinal and hold 64 bits.
using TFiguretypeSet = EnumSet<TFiguretype, 64>;
static_assert(EnumTraits<TFiguretype>::count <= 64);

// One row of the figure catalog.
struct TFigureActionInfo
{
    TFiguretype figureType = TFiguretype::FIG_null;
    QString id;
    QString guidance;
    bool hasTool = false;
    bool visibleByDefault = false;
    QString menuLetter;
    QString menuDigit;
    QString groupName;
};

// The read-only catalog of constructions, walked in table order.
class TFigureInfo
{
public:
    static constexpr int kRowCount = 56;
    // The rows of the first release; the intersection points, the marks and
    // the classic constructions follow them.
    static constexpr int kFirstReleaseRowCount = 41;

    class Iterator
    {
    public:
        bool hasNext() const { return fReturned < kRowCount; }
        TFigureActionInfo next();

    private:
        int fReturned = 0;
    };

    static Iterator iterator() { return Iterator(); }
    static const TFigureActionInfo &row(int index);
    // The row of a figure type, or nullptr for FIG_printAreaDot and FIG_printAreaSenbun.
    static const TFigureActionInfo *find(TFiguretype type);
    // The guidance template of a figure type; empty where the catalog has no row.
    static QString guidanceTemplate(TFiguretype type);
    // The caption of a tool's button in the toolbar customisation and its hint.
    static QString toolbarText(const QString &guidanceTemplate);
    // The figure-menu groups in menu order.
    static const QStringList &menuGroups();
};

} // namespace zarno
