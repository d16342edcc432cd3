#pragma once

#include "model/curvepoints.h"
#include "model/shape.h"

#include <vector>

namespace zarno {

// A closed polygon through its vertices in order: an outline with the pen
// and an inside with the brush (clear until the user picks one). The outline
// is a curve like any other: it is picked near its edges, it bounds a
// painted region and it carries points.
class TShapePolygon : public TShape
{
public:
    TShapePolygon();

    QString className() const override { return QStringLiteral("TShapePolygon"); }
    QString shapetypeString() const override { return QStringLiteral("多角形"); }
    QString alphabetShapetypeString() const override { return QStringLiteral("G"); }

    void setVertices(std::vector<TModelPoint> vertices) { fVertices = std::move(vertices); }
    const std::vector<TModelPoint> &vertices() const { return fVertices; }
    int edgeCount() const { return int(fVertices.size()); }
    // Edge i runs from vertex i to vertex i + 1, the last back to the first.
    TModelPoint edgeStart(int i) const;
    TModelPoint edgeEnd(int i) const;
    // The point of the outline nearest to p: its edge and the fraction along it.
    void nearest(const TModelPoint &p, int &edge, double &t) const;
    TModelPoint pointAt(int edge, double t) const;

    double rawDistance(const TModelPoint &point, const TModelPoint &pixelSize) const override;

protected:
    void drawSelected(
        const TDrawStatus &status, TAbstractImageAdapter &surface, TPenBrush &pb) override;
    void drawNormal(const TDrawStatus &status, TAbstractImageAdapter &surface) override;
    void drawBoundaryLine(TAbstractImageAdapter &surface, TPenBrush &pb) override;

private:
    // The outline as a closed polyline (the first vertex again at the end).
    void drawOutline(TAbstractImageAdapter &surface, TPenBrush &pb) const;

    std::vector<TModelPoint> fVertices;
};

// Three or more points, in the order picked, make a polygon.
class TParentDots2Polygon : public TParents2Children
{
public:
    TParentDots2Polygon(const TRelationClass &cls, TFiguretype figureType)
        : TParents2Children(figureType)
        , fClass(cls)
    { }
    QString className() const override { return fClass.className(); }
    const TRelationClass &relationClass() const override { return fClass; }
    bool calcChildren(TAbstractImageAdapter *surface) override;

private:
    const TRelationClass &fClass;
};

class TParentDots2PolygonClass : public TRelationClass
{
public:
    QString className() const override { return QStringLiteral("TParentDots2Polygon"); }
    TFiguretypeSet supportedFigureTypes() const override { return { TFiguretype::FIG_polygon }; }
    std::unique_ptr<TAbstractParents2Children> createRelation(
        TFiguretype figureType) const override;
    void s_createShapes2shapeList(TShapeStore &outList, TFiguretype figureType, bool interactive,
        const TShapeList &parents) const override;

protected:
    void fillParentRules(TParentShapeInfoList &rules) const override;
};

// A point on a polygon's outline. It keeps its edge and how far along the
// edge it is, so it stays on the same edge in the same proportion when the
// vertices move. In a document: the elements "edge" and "t".
class TParentPolygon2Dot : public TParentDotOnSomething
{
public:
    using TParentDotOnSomething::TParentDotOnSomething;
    bool calcChildren(TAbstractImageAdapter *surface) override;
    void saveToFile(TAbstractFileWriter &writer) const override;
    void loadFromFile(TAbstractXmlNode &figureNode) override;
    int edge() const { return fEdge; }
    double fraction() const { return fT; }

protected:
    void placeAt(const TModelPoint &point) override;

private:
    const TShapePolygon &polygon() const;
    int fEdge = 0;
    double fT = 0;
};

class TParentPolygon2DotClass : public TDotOnCurveClass<TParentPolygon2Dot>
{
public:
    QString className() const override { return QStringLiteral("TParentPolygon2Dot"); }
    TFiguretypeSet supportedFigureTypes() const override
    {
        return { TFiguretype::FIG_dotOnPolygon };
    }

protected:
    TShapetypeSet curveTypes() const override { return { TShapetype::SHAPE_polygon }; }
};

} // namespace zarno
