/*
 * Builds the shapes of worksheet marks in millimetres and measures how near a point lies to one.
 * The marks are angle arcs, right-angle boxes, equal-length ticks and parallel chevrons. Each
 * builder returns nullopt on non-finite input or on a ray or direction shorter than kSamePlaceMm.
 * Otherwise it clamps the count to [1, kMaxCount] and sizes to [kMinSizeMm, kMaxSizeMm], then
 * emits open strokes and closed fills. distance reads those same strokes and fills for hit
 * testing.
 */
#include "marks/markgeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace zarno::TMarkGeometry {

namespace {

// Closer than this, two points on the paper are one: the ray between them
// has no direction.
constexpr double kSamePlaceMm = 1e-6;
// An arc is drawn as chords of at most this angle (3°): at a radius of
// 50 mm the chord stays within 0.02 mm of the arc.
constexpr double kArcStep = std::numbers::pi / 60;

TModelPoint operator+(const TModelPoint &p, const TModelPoint &q)
{
    return { p.x + q.x, p.y + q.y };
}

TModelPoint operator-(const TModelPoint &p, const TModelPoint &q)
{
    return { p.x - q.x, p.y - q.y };
}

TModelPoint operator*(double k, const TModelPoint &p)
{
    return { k * p.x, k * p.y };
}

double length(const TModelPoint &v)
{
    return std::hypot(v.x, v.y);
}

// The negated comparison also rejects NaN. (3,4) has length 5 and gives (0.6,0.8).
std::optional<TModelPoint> unit(const TModelPoint &v)
{
    const double n = length(v);
    if (!(n >= kSamePlaceMm) || !std::isfinite(n))
        return std::nullopt;
    return TModelPoint { v.x / n, v.y / n };
}

// The normal to the left of a unit direction.
TModelPoint left(const TModelPoint &d)
{
    return { -d.y, d.x };
}

bool finite(const TModelPoint &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

int clampedCount(int count)
{
    return std::clamp(count, 1, kMaxCount);
}

// A non-finite size falls back to the smallest size. A size of 80 becomes 50.
double clampedSize(double mm)
{
    return std::isfinite(mm) ? std::clamp(mm, kMinSizeMm, kMaxSizeMm) : kMinSizeMm;
}

// At least two chords are used even for a tiny or zero sweep. A sweep of 1 rad needs ceil(19.1) =
// 20 steps, which gives 21 points, both ends included. A negative sweep runs clockwise.
QList<TModelPoint> arc(const TModelPoint &centre, double radius, double from, double sweep)
{
    const int steps = std::max(2, int(std::ceil(std::abs(sweep) / kArcStep)));
    QList<TModelPoint> points;
    points.reserve(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        const double a = from + sweep * i / steps;
        points.append({ centre.x + radius * std::cos(a), centre.y + radius * std::sin(a) });
    }
    return points;
}

// The projection parameter t is clamped to [0,1], so beyond either end the distance is measured to
// that end. A zero-length segment gives t = 0, which is the distance to a.
double segmentDistance(const TModelPoint &p, const TModelPoint &a, const TModelPoint &b)
{
    const TModelPoint ab = b - a;
    const double l2 = ab.x * ab.x + ab.y * ab.y;
    double t = l2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return length(p - (a + t * ab));
}

// Even-odd ray casting counts the edges crossed by a horizontal ray running right from p. The
// half-open test on y skips horizontal edges, so the division never has b.y equal to a.y.
bool inside(const QList<TModelPoint> &polygon, const TModelPoint &p)
{
    bool in = false;
    for (qsizetype i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const TModelPoint &a = polygon[i];
        const TModelPoint &b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

} // namespace

// Example: p1 at 0 rad and p3 at 3π/2 differ by 3π/2, which remainder maps to −π/2, a clockwise
// quarter turn. With otherSide it becomes 3π/2.
double angleSweep(
    const TModelPoint &p1, const TModelPoint &vertex, const TModelPoint &p3, bool otherSide)
{
    const double a1 = std::atan2(p1.y - vertex.y, p1.x - vertex.x);
    const double a3 = std::atan2(p3.y - vertex.y, p3.x - vertex.x);
    double sweep = std::remainder(a3 - a1, 2 * std::numbers::pi);
    // remainder gives [−π, π]: a straight angle is taken counter-clockwise.
    if (sweep <= -std::numbers::pi)
        sweep += 2 * std::numbers::pi;
    if (otherSide)
        sweep += sweep > 0 ? -2 * std::numbers::pi : 2 * std::numbers::pi;
    return sweep;
}

// The first arc has radius r and each further one sits kArcGapMm farther out. Count 2 with radius
// 3 gives arcs at 3 and 3.6. The vertex is put in front of the innermost arc's points to close the
// sector.
std::optional<TMarkDrawing> angle(const TModelPoint &p1, const TModelPoint &vertex,
    const TModelPoint &p3, int count, double radiusMm, bool otherSide)
{
    if (!finite(p1) || !finite(vertex) || !finite(p3) || !unit(p1 - vertex) || !unit(p3 - vertex))
        return std::nullopt;
    const double from = std::atan2(p1.y - vertex.y, p1.x - vertex.x);
    const double sweep = angleSweep(p1, vertex, p3, otherSide);
    const double r = clampedSize(radiusMm);
    TMarkDrawing d;
    for (int i = 0; i < clampedCount(count); ++i)
        d.strokes.append(arc(vertex, r + i * kArcGapMm, from, sweep));
    QList<TModelPoint> sector = d.strokes.first();
    sector.prepend(vertex);
    d.fills.append(sector);
    return d;
}

// a and c lie s along each ray, and b = a + s·u3 is the fourth corner. The stroke a→b→c leaves out
// the two sides that lie on the rays.
std::optional<TMarkDrawing> rightAngle(
    const TModelPoint &p1, const TModelPoint &vertex, const TModelPoint &p3, double sideMm)
{
    if (!finite(p1) || !finite(vertex) || !finite(p3))
        return std::nullopt;
    const auto u1 = unit(p1 - vertex);
    const auto u3 = unit(p3 - vertex);
    if (!u1 || !u3)
        return std::nullopt;
    const double s = clampedSize(sideMm);
    const TModelPoint a = vertex + s * *u1;
    const TModelPoint c = vertex + s * *u3;
    const TModelPoint b = a + s * *u3;
    TMarkDrawing d;
    d.strokes.append({ a, b, c });
    d.fills.append({ vertex, a, b, c });
    return d;
}

std::optional<TMarkDrawing> equalLength(
    const TModelPoint &a, const TModelPoint &b, int count, double lengthMm)
{
    if (!finite(a) || !finite(b))
        return std::nullopt;
    const auto dir = unit(b - a);
    if (!dir)
        return std::nullopt;
    const TModelPoint mid = 0.5 * (a + b);
    const TModelPoint half = (clampedSize(lengthMm) / 2) * left(*dir);
    const int n = clampedCount(count);
    TMarkDrawing d;
    for (int i = 0; i < n; ++i) {
        const TModelPoint at = mid + ((i - (n - 1) / 2.0) * kTickGapMm) * *dir;
        d.strokes.append({ at - half, at + half });
    }
    return d;
}

// With w = 1.6 and n = 1, the tip sits 0.4 ahead of at and the arm ends sit 0.4 behind it, because
// back is w/2 = 0.8. Each chevron therefore spans its slot evenly.
std::optional<TMarkDrawing> parallel(
    const TModelPoint &at, const TModelPoint &direction, int count, double sizeMm)
{
    if (!finite(at) || !finite(direction))
        return std::nullopt;
    const auto dir = unit(direction);
    if (!dir)
        return std::nullopt;
    // Arms at 45° to the line: as deep along it as half the width across.
    const double w = clampedSize(sizeMm);
    const TModelPoint across = (w / 2) * left(*dir);
    const TModelPoint back = (w / 2) * *dir;
    const int n = clampedCount(count);
    TMarkDrawing d;
    for (int i = 0; i < n; ++i) {
        // The chevrons as a whole are centred on the point.
        const TModelPoint tip = at + ((i - (n - 1) / 2.0) * kChevronGapMm + w / 4) * *dir;
        d.strokes.append({ tip - back + across, tip, tip - back - across });
    }
    return d;
}

// A fill with at least three points that holds p ends the search at 0. Otherwise the result is the
// least distance to any stroke segment, and a one-point stroke adds nothing.
double distance(const TMarkDrawing &drawing, const TModelPoint &p)
{
    double best = std::numeric_limits<double>::max();
    for (const QList<TModelPoint> &fill : drawing.fills)
        if (fill.size() >= 3 && inside(fill, p))
            return 0;
    for (const QList<TModelPoint> &stroke : drawing.strokes)
        for (qsizetype i = 1; i < stroke.size(); ++i)
            best = std::min(best, segmentDistance(p, stroke[i - 1], stroke[i]));
    return best;
}

} // namespace zarno::TMarkGeometry
