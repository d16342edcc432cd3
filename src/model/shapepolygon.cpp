/*
 * Geometry, drawing and relations of the closed polygon. TShapePolygon holds its vertex list and
 * finds the nearest outline point by trying every edge; hit-testing and points on the outline both
 * use that search. TParentDots2Polygon copies its parent dots' positions into the vertices at each
 * recalculation. TParentPolygon2Dot stores an edge index and a fraction. It recomputes its dot
 * from them with both held in range, and saves them as "edge" and "t".
 */
#include "model/shapepolygon.h"

#include "base/fileio.h"
#include "model/shapedot.h"
#include "model/shapestore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zarno {

namespace {

// Short names for the pen-brush states passed to setStates below.
constexpr auto S = TPenBrushState::pbSelect;
constexpr auto D = TPenBrushState::pbDisable;

// Where along a→b the foot of p lies, held to the segment.
double fractionOnSegment(const TModelPoint &p, const TModelPoint &a, const TModelPoint &b)
{
    // Projects p onto a→b. Example: with a=(0,0), b=(4,0) and p=(1,3), the result is 4/16=0.25.
    // With p=(6,1) it is 24/16=1.5, clamped to 1.
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    // A zero-length edge returns the start. Writing !(len2 > 0) also sends a NaN length there.
    if (!(len2 > 0))
        return 0;
    return std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / len2, 0.0, 1.0);
}

} // namespace

TShapePolygon::TShapePolygon()
    : TShape(TShapetype::SHAPE_polygon)
{
    // Seven states, all selectable except the sixth.
    penBrush().setStates({ S, S, S, S, S, D, S });
    penBrush().setBrushStyle(TBrushStyle::bsClear);
}

TModelPoint TShapePolygon::edgeStart(int i) const
{
    return fVertices[std::size_t(i)];
}

TModelPoint TShapePolygon::edgeEnd(int i) const
{
    // The modulo closes the outline: with four vertices, edge 3 ends at vertex 0. The edge count
    // equals the vertex count.
    return fVertices[std::size_t((i + 1) % edgeCount())];
}

TModelPoint TShapePolygon::pointAt(int edge, double t) const
{
    const TModelPoint a = edgeStart(edge), b = edgeEnd(edge);
    return { a.x + t * (b.x - a.x), a.y + t * (b.y - a.y) };
}

void TShapePolygon::nearest(const TModelPoint &p, int &edge, double &t) const
{
    // Starting at infinity lets the first edge always win once. The strict < keeps the earlier
    // edge on a tie.
    double best = std::numeric_limits<double>::infinity();
    edge = 0;
    t = 0;
    for (int i = 0; i < edgeCount(); ++i) {
        const double f = fractionOnSegment(p, edgeStart(i), edgeEnd(i));
        const TModelPoint q = pointAt(i, f);
        const double d = std::hypot(p.x - q.x, p.y - q.y);
        if (d < best) {
            best = d;
            edge = i;
            t = f;
        }
    }
}

double TShapePolygon::rawDistance(const TModelPoint &point, const TModelPoint &) const
{
    // With fewer than two vertices, or when the shape is not drawable, no edge is measured and the
    // constant 100 is returned.
    if (edgeCount() < 2 || !isDrawable())
        return 100;
    int edge = 0;
    double t = 0;
    nearest(point, edge, t);
    const TModelPoint q = pointAt(edge, t);
    return std::hypot(point.x - q.x, point.y - q.y);
}

void TShapePolygon::drawOutline(TAbstractImageAdapter &surface, TPenBrush &pb) const
{
    const int n = edgeCount();
    if (n < 2)
        return;
    // One extra slot repeats the first vertex at the end. Three vertices give v0,v1,v2,v0, so the
    // last edge is drawn too.
    std::vector<double> xs(static_cast<std::size_t>(n) + 1), ys(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        xs[std::size_t(i)] = fVertices[std::size_t(i % n)].x;
        ys[std::size_t(i)] = fVertices[std::size_t(i % n)].y;
    }
    surface.drawPolyline(pb, {}, n, xs.data(), ys.data());
}

void TShapePolygon::drawSelected(
    const TDrawStatus &status, TAbstractImageAdapter &surface, TPenBrush &pb)
{
    // The outline with the pen passed in goes underneath, then the normal fill and outline are
    // drawn over it.
    drawOutline(surface, pb);
    drawNormal(status, surface);
}

void TShapePolygon::drawNormal(const TDrawStatus &, TAbstractImageAdapter &surface)
{
    const int n = edgeCount();
    if (n < 2)
        return;
    std::vector<double> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        xs[std::size_t(i)] = fVertices[std::size_t(i)].x;
        ys[std::size_t(i)] = fVertices[std::size_t(i)].y;
    }
    surface.drawPolygon(penBrush(), {}, n - 1, xs.data(), ys.data());
}

void TShapePolygon::drawBoundaryLine(TAbstractImageAdapter &surface, TPenBrush &pb)
{
    drawOutline(surface, pb);
}

// ------------------------------------------------------------------ relation

bool TParentDots2Polygon::calcChildren(TAbstractImageAdapter *)
{
    std::vector<TModelPoint> vertices;
    // Vertex order is parent order, which is the order the points were picked. The cast relies on
    // the parent rules admitting only dots.
    for (const TShape *p : myShape()->parents().items())
        vertices.push_back(static_cast<const TShapeDot &>(*p).getXY());
    // Validity needs three vertices, but the vertices are stored anyway. A two-vertex polygon
    // still has edges for hit-testing and drawing.
    setValid(vertices.size() >= 3);
    static_cast<TShapePolygon &>(*myShape()).setVertices(std::move(vertices));
    return isValid();
}

std::unique_ptr<TAbstractParents2Children> TParentDots2PolygonClass::createRelation(
    TFiguretype figureType) const
{
    return std::make_unique<TParentDots2Polygon>(*this, figureType);
}

void TParentDots2PolygonClass::fillParentRules(TParentShapeInfoList &rules) const
{
    rules.add({ TShapetype::SHAPE_dot }, 3, 0);
}

void TParentDots2PolygonClass::s_createShapes2shapeList(
    TShapeStore &outList, TFiguretype figureType, bool, const TShapeList &parents) const
{
    checkSupported(figureType);
    auto polygon = std::make_unique<TShapePolygon>();
    // The relation is attached and wired, then computed once, so the polygon has its vertices
    // before the store takes it.
    TParents2Children *relation = attachNew(figureType, *polygon);
    relation->setRelation(polygon.get(), parents);
    relation->calcChildren(nullptr);
    outList.add(std::move(polygon));
}

// ------------------------------------------------------------------ point on it

const TShapePolygon &TParentPolygon2Dot::polygon() const
{
    return static_cast<const TShapePolygon &>(curve());
}

void TParentPolygon2Dot::placeAt(const TModelPoint &point)
{
    // With fewer than two vertices, the previous edge and fraction are kept.
    if (polygon().edgeCount() < 2)
        return;
    polygon().nearest(point, fEdge, fT);
}

bool TParentPolygon2Dot::calcChildren(TAbstractImageAdapter *)
{
    const int n = polygon().edgeCount();
    if (n < 2)
        return isValid();
    // A document may say anything: the point keeps to an edge that exists.
    const int edge = std::clamp(fEdge, 0, n - 1);
    const double t = std::isfinite(fT) ? std::clamp(fT, 0.0, 1.0) : 0.0;
    // setXY ignores non-finite positions, so a NaN vertex leaves the dot where it was.
    dot().setXY(polygon().pointAt(edge, t));
    return isValid();
}

void TParentPolygon2Dot::saveToFile(TAbstractFileWriter &writer) const
{
    // Written before the base relation data. loadFromFile reads both values back by element name.
    writer.writeInteger(QStringLiteral("edge"), fEdge);
    writer.writeDouble(QStringLiteral("t"), fT);
    writer.newLine();
    TParents2Children::saveToFile(writer);
}

void TParentPolygon2Dot::loadFromFile(TAbstractXmlNode &figureNode)
{
    fEdge = figureNode.readInteger(QStringLiteral("edge"));
    fT = figureNode.readDouble(QStringLiteral("t"));
    TParents2Children::loadFromFile(figureNode);
}

} // namespace zarno
