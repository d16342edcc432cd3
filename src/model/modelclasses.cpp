/*
 * Registers with the shape factory one descriptor object per relation class, each made here and
 * handed over as a unique_ptr, so the factory owns every descriptor from then on. The headers
 * included above declare the descriptor classes. These cover free and formula points, points on
 * curves, lines, circles, ellipses, arcs, tangents, intersections, classic constructions and
 * polygons.
 */
#include "model/modelclasses.h"

#include "model/classicconstructions.h"
#include "model/curvepoints.h"
#include "model/curverelations.h"
#include "model/intersections.h"
#include "model/parentnil2dot.h"
#include "model/shapefactory.h"
#include "model/shapepolygon.h"
#include "model/shapevariable2dot.h"
#include "model/tangents.h"

namespace zarno {

// Registers 26 descriptors in all, one per call below. Each class appears once.
void registerModelRelationClasses(TShapeFactory &factory)
{
    // The parentless point, whose two coordinate formulas may use constants only.
    factory.registerClass(std::make_unique<TParentNil2dotClass>());
    factory.registerClass(std::make_unique<TParentLine2DotClass>());
    factory.registerClass(std::make_unique<TParentCircle2DotClass>());
    factory.registerClass(std::make_unique<TParentEllipse2DotClass>());
    factory.registerClass(std::make_unique<TParentDots2LineClass>());
    factory.registerClass(std::make_unique<TParentDotLine2HeikouLineClass>());
    factory.registerClass(std::make_unique<TParentDotLine2SuicyokuLineClass>());
    factory.registerClass(std::make_unique<TParentDots2CircleClass>());
    factory.registerClass(std::make_unique<TParentDots2GaisetsuenClass>());
    factory.registerClass(std::make_unique<TParentDots2ellipseClass>());
    factory.registerClass(std::make_unique<TParentCircleSetten2SessenClass>());
    factory.registerClass(std::make_unique<TParentEllipseSetten2SessenClass>());
    factory.registerClass(std::make_unique<TParentDots2ArcClass>());
    factory.registerClass(std::make_unique<TParentDotCircle2settenClass>());
    // Three of the four intersection descriptors: two lines with one common point, then a line and
    // a circle, then two circles, each with two. The line–ellipse descriptor is registered further
    // down, after the shape-variable point.
    factory.registerClass(std::make_unique<TParentLines2KoutenClass>());
    factory.registerClass(std::make_unique<TParentLineCircle2KoutenClass>());
    factory.registerClass(std::make_unique<TParentCircles2KoutenClass>());
    factory.registerClass(std::make_unique<TParentShapeVariable2dotClass>());
    factory.registerClass(std::make_unique<TParentLineEllipse2KoutenClass>());
    factory.registerClass(std::make_unique<TParentDots2MidpointClass>());
    factory.registerClass(std::make_unique<TParentDotLine2ReflectionClass>());
    factory.registerClass(std::make_unique<TParentDots2RotationClass>());
    factory.registerClass(std::make_unique<TParentDots2PerpendicularBisectorClass>());
    factory.registerClass(std::make_unique<TParentDots2AngleBisectorClass>());
    factory.registerClass(std::make_unique<TParentDots2PolygonClass>());
    factory.registerClass(std::make_unique<TParentPolygon2DotClass>());
}

} // namespace zarno
