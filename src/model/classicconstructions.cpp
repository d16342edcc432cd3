/*
 * Builds a dependent point or line from its parents: a midpoint, a reflection in a line, a
 * rotation about a point by a formula angle, a perpendicular bisector or an angle bisector. Each
 * relation's calcChildren reads the parents' positions and hands the result to placeDot or
 * placeLine on the shared base. These set the relation's validity from whether the numbers are
 * finite and the direction is non-zero, and they store the result only when it is valid.
 * Descriptor classes create the child, either a dot that cannot be dragged or an unbounded line,
 * attach the relation and add the shape to the store. The rotation keeps its angle as formula text
 * evaluated by a calculation facade, with its parents ordered dots first.
 */
#include "model/classicconstructions.h"

#include "base/fileio.h"
#include "formula/calcformulafacade.h"
#include "model/curvepoints.h"
#include "model/dialogfacades.h"
#include "model/shapedot.h"
#include "model/shapeline.h"
#include "model/shapestore.h"
#include "model/shapevariable2dot.h"

#include <cmath>
#include <numbers>

namespace zarno {

namespace {

// The key under which the rotation's formula text is saved and loaded.
const QString kAngle = QStringLiteral("angle");
// Passed to the formula dialog both when a rotation is created and when it is edited.
const QString kDialogPlace = QStringLiteral("rotationAngle");

bool isSegmentLike(const TShape *shape)
{
    // The midpoint reads these shapes' boundary ends, so only shapes with two ends qualify.
    return shape->shapeType() == TShapetype::SHAPE_senbun
        || shape->shapeType() == TShapetype::SHAPE_arrow;
}

bool isDot(const TShape *shape)
{
    return shape->shapeType() == TShapetype::SHAPE_dot;
}

// A point that only follows its parents: never dragged, nothing in a dialog.
std::unique_ptr<TShapeDot> followingDot()
{
    std::unique_ptr<TShapeDot> dot(TShapeDot::createFreeShapeDot());
    dot->setCanMoveAnywhere(false);
    dot->setPropertyType(TPropertyType::None);
    return dot;
}

std::unique_ptr<TShapeLine> wholeLine()
{
    auto line = std::make_unique<TShapeLine>(TShapetype::SHAPE_line);
    // Unbounded in both directions, as a bisector should be.
    line->setLineKind(TBoundaryType::btAll);
    return line;
}

} // namespace

// ------------------------------------------------------------------ base

TModelPoint TClassicConstruction::parentXY(int i) const
{
    // The cast assumes parent i is a dot; each construction's parent rules and ordering make the
    // dots come first.
    return static_cast<const TShapeDot &>(*myShape()->parents().item(i)).getXY();
}

bool TClassicConstruction::placeDot(double x, double y)
{
    // Validity is set first, and the dot is moved only when both coordinates are finite, so a NaN
    // result leaves it where it was.
    setValid(std::isfinite(x) && std::isfinite(y));
    if (isValid())
        static_cast<TShapeDot &>(*myShape()).setXY({ x, y });
    return isValid();
}

bool TClassicConstruction::placeLine(double x, double y, double dx, double dy)
{
    const double n = std::hypot(dx, dy);
    setValid(std::isfinite(x) && std::isfinite(y) && std::isfinite(n) && n > 0);
    if (isValid()) {
        // Through the point along the unit direction: the line's direction of
        // travel (−b, a) is the direction given.
        const double ux = dx / n, uy = dy / n;
        // With a = uy and b = −ux, the travel direction (−b, a) is (ux, uy). c makes the point lie
        // on the line: for the point (1, 2) and direction (3, 0), this gives 0·x − y + 2 = 0, that
        // is y = 2.
        static_cast<TShapeLine &>(*myShape()).line().setABC(uy, -ux, ux * y - uy * x);
    }
    return isValid();
}

// ------------------------------------------------------------------ midpoint

bool TParentDots2Midpoint::calcChildren(TAbstractImageAdapter *)
{
    const TShapeList &ps = myShape()->parents();
    // A single segment or arrow gives the midpoint of its ends. Otherwise exactly two dots are
    // needed.
    if (ps.count() == 1 && isSegmentLike(ps.first())) {
        const TBoundaryOfLine &b = static_cast<TShapeLine &>(*ps.first()).boundary();
        return placeDot((b.first.x + b.second.x) / 2, (b.first.y + b.second.y) / 2);
    }
    if (ps.count() != 2) {
        setValid(false);
        return false;
    }
    const TModelPoint p = parentXY(0), q = parentXY(1);
    return placeDot((p.x + q.x) / 2, (p.y + q.y) / 2);
}

void TParentDots2Midpoint::setGuidanceName(const TShapeList &parents)
{
    // A custom name wins. A single segment parent gets its own number and type followed by a
    // midpoint suffix, and two points use the base wording.
    if (fCustomName.isEmpty() && parents.count() == 1) {
        fGuidanceName = parents.first()->noAndShapetypeString() + QStringLiteral(" の中点");
        return;
    }
    TClassicConstruction::setGuidanceName(parents);
}

bool TParentDots2MidpointClass::isMyParentShapes(const TShapeList *shapes) const
{
    // One parent is accepted only when it is segment-like, outside the two-dot rule; any other
    // count goes through the base rules.
    if (shapes && shapes->count() == 1)
        return isSegmentLike(shapes->first());
    return TRelationClass::isMyParentShapes(shapes);
}

bool TParentDots2MidpointClass::acceptsParents(const TShapeList &parents) const
{
    if (parents.count() == 1)
        return isSegmentLike(parents.first());
    return TRelationClass::acceptsParents(parents);
}

void TParentDots2MidpointClass::fillParentRules(TParentShapeInfoList &rules) const
{
    rules.add({ TShapetype::SHAPE_dot }, 2, 2);
}

void TParentDots2MidpointClass::s_createShapes2shapeList(
    TShapeStore &outList, TFiguretype figureType, bool, const TShapeList &parents) const
{
    checkSupported(figureType);
    std::unique_ptr<TShapeDot> dot = followingDot();
    attachNew(figureType, *dot)->setRelation(dot.get(), parents);
    outList.add(std::move(dot));
}

// ------------------------------------------------------------------ reflection

bool TParentDotLine2Reflection::calcChildren(TAbstractImageAdapter *)
{
    const TShapeList &ps = myShape()->parents();
    const TMathCyokusen &l = static_cast<const TShapeLine &>(*ps.item(1)).line();
    const TModelPoint p = parentXY(0);
    // The squared length of the normal (a, b). A line with a = b = 0, or non-finite coefficients,
    // cannot reflect anything.
    const double nn = l.a * l.a + l.b * l.b;
    if (!(nn > 0) || !std::isfinite(nn)) {
        setValid(false);
        return false;
    }
    // Twice the signed distance along the normal (a, b).
    const double s = 2 * (l.a * p.x + l.b * p.y + l.c) / nn;
    // For the line x − 2 = 0 and P = (5, 1): s = 2·3/1 = 6, giving (5 − 6, 1 − 0) = (−1, 1).
    return placeDot(p.x - s * l.a, p.y - s * l.b);
}

void TParentDotLine2ReflectionClass::fillParentRules(TParentShapeInfoList &rules) const
{
    rules.add({ TShapetype::SHAPE_dot }, 1, 1);
    // One dot and one line-like shape; the reflection reads the dot as parent 0 and the line as
    // parent 1.
    rules.add(lineLikeShapeTypes(), 1, 1);
}

void TParentDotLine2ReflectionClass::s_createShapes2shapeList(
    TShapeStore &outList, TFiguretype figureType, bool, const TShapeList &parents) const
{
    checkSupported(figureType);
    std::unique_ptr<TShapeDot> dot = followingDot();
    attachNew(figureType, *dot)
        ->setRelationChildAndParentsThinkFirst(TShapetype::SHAPE_dot, dot.get(), parents);
    outList.add(std::move(dot));
}

// ------------------------------------------------------------------ rotation

TParentDots2Rotation::TParentDots2Rotation(const TRelationClass &cls, TFiguretype figureType)
    : TClassicConstruction(cls, figureType)
    , fFacade(TCalcFormulaFacade::createCalcFormulaFacade())
{ }

TParentDots2Rotation::~TParentDots2Rotation() = default;

bool TParentDots2Rotation::setAngleText(const QString &text)
{
    // The text is kept even when it fails, so it is saved as written. Success means the facade's
    // error flag is 0 once the parents and text have been handed to fSetters.
    fAngleText = text;
    const TShapeList &parents = myShape()->parents();
    TVariableOnOffCreator::done(fFigureType, parents, fFacade->symbolSwitch(), false, false);
    fSetters.setRelation(parents, fAngleText, fFacade.get(), nullptr, QString());
    return fFacade->errorFlag() == 0;
}

double TParentDots2Rotation::angleDegrees()
{
    // Pushes the parents' current values into the facade first, so the formula is evaluated with
    // them and not with stale ones.
    fSetters.pushAll();
    return fFacade->calculate();
}

bool TParentDots2Rotation::calcChildren(TAbstractImageAdapter *)
{
    // Parents 0 and 1 are the point and the centre, so fewer than two leaves nothing to rotate.
    if (myShape()->parents().count() < 2) {
        setValid(false);
        return false;
    }
    const double degrees = angleDegrees();
    if (!std::isfinite(degrees)) {
        setValid(false);
        return false;
    }
    // Whole turns first, so that 360·k lands exactly where it started.
    const double theta = std::fmod(degrees, 360.0) * std::numbers::pi / 180;
    const TModelPoint p = parentXY(0), o = parentXY(1);
    TMathZahyo turned(p);
    turned.rotateAbout(TMathZahyo(o), theta);
    return placeDot(turned.x, turned.y);
}

void TParentDots2Rotation::setupProperty()
{
    QString text = fAngleText;
    int pt = 0; // the size the dialog keeps for this use
    // A cancelled dialog leaves the text, the point and the file unchanged.
    if (!TCalcFormulaDialogFacade::edit(kDialogPlace, *fFacade, text, pt, false))
        return;
    if (!setAngleText(text)) {
        // The dialog lets only a sound formula through; should one come
        // anyway, the point keeps the angle it had.
        setAngleText(fAngleText == text ? QStringLiteral("0") : fAngleText);
    }
    // Recomputed and reported as changed after every confirmed edit, even when the text fell back.
    calcChildren(nullptr);
    myShape()->changed();
}

void TParentDots2Rotation::saveToFile(TAbstractFileWriter &writer) const
{
    // The formula is written before the base data, and loadFromFile reads it in the same order.
    writer.writeString(kAngle, fAngleText);
    writer.newLine();
    TClassicConstruction::saveToFile(writer);
}

void TParentDots2Rotation::loadFromFile(TAbstractXmlNode &figureNode)
{
    // A formula that does not compile is kept as written: the point hides.
    setAngleText(figureNode.readString(kAngle));
    TClassicConstruction::loadFromFile(figureNode);
}

bool TParentDots2RotationClass::isMyParentShapes(const TShapeList *shapes) const
{
    // Adds a cap on the total number of parents on top of the per-type rules.
    return TRelationClass::isMyParentShapes(shapes) && shapes->count() <= kMaxParents;
}

bool TParentDots2RotationClass::acceptsParents(const TShapeList &parents) const
{
    return TRelationClass::acceptsParents(parents) && parents.count() <= kMaxParents;
}

void TParentDots2RotationClass::fillParentRules(TParentShapeInfoList &rules) const
{
    // Two or more dots, up to the cap, together with up to kMaxParents − 2 other variable shapes
    // that the formula may refer to.
    rules.add({ TShapetype::SHAPE_dot }, 2, kMaxParents);
    TShapetypeSet others = TParentShapeVariable2dotClass::shapeVariableTypes();
    others.erase(TShapetype::SHAPE_dot);
    rules.add(others, 0, kMaxParents - 2);
}

void TParentDots2RotationClass::s_createShapes2shapeList(
    TShapeStore &outList, TFiguretype figureType, bool interactive, const TShapeList &parents) const
{
    checkSupported(figureType);
    std::unique_ptr<TShapeDot> dot = followingDot();
    // Gives the dot the rotation-angle property type, so it has its own property setting.
    dot->setPropertyType(TPropertyType::RotationAngle);
    auto *relation = static_cast<TParentDots2Rotation *>(attachNew(figureType, *dot));
    // The two points first, in the order picked; the other shapes after them.
    TShapeList ordered;
    for (TShape *p : parents.items())
        if (isDot(p))
            ordered.add(p);
    for (TShape *p : parents.items())
        if (!isDot(p))
            ordered.add(p);
    relation->setRelation(dot.get(), ordered);
    if (interactive) {
        // Starts from "90" so the dialog opens on a formula that compiles. On cancel or failure
        // nothing is added to outList, and the dot is released when the unique pointer goes out of
        // scope.
        QString text = QStringLiteral("90");
        relation->setAngleText(text);
        int pt = 0; // the size the dialog keeps for this use
        if (!TCalcFormulaDialogFacade::edit(kDialogPlace, relation->facade(), text, pt, true))
            return;
        if (!relation->setAngleText(text))
            return;
    }
    // Computed once before it is stored, so the new point starts at its place.
    relation->calcChildren(nullptr);
    outList.add(std::move(dot));
}

std::unique_ptr<TShapeDot> TParentDots2RotationClass::createWithAngle(
    const TShapeList &parents, const QString &text) const
{
    // Built non-interactively in a private store, then given the text and recomputed. The dot is
    // taken out of the store, so the caller owns it.
    TShapeStore built;
    s_createShapes2shapeList(built, TFiguretype::FIG_rotationDot, false, parents);
    auto *dot = static_cast<TShapeDot *>(built.first());
    static_cast<TParentDots2Rotation *>(dot->relation())->setAngleText(text);
    dot->relation()->calcChildren(nullptr);
    return std::unique_ptr<TShapeDot>(static_cast<TShapeDot *>(built.take(dot).release()));
}

// ------------------------------------------------------------------ bisectors

bool TParentDots2PerpendicularBisector::calcChildren(TAbstractImageAdapter *)
{
    const TModelPoint p = parentXY(0), q = parentXY(1);
    // Equal points have no perpendicular bisector.
    if (TMathZahyo(p).isSame(TMathZahyo(q))) {
        setValid(false);
        return false;
    }
    // Through the midpoint, PQ turned a quarter counter-clockwise.
    return placeLine((p.x + q.x) / 2, (p.y + q.y) / 2, -(q.y - p.y), q.x - p.x);
}

void TParentDots2PerpendicularBisectorClass::fillParentRules(TParentShapeInfoList &rules) const
{
    rules.add({ TShapetype::SHAPE_dot }, 2, 2);
}

void TParentDots2PerpendicularBisectorClass::s_createShapes2shapeList(
    TShapeStore &outList, TFiguretype figureType, bool, const TShapeList &parents) const
{
    checkSupported(figureType);
    std::unique_ptr<TShapeLine> line = wholeLine();
    attachNew(figureType, *line)->setRelation(line.get(), parents);
    outList.add(std::move(line));
}

bool TParentDots2AngleBisector::calcChildren(TAbstractImageAdapter *)
{
    const TModelPoint a = parentXY(0), v = parentXY(1), b = parentXY(2);
    const TMathZahyo vertex(v);
    if (vertex.isSame(TMathZahyo(a)) || vertex.isSame(TMathZahyo(b))) {
        setValid(false);
        return false;
    }
    // Both arms have non-zero length by the check above, so the divisions are finite.
    const double la = std::hypot(a.x - v.x, a.y - v.y), lb = std::hypot(b.x - v.x, b.y - v.y);
    const double ux = (a.x - v.x) / la, uy = (a.y - v.y) / la;
    const double wx = (b.x - v.x) / lb, wy = (b.y - v.y) / lb;
    // The sum of the unit arms bisects the angle. For a = (1, 0), v = (0, 0) and b = (0, 1), it is
    // (1, 1), which gives the line y = x.
    double dx = ux + wx, dy = uy + wy;
    // The arms point opposite ways: the bisector of the straight angle is
    // the perpendicular, on the side the angle P1-P2-P3 turns to.
    if (std::hypot(dx, dy) <= 1e-12) {
        dx = -uy;
        dy = ux;
    }
    return placeLine(v.x, v.y, dx, dy);
}

void TParentDots2AngleBisectorClass::fillParentRules(TParentShapeInfoList &rules) const
{
    rules.add({ TShapetype::SHAPE_dot }, 3, 3);
}

void TParentDots2AngleBisectorClass::s_createShapes2shapeList(
    TShapeStore &outList, TFiguretype figureType, bool, const TShapeList &parents) const
{
    checkSupported(figureType);
    std::unique_ptr<TShapeLine> line = wholeLine();
    attachNew(figureType, *line)->setRelation(line.get(), parents);
    outList.add(std::move(line));
}

} // namespace zarno
