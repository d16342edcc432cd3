/*
 * The painted region shape. Parent 0 is the seed dot and the remaining parents are boundary
 * curves. fill draws the curves as walls into the shared paint adapter and floods from the seed's
 * pixel. It then erases the walls and, on screen only, records the coverage that rawDistance
 * tests. Finally it floods the real surface with the brush.
 */
#include "paint/shapepaint.h"

#include "core/exceptions.h"
#include "model/shapedot.h"
#include "model/shapefactory.h"
#include "model/shapestore.h"

namespace zarno {

namespace {

constexpr auto S = TPenBrushState::pbSelect;
constexpr auto D = TPenBrushState::pbDisable;

TShapetypeSet boundaryShapeTypes()
{
    // Curve kinds that may bound a painted region.
    return { TShapetype::SHAPE_line, TShapetype::SHAPE_senbun, TShapetype::SHAPE_circle,
        TShapetype::SHAPE_ellipse, TShapetype::SHAPE_arrow, TShapetype::SHAPE_arrowLine,
        TShapetype::SHAPE_function, TShapetype::SHAPE_polygon };
}

} // namespace

TShapePaint::TShapePaint()
    : TShape(TShapetype::SHAPE_paint)
{
    // Only the brush is the region's own; the curves keep their pens.
    penBrush().setStates({ D, D, D, S, S, D, D });
    // By default the region is hatched diagonally in black.
    penBrush().setBrushColor(kColorBlack);
    penBrush().setBrushStyle(TBrushStyle::bsBDiagonal);
}

double TShapePaint::rawDistance(const TModelPoint &point, const TModelPoint &) const
{
    // Inside the recorded coverage counts as a hit at distance 0, anywhere else as 100.
    return fArea.isCovered(point) ? 0 : 100;
}

void TShapePaint::drawSelected(const TDrawStatus &, TAbstractImageAdapter &surface, TPenBrush &pb)
{
    fill(surface, pb);
}

void TShapePaint::drawNormal(const TDrawStatus &, TAbstractImageAdapter &surface)
{
    fill(surface, penBrush());
}

void TShapePaint::fill(TAbstractImageAdapter &surface, TPenBrush &pb)
{
    const bool screen = surface.FViewerType == TViewerType::Screen;
    // A seed and at least one boundary curve are needed.
    if (parents().count() < 2)
        return;
    TPaintAdapter &painter = TPaintAdapter::instance();
    surface.paramCopyTo(painter);
    painter.prepareBoundaryPass();
    // The cast relies on parent 0 being the dot.
    fP1 = static_cast<const TShapeDot &>(*parents().item(0)).getXY();
    const QList<TShape *> &curves = parents().items();
    for (int i = 1; i < curves.size(); ++i)
        curves[i]->drawAsBoundary(painter, painter.boundaryPenBrush());
    // The seed's pixel, or none when the point lies far outside the view.
    const TModelViewRect view = painter.getModelViewRect();
    // min and max accept the view rectangle whichever way its edges are ordered.
    const bool inView = fP1.x >= std::min(view.left, view.right)
        && fP1.x <= std::max(view.left, view.right) && fP1.y >= std::min(view.bottom, view.top)
        && fP1.y <= std::max(view.bottom, view.top);
    // (-1,-1) is passed as the seed when the point is outside the view.
    const QPoint seed = inView ? painter.modelToPixel(fP1) : QPoint(-1, -1);
    // When the flood fails, the screen coverage is emptied, so the region can no longer be hit
    // there.
    if (!painter.fillFromSeed(seed.x(), seed.y())) {
        if (screen)
            fArea.clear();
        return;
    }
    painter.prepareErasePass();
    for (int i = 1; i < curves.size(); ++i)
        curves[i]->drawAsBoundary(painter, painter.erasePenBrush());
    // Coverage is rebuilt only for the screen, so drawing to another viewer leaves the hit area
    // alone.
    if (screen)
        painter.buildCoverage(fArea);
    surface.floodFill(painter.getBitmap(), pb, fP1.x, fP1.y);
}

std::unique_ptr<TAbstractParents2Children> TParentArea2PaintClass::createRelation(
    TFiguretype figureType) const
{
    return std::make_unique<TParentArea2Paint>(*this, figureType);
}

void TParentArea2PaintClass::fillParentRules(TParentShapeInfoList &rules) const
{
    // The seed dot rule comes first, then the boundary curve rule.
    rules.add({ TShapetype::SHAPE_dot }, 1, 1);
    rules.add(boundaryShapeTypes(), 1, 0);
}

void TParentArea2PaintClass::s_createShapes2shapeList(
    TShapeStore &outList, TFiguretype figureType, bool, const TShapeList &parents) const
{
    checkSupported(figureType);
    auto paint = std::make_unique<TShapePaint>();
    TParents2Children *relation = attachNew(figureType, *paint);
    // Unlike the polygon, no calculation runs here. The region only exists once fill runs at draw
    // time.
    relation->setRelationChildAndParentsThinkFirst(TShapetype::SHAPE_dot, paint.get(), parents);
    outList.add(std::move(paint));
}

void registerPaintRelationClasses(TShapeFactory &factory)
{
    factory.registerClass(std::make_unique<TParentArea2PaintClass>());
}

} // namespace zarno
