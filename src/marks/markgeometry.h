#pragma once

#include "core/valuetypes.h"

#include <QList>
#include <optional>

namespace zarno {

// What a mark draws, in millimetres on the paper (x to the right, y up):
// open polylines stroked with the pen and closed polygons filled with the
// brush. Marks are worked out in millimetres so that they keep their size
// and shape on the screen and in every export, whatever the axes' scales.
struct TMarkDrawing
{
    QList<QList<TModelPoint>> strokes;
    QList<QList<TModelPoint>> fills;
};

// The geometry of the worksheet marks. Every length is in millimetres and
// every point in millimetres on the paper.
namespace TMarkGeometry {

constexpr int kMaxCount = 3;
// Between neighbouring arcs, ticks and chevrons.
constexpr double kArcGapMm = 0.6;
constexpr double kTickGapMm = 0.6;
constexpr double kChevronGapMm = 0.8;
// The lengths a new mark starts with.
constexpr double kAngleRadiusMm = 3;
constexpr double kRightAngleSideMm = 2.5;
constexpr double kTickLengthMm = 2;
constexpr double kChevronSizeMm = 1.6;
// The lengths a mark may have.
constexpr double kMinSizeMm = 0.5;
constexpr double kMaxSizeMm = 50;

// The signed sweep in radians from ray vertex→p1 to ray vertex→p3: the
// angle under 180° (counter-clockwise positive, a straight angle counts as
// counter-clockwise), or the rest of the full turn for the other side.
double angleSweep(
    const TModelPoint &p1, const TModelPoint &vertex, const TModelPoint &p3, bool otherSide);

// count concentric arcs from radius radiusMm outwards; the fill is the
// sector of the innermost arc. Nothing while p1 or p3 is at the vertex.
std::optional<TMarkDrawing> angle(const TModelPoint &p1, const TModelPoint &vertex,
    const TModelPoint &p3, int count, double radiusMm, bool otherSide);

// The two far sides of the parallelogram with sides sideMm along the rays
// (a square when the angle is right); the fill is the whole parallelogram.
std::optional<TMarkDrawing> rightAngle(
    const TModelPoint &p1, const TModelPoint &vertex, const TModelPoint &p3, double sideMm);

// count strokes lengthMm long across the segment a–b at its midpoint.
std::optional<TMarkDrawing> equalLength(
    const TModelPoint &a, const TModelPoint &b, int count, double lengthMm);

// count chevrons ">" at the point, pointing along the direction; each is
// sizeMm across.
std::optional<TMarkDrawing> parallel(
    const TModelPoint &at, const TModelPoint &direction, int count, double sizeMm);

// The distance from p to the nearest stroke or into the nearest fill (0
// inside); a large number for an empty drawing.
double distance(const TMarkDrawing &drawing, const TModelPoint &p);

} // namespace TMarkGeometry

} // namespace zarno
