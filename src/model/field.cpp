/*
 * Remembers the axes and the output area as shapes are added, draws the field, and keeps the
 * modified state. When an output area arrives it takes the shapes stored just before it as its
 * parts. Drawing has two paths. A normal draw forgets any drag and paints everything. A drag step
 * splits the shapes once into moving and still, keeps a picture of the still ones on the surface,
 * and repaints only the moving ones. setModified counts changes, and takeEdits compares that count
 * with the one it last saw and gathers the shapes' own changed marks.
 */
#include "model/field.h"

#include "base/fileio.h"
#include "model/printareagroup.h"
#include "model/shape.h"

#include <QSet>

namespace zarno {

TField::TField() = default;

TField::~TField() = default;

void TField::added(TShape &shape)
{
    // A new shape may belong to the moving part of a drag, so any split already made is dropped.
    forgetDrag();
    switch (shape.getFigureType()) {
    case TFiguretype::FIG_zahyoujiku: fAxes = &shape; break;
    case TFiguretype::FIG_printArea:
        fPrintArea = &shape;
        adoptPrintAreaParts(&shape);
        break;
    default: break;
    }
}

void TField::adoptPrintAreaParts(TShape *shape)
{
    // A document stores the output area right after its eight parts, and
    // the area's record names none of them: it takes the eight shapes that
    // stand before it. The initial area of a new document has its parts already.
    auto *area = dynamic_cast<TPrintAreaGroup *>(shape);
    if (!area || area->hasParts())
        return;
    const int n = TPrintAreaGroup::kPartCount;
    // With n parts and the area just appended at index at, mid(at - n, n) takes the n shapes right
    // before it. If the field holds fewer than n shapes before the area, an empty list is passed.
    const int at = count() - 1; // just appended
    area->adoptParts(at >= n ? items().mid(at - n, n) : QList<TShape *>());
}

namespace {
TShownShape *shown(TShape *shape)
{
    return dynamic_cast<TShownShape *>(shape);
}
} // namespace

void TField::setDragRoots(const QList<TShape *> &roots)
{
    // Setting the same roots again at each drag step keeps the split and the kept picture.
    if (roots == fDragRoots)
        return;
    forgetDrag();
    fDragRoots = roots;
}

void TField::forgetDrag()
{
    fDragRoots.clear();
    fMoving.clear();
    fStill.clear();
    fDragSplit = false;
}

void TField::draw(TDrawStatus &status, TAbstractImageAdapter &surface)
{
    if (status.value == TCurrentDrawStatus::Dragging && !fDragRoots.isEmpty()
        && surface.canKeepStill()) {
        drawDragStep(status, surface);
        return;
    }
    // A Dragging status that falls through here has no roots, or its surface cannot keep a
    // picture, so the roots stay for the next step.
    if (status.value != TCurrentDrawStatus::Dragging)
        forgetDrag();
    // Any kept picture is stale after a full draw.
    surface.dropStill();
    drawField(status, surface);
}

void TField::drawDragStep(TDrawStatus &status, TAbstractImageAdapter &surface)
{
    if (!fDragSplit) {
        // Parents come before their children: one pass in field order finds
        // everything made from a root. Loci record as the drag goes.
        QSet<const TShape *> moving(fDragRoots.cbegin(), fDragRoots.cend());
        for (TShape *s : items()) {
            // A tracer counts as moving, so its locus keeps recording during the drag.
            bool moves = moving.contains(s) || s->shapeType() == TShapetype::SHAPE_tracer;
            // A shape moves when any parent moves. Parents come first, so one pass is enough: if
            // point A is the root, segment AB moves, and so does the midpoint of AB.
            for (const TShape *p : s->parents().items())
                moves = moves || moving.contains(p);
            if (moves) {
                moving.insert(s);
                fMoving.add(s);
            } else {
                fStill.add(s);
            }
        }
        fDragSplit = true;
        surface.dropStill();
    }
    // The still shapes are redrawn and kept again when there is no picture yet or restoring it
    // fails.
    if (!surface.hasStill() || !surface.restoreStill()) {
        // The still part draws with a copy, so the caller's status is what the moving shapes see.
        TDrawStatus still = status;
        fStill.drawField(still, surface);
        surface.keepStill();
    }
    fMoving.drawField(status, surface);
}

void TField::setAxesShown(bool b)
{
    if (TShownShape *s = shown(fAxes))
        s->setShown(b);
}

bool TField::isAxesShown() const
{
    const TShownShape *s = shown(fAxes);
    return s && s->isShown();
}

void TField::setPrintAreaShown(bool b)
{
    if (TShownShape *s = shown(fPrintArea))
        s->setShown(b);
}

bool TField::isPrintAreaShown() const
{
    const TShownShape *s = shown(fPrintArea);
    return s && s->isShown();
}

void TField::saveToFile(TAbstractFileWriter &writer)
{
    saveHead(writer);
    saveAll(writer);
    saveTail(writer);
}

void TField::saveHead(TAbstractFileWriter &writer)
{
    fScale.saveToFile(writer);
    // Numbers are refreshed before any shape is written.
    renumber();
    writer.openTag(QStringLiteral("figureList"));
}

void TField::saveTail(TAbstractFileWriter &writer)
{
    writer.closeTag(QStringLiteral("figureList"));
}

void TField::loadFieldInfo(TAbstractXmlNode &fieldNode)
{
    fScale.loadFromFile(fieldNode);
}

void TField::takeViewFrom(const TField &other)
{
    fScale.setCenterXy(other.fScale.centerXy());
    fScale.setMmPerModel1(other.fScale.mmPerModel1());
    fSliderZoom = other.fSliderZoom;
}

void TField::setModified(const QString &byOperation)
{
    ++fModifications;
    fModified = true;
    fModifiedBy = byOperation;
}

bool TField::isChanged() const
{
    if (fModified)
        return true;
    for (const TShape *s : items())
        if (s->isChanged())
            return true;
    return false;
}

bool TField::takeEdits()
{
    // Several setModified calls since the last take still report a single edit.
    bool edited = fModifications != fModificationsTaken;
    fModificationsTaken = fModifications;
    for (TShape *s : items()) {
        if (s->isChanged()) {
            edited = true;
            s->clearChanged();
        }
    }
    // Clearing the shapes' marks would otherwise lose the change, so it moves into fModified.
    if (edited)
        fModified = true;
    return edited;
}

void TField::clearChanged()
{
    for (TShape *s : items())
        s->clearChanged();
    fModified = false;
}

} // namespace zarno
