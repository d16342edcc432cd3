/*
 * Builds point shapes whose x and y come from two formulas. Each formula is compiled by its own
 * facade from the text held in a TZahyou. calcChildren evaluates the formulas, except on an axis
 * that is free (or when the dot is fixed), where the point's current coordinate stands. On save, a
 * free axis has its text replaced by the current number, so a reload puts the point back where it
 * was. On load, the text is read and compiled before the base record. TParentNil2dot is the
 * parentless kind: created with a free zahyou, moved by offsets, with formulas limited to
 * constants.
 */
#include "model/parentnil2dot.h"

#include "core/exceptions.h"
#include "formula/calcformulafacade.h"
#include "formula/numbertext.h"
#include "model/dialogfacades.h"
#include "model/shapedot.h"
#include "model/shapestore.h"

#include <cmath>

namespace zarno {

// Keeps a reference to the descriptor, which must outlive the relation.
TParentSomething2dot::TParentSomething2dot(const TRelationClass &cls, TFiguretype figureType)
    : TParents2Children(figureType)
    , fClass(cls)
{ }

TParentSomething2dot::~TParentSomething2dot() = default;

void TParentSomething2dot::setZahyouAndFacades(std::unique_ptr<TZahyou> zahyou,
    std::unique_ptr<TCalcFormulaFacade> facadeX, std::unique_ptr<TCalcFormulaFacade> facadeY)
{
    fZahyou = std::move(zahyou);
    fFacadeX = std::move(facadeX);
    fFacadeY = std::move(facadeY);
}

TShapeDot *TParentSomething2dot::dot() const
{
    // Null until setRelation has wired the child. The cast relies on the child being made as a
    // TShapeDot, as createDotWithZahyou does.
    return static_cast<TShapeDot *>(myShape());
}

// Needs setZahyouAndFacades to have run, since all three owned objects are used. It must run again
// whenever the formula text changes.
void TParentSomething2dot::prepareFormulas()
{
    fFacadeX->compileFormula(fZahyou->xstr());
    fFacadeY->compileFormula(fZahyou->ystr());
}

bool TParentSomething2dot::isXFree() const
{
    // A fixed dot counts as free on both axes, so its stored position wins over the formulas.
    return fZahyou->fXfree() || (dot() && dot()->isFixed());
}

bool TParentSomething2dot::isYFree() const
{
    return fZahyou->fYfree() || (dot() && dot()->isFixed());
}

void TParentSomething2dot::saveToFile(TAbstractFileWriter &writer) const
{
    // A free coordinate is stored as the number of its last position, in
    // plain notation: the text is read back as a formula.
    if (isXFree())
        fZahyou->setXstr(TNumberText::formatPlain15(dot()->getX()));
    if (isYFree())
        fZahyou->setYstr(TNumberText::formatPlain15(dot()->getY()));
    // The zahyou info is written before the base record; loadFromFile reads them in the same
    // order.
    fZahyou->saveInfo(writer);
    TParents2Children::saveToFile(writer);
}

void TParentSomething2dot::loadFromFile(TAbstractXmlNode &figureNode)
{
    // The text is read first, because prepareFormulas compiles whatever text fZahyou holds.
    fZahyou->loadInfo(figureNode);
    prepareFormulas();
    TParents2Children::loadFromFile(figureNode);
}

void TParentSomething2dot::setupProperty()
{
    // Only on OK is the dot marked changed and the formulas recompiled; a cancel leaves both as
    // they were.
    if (TZahyouDialogFacade::edit(*fFacadeX, *fFacadeY, *fZahyou) == TZahyouDialogFacade::mrOk) {
        dot()->changed();
        prepareFormulas();
    }
}

bool TParentSomething2dot::calcChildren(TAbstractImageAdapter *)
{
    TShapeDot *d = dot();
    const double x = isXFree() ? d->getX() : fFacadeX->calculate();
    const double y = isYFree() ? d->getY() : fFacadeY->calculate();
    // Without a value the point keeps its last position (and hides).
    const bool defined = std::isfinite(x) && std::isfinite(y);
    if (defined)
        d->setXY({ x, y });
    setValid(defined);
    return isValid();
}

// Returns null when the creation dialog is cancelled. The dot and facades made so far are then
// destroyed, and nothing is attached.
std::unique_ptr<TShapeDot> TParentSomething2dotClass::createDotWithZahyou(TFiguretype figureType,
    std::unique_ptr<TZahyou> zahyou, Mode mode, const TShapeList &parents) const
{
    std::unique_ptr<TShapeDot> dot(TShapeDot::createFormulaShapeDot());
    auto facadeX = TCalcFormulaFacade::createCalcFormulaFacade();
    // Each facade gets its own symbol switch, set from the parents by the subclass.
    setupCalcSymbolOnOff(parents, facadeX->symbolSwitch());
    auto facadeY = TCalcFormulaFacade::createCalcFormulaFacade();
    setupCalcSymbolOnOff(parents, facadeY->symbolSwitch());
    if (needsDialogAtCreation(mode)
        && TZahyouDialogFacade::edit(*facadeX, *facadeY, *zahyou) != TZahyouDialogFacade::mrOk)
        return nullptr;
    // The cast relies on this class's createRelation building a TParentSomething2dot.
    auto *relation = static_cast<TParentSomething2dot *>(attachNew(figureType, *dot));
    relation->setRelation(dot.get(), parents);
    relation->setZahyouAndFacades(std::move(zahyou), std::move(facadeX), std::move(facadeY));
    // In load mode, loadFromFile compiles the formulas once their text has been read.
    if (mode != Mode::mLoad)
        relation->prepareFormulas();
    return dot;
}

// Sets the position only; the formula text is not touched.
void TParentNil2dot::setDotInitialXY(const TModelPoint &point)
{
    dot()->setXY(point);
}

void TParentNil2dot::moveXYOffsetXY_p2dot(TShape &point, const TModelPoint &offset)
{
    auto &d = static_cast<TShapeDot &>(point);
    // Example: (1, 2) moved by (0.5, −1) lands at (1.5, 1).
    d.setXY({ d.getX() + offset.x, d.getY() + offset.y });
    d.changed();
}

std::unique_ptr<TAbstractParents2Children> TParentNil2dotClass::createRelation(
    TFiguretype figureType) const
{
    return std::make_unique<TParentNil2dot>(*this, figureType);
}

void TParentNil2dotClass::s_createShapes2shapeList(
    TShapeStore &outList, TFiguretype figureType, bool interactive, const TShapeList &parents) const
{
    // Throws before anything is built if the figure type is not this class's.
    checkSupported(figureType);
    // Interactive creation may open the coordinate dialog; a cancel yields a null dot, and nothing
    // is added.
    std::unique_ptr<TShapeDot> dot = createDotWithZahyou(figureType, TZahyou::createFreeZahyou(),
        interactive ? Mode::mInteractive : Mode::mLoad, parents);
    if (dot)
        outList.add(std::move(dot));
}

void TParentNil2dotClass::setupCalcSymbolOnOff(
    const TShapeList &, TControlCalcSymbolOnOff &onOff) const
{
    // Constants only: neither x, y nor any shape variable.
    onOff.setOnOff(TCalcSymbolOnOff {});
}

} // namespace zarno
