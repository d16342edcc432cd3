/*
 * Registers the shape classes of every module with one factory by calling each module's
 * registration function in turn, so every caller that goes through it gets the same set of shapes.
 */
#include "app/relationclasses.h"

#include "graphs/dot2function.h"
#include "labels/labelclasses.h"
#include "marks/shapemark.h"
#include "model/modelclasses.h"
#include "model/shapefactory.h"
#include "paint/shapepaint.h"
#include "render/renderclasses.h"
#include "trace/shapetracer.h"

namespace zarno {

void registerEveryRelationClass(TShapeFactory &factory)
{
    registerModelRelationClasses(factory);
    registerGraphRelationClasses(factory);
    registerLabelRelationClasses(factory);
    registerPaintRelationClasses(factory);
    registerTraceRelationClasses(factory);
    registerMarkRelationClasses(factory);
    registerRenderRelationClasses(factory);
}

} // namespace zarno
