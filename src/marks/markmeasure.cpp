/*
 * Keeps a text label showing the size of an angle mark. TParentMark2measure takes the mark as its
 * only parent and asks it for a place: an anchor, the angle in radians and the bisector. It turns
 * the label toward the bisector's octant and rewrites the text from TAngleMeasure when it changes.
 * The dialog is reached through a facade held in one static slot, and with none installed every
 * edit is refused. The measure settings are saved in their own tag before the base writing's data
 * and are checked when read back.
 */
#include "marks/markmeasure.h"

#include "base/fileio.h"
#include "core/safeformat.h"
#include "labels/writing.h"
#include "labels/writinginfo.h"
#include "marks/shapemark.h"
#include "model/shapestore.h"

#include <cmath>
#include <numbers>

namespace zarno {

namespace {

// A single function-local slot; install swaps its contents, and edit reads it.
std::unique_ptr<TAngleMeasureDialogFacade> &measureDialog()
{
    static std::unique_ptr<TAngleMeasureDialogFacade> dialog;
    return dialog;
}

// The side of its anchor a label on a bisector of this direction hangs on:
// away from the vertex, in eight directions.
T_Direction directionAlong(const TModelPoint &bisector)
{
    static const T_Direction byOctant[8]
        = { T_Direction::dirE, T_Direction::dirNE, T_Direction::dirN, T_Direction::dirNW,
              T_Direction::dirW, T_Direction::dirSW, T_Direction::dirS, T_Direction::dirSE };
    // Dividing by π/4 gives the octant in [−4, 4], and negatives wrap into 0..7. The bisector
    // (−1,−1) has atan2 −3π/4, which gives −3, then 5, then dirSW. Both π and −π land on dirW.
    const double a = std::atan2(bisector.y, bisector.x) / (std::numbers::pi / 4);
    int octant = int(std::lround(a)) % 8;
    if (octant < 0)
        octant += 8;
    return byOctant[octant];
}

} // namespace

// digits is held to [0, kMaxDigits], and every other scaletype falls to degrees. π/3 with 1 digit
// gives "60.0" followed by the degree suffix.
QString TAngleMeasure::text(double radians) const
{
    const int d = std::clamp(digits, 0, kMaxDigits);
    switch (scaletype) {
    case TZahyouScaletype::zstDouble: return QString::asprintf("%.*f", d, radians);
    case TZahyouScaletype::zstDoublePi:
        return QString::asprintf("%.*f", d, radians / std::numbers::pi) + QStringLiteral("\\pi");
    default:
        return QString::asprintf("%.*f", d, radians * 180 / std::numbers::pi)
            + QStringLiteral("^{\\circ}");
    }
}

// Returns the facade that was installed before, so a caller can put it back. Passing null leaves
// no dialog.
std::unique_ptr<TAngleMeasureDialogFacade> TAngleMeasureDialogFacade::install(
    std::unique_ptr<TAngleMeasureDialogFacade> dialog)
{
    std::swap(measureDialog(), dialog);
    return dialog;
}

// The dialog works on copies, so a cancel leaves measure and pt as they were. Only a confirmed
// answer is clamped and copied back.
bool TAngleMeasureDialogFacade::edit(TAngleMeasure &measure, int &pt)
{
    if (!measureDialog())
        return false;
    TAngleMeasure edited = measure;
    int editedPt = pt;
    if (!measureDialog()->editMeasure(edited, editedPt))
        return false;
    edited.digits = std::clamp(edited.digits, 0, TAngleMeasure::kMaxDigits);
    measure = edited;
    pt = std::clamp(editedPt, TWritingInfo::kMinPt, TWritingInfo::kMaxPt);
    return true;
}

// The cast relies on the parent rules: exactly one SHAPE_mark parent, taken as item 0.
TShapeMark &TParentMark2measure::mark() const
{
    return static_cast<TShapeMark &>(*myShape()->parents().item(0));
}

// Stores the angle in fRadians for the text written by calcChildren. The label's direction is set
// only when it differs. Returns false when the mark yields no place.
bool TParentMark2measure::anchorPoint(TAbstractImageAdapter *surface, TModelPoint &anchor)
{
    // Without a surface (reading a file, a dialog's answer) the screen's
    // scale stands in: the text does not depend on it unless the axes'
    // units differ, and the place is worked out again at the next drawing.
    const TModelPoint perMm = surface ? TShapeMark::modelPerMm(surface->getModelPerPixel())
                                      : TModelPoint { 0.05, 0.05 };
    const std::optional<TShapeMark::MeasurePlace> place = mark().measurePlace(perMm);
    if (!place)
        return false;
    anchor = place->anchor;
    fRadians = place->radians;
    TShapeWriting &shape = label();
    const T_Direction direction = directionAlong(place->bisector);
    if (shape.writing().getDirection() != direction)
        shape.writing().setDirection(direction);
    return true;
}

// The base step runs first. The label is then rewritten only when its text differs, keeping its
// point size.
bool TParentMark2measure::calcChildren(TAbstractImageAdapter *surface)
{
    if (!TParentSomething2writing::calcChildren(surface))
        return false;
    TShapeWriting &shape = label();
    const QString text = fMeasure.text(fRadians);
    if (shape.writing().text() != text)
        shape.setTextAndPt(text, shape.writing().pt());
    return true;
}

// On a confirmed edit the label takes the new text and size. It is then placed again without a
// surface and marked as changed.
void TParentMark2measure::setupProperty()
{
    TShapeWriting &shape = label();
    int pt = shape.writing().pt();
    if (TAngleMeasureDialogFacade::edit(fMeasure, pt)) {
        shape.setTextAndPt(fMeasure.text(fRadians), pt);
        calcChildren(nullptr);
        shape.changed();
    }
}

// The angleMeasure tag comes before the base data, the same order loadFromFile reads them in.
void TParentMark2measure::saveToFile(TAbstractFileWriter &writer) const
{
    const QString tag = QStringLiteral("angleMeasure");
    writer.openTag(tag);
    writer.writeZahyouScaletype(QStringLiteral("scaletype"), fMeasure.scaletype);
    writer.writeInteger(QStringLiteral("digits"), fMeasure.digits);
    writer.closeTag(tag);
    writer.newLine();
    TParentSomething2writing::saveToFile(writer);
}

// Digits outside [0, kMaxDigits] and the invisible scaletype are rejected. fMeasure is assigned
// only after these checks and checkAllRead.
void TParentMark2measure::loadFromFile(TAbstractXmlNode &figureNode)
{
    TAbstractXmlNode &node = figureNode.getThisTagNode(QStringLiteral("angleMeasure"));
    TAngleMeasure m;
    m.scaletype = node.readEnum<TZahyouScaletype>(QStringLiteral("scaletype"));
    m.digits = node.readInteger(QStringLiteral("digits"));
    if (m.digits < 0 || m.digits > TAngleMeasure::kMaxDigits
        || m.scaletype == TZahyouScaletype::zstInvisible)
        node.raiseFormatError(QStringLiteral("角の大きさの表し方が正しくありません。"));
    node.checkAllRead(className(), QStringLiteral("loadFromFile"));
    fMeasure = m;
    TParentSomething2writing::loadFromFile(figureNode);
}

void TParentMark2measureClass::fillParentRules(TParentShapeInfoList &rules) const
{
    rules.add({ TShapetype::SHAPE_mark }, 1, 1);
}

namespace {

bool isOneAngleMark(const TShapeList &shapes)
{
    return shapes.count() == 1 && shapes.first()->getFigureType() == TFiguretype::FIG_angleMark;
}

} // namespace

// Besides the base rules, exactly one shape is required, and it must be an angle mark.
bool TParentMark2measureClass::isMyParentShapes(const TShapeList *shapes) const
{
    return TRelationClass::isMyParentShapes(shapes) && isOneAngleMark(*shapes);
}

bool TParentMark2measureClass::acceptsParents(const TShapeList &parents) const
{
    return TRelationClass::acceptsParents(parents) && isOneAngleMark(parents);
}

// The interactive flag is ignored. The relation is wired before the label gets its empty text and
// NE direction. calcChildren(nullptr) then writes the first measure and place.
void TParentMark2measureClass::s_createShapes2shapeList(
    TShapeStore &outList, TFiguretype figureType, bool, const TShapeList &parents) const
{
    checkSupported(figureType);
    auto label = std::make_unique<TShapeWriting>();
    label->setPropertyType(TPropertyType::AngleMeasure);
    auto *relation = static_cast<TParentMark2measure *>(attachNew(figureType, *label));
    relation->setRelation(label.get(), parents);
    label->setTextAndPt(QString(), TWritingInfo::kDefaultPt);
    label->setOffsetAndDirection({ 0, 0 }, T_Direction::dirNE);
    relation->calcChildren(nullptr);
    outList.add(std::move(label));
}

} // namespace zarno
