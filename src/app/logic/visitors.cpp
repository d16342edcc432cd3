/*
 * Two shape visitors: one finds the shape nearest the cursor on screen and prefers dots, and one
 * climbs a shape's parents to collect the dots it is built from.
 */
#include "app/logic/visitors.h"

#include "base/surface.h"
#include "core/exceptions.h"
#include "model/shape.h"

#include <algorithm>

namespace zarno {

int TNearVisitor::visitShape(TShape &shape)
{
    if (!fSurface || fSurface->FViewerType == TViewerType::Printer)
        throw ESouteigai(QStringLiteral("TNearVisitor"),
            QStringLiteral("viewerTypeがprinterのときに, nearVisitorが呼ばれました。"),
            QStringLiteral("visitShape"));
    // Shapes that are not drawn cannot be picked.
    if (!shape.isViewAtScreen(fSurface->FPreview != 0) || !shape.isDrawable())
        return 0;
    // Tolerances are logical pixels, whatever the screen's density.
    const TModelPoint mpp = fSurface->getModelPerLogicalPixel();
    // The smaller component gives the tighter tolerance when the axes are scaled differently.
    const double m = std::min(mpp.x, mpp.y);
    const double d = shape.distance(fCursor, mpp);
    // Written as a negated test so that a NaN distance is also rejected.
    if (!(d < kThresholdPixels * m))
        return 0;
    const bool isDot = shape.shapeType() == TShapetype::SHAPE_dot;
    // Until a dot is in range and is the closest so far, every near shape is a candidate. That dot
    // then clears the list, and the add below leaves it alone there.
    if (!fDotFound) {
        if (d < fBest) {
            fBest = d;
            fNearest = &shape;
            if (isDot) {
                fDotFound = true;
                fCandidates.clear();
            }
        }
        fCandidates.add(&shape);
    } else if (isDot && d < fBest) {
        fBest = d;
        fNearest = &shape;
        fCandidates.clear();
        fCandidates.add(&shape);
    }
    return 0;
}

int TRootDotVisitor::visitShape(TShape &shape)
{
    if (shape.shapeType() == TShapetype::SHAPE_dot) {
        // A dot reached through several parents is listed once.
        if (!fDots.contains(&shape))
            fDots.add(&shape);
        return 0;
    }
    // Any other shape passes the visit to its parents, so it climbs until it reaches dots.
    for (TShape *parent : shape.parents().items())
        parent->acceptVisitor(*this);
    return 0;
}

} // namespace zarno
