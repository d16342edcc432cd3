/*
 * TModel holds the current field and selection, turns mouse input, commands and zoom requests from
 * the controller into changes on that field, and then asks the controller to repaint and to
 * refresh its tools and shape list. A press finds the nearby shapes with a near visitor, sets the
 * selection and the drag reference; each move either drags what is selected or scrolls the view;
 * the release repaints as a changed document. fDrawStatus is shared with the controller's paint:
 * handlers set it before a redraw and mostly put it back to Ordinary after. newDocument or
 * setField supplies the field; mouse, redraw and zoom do nothing without one, while the commands
 * use it directly.
 */
#include "app/logic/model.h"

#include "app/logic/abstractcontroller.h"
#include "app/logic/commands.h"
#include "app/logic/visitors.h"
#include "core/appinfo.h"
#include "core/exceptions.h"
#include "core/messagedialogs.h"
#include "labels/zahyoujiku.h"
#include "model/field.h"
#include "model/printareagroup.h"
#include "model/shapedot.h"
#include "model/shapefactory.h"

#include <cmath>

namespace zarno {

namespace {

// Class name given to the ESouteigai errors raised here.
const QString kClass = QStringLiteral("TModel");

// True for the corner dots and edge segments of the output area; these move through the print-area
// group, never by an ordinary drag.
bool isPrintAreaPart(const TShape *s)
{
    const TFiguretype t = s->getFigureType();
    return t == TFiguretype::FIG_printAreaDot || t == TFiguretype::FIG_printAreaSenbun;
}

// Builds one of the initial groups of a new document; anything unexpected
// while doing so ends the program with the boundary's name.
TShapeStore createInitialGroup(
    const TShapeFactory &factory, TFiguretype type, const QString &boundary)
{
    // Errors that are already the program's own pass through unchanged; any other std::exception
    // becomes fatal, carrying the factory's name, its message and the boundary.
    try {
        return factory.create(type, TShapeList());
    } catch (const EMyException &) {
        throw;
    } catch (const std::exception &e) {
        throw EMyFatalException(
            QStringLiteral("TShapeFactory"), QString::fromUtf8(e.what()), boundary);
    }
}

} // namespace

TModel::~TModel()
{
    fSelection.deselectAndClear();
}

void TModel::newDocument(TField &field)
{
    fDrawStatus.value = TCurrentDrawStatus::Ordinary;
    fController->disableFigureTools();
    // Input stays refused here until the next redraw, whose lock turns it back on when it ends.
    fController->setAcceptInput(false);
    fField = &field;
    fSelection.deselectAndClear();
    for (auto [type, boundary] :
        { std::pair { TFiguretype::FIG_zahyoujiku, QStringLiteral("createInitialZahyoujiku") },
            std::pair { TFiguretype::FIG_printArea, QStringLiteral("createInitialPrintArea") } }) {
        // Each group comes when its construction exists in the program.
        if (!fFactory->hasRelation(type))
            continue;
        // The group is built with no parents; takeAllFrom then moves its shapes into the field.
        TShapeStore group = createInitialGroup(*fFactory, type, boundary);
        fField->takeAllFrom(group);
    }
    fField->setAxesShown(false);
    fField->setPrintAreaShown(false);
    refreshSelectionState();
    fField->setPrintAreaShown(false);
    fController->updateTools(nullptr);
    // Mouse moves are handled only while fReady is true.
    fReady = true;
}

void TModel::setField(TField &field)
{
    fField = &field;
    fSelection.deselectAndClear();
    refreshSelectionState();
    // A document read or restored brings its loci: drawn as a changed document.
    fDrawStatus.value = TCurrentDrawStatus::DocumentChanged;
    redrawAndUpdateTools();
    // Put back so that later redraws are not drawn as a changed document again.
    fDrawStatus.value = TCurrentDrawStatus::Ordinary;
    fReady = true;
}

void TModel::clearSelection()
{
    fDrawStatus.value = TCurrentDrawStatus::Ordinary;
    // Zeroed together with the selection, so a later move measures from a fresh press.
    fDragReference = { 0, 0 };
    fSelection.deselectAndClear();
}

void TModel::redraw()
{
    if (!fField)
        return;
    // No input reaches the model while it draws, also when drawing fails.
    struct InputLock
    {
        TAbstractController &controller;
        explicit InputLock(TAbstractController &c)
            : controller(c)
        {
            controller.setAcceptInput(false);
        }
        ~InputLock() { controller.setAcceptInput(true); }
    } lock(*fController);
    // The controller's paint reads fDrawStatus to decide how much to draw.
    fController->paint(fDrawStatus);
}

void TModel::redrawAndUpdateTools()
{
    redraw();
    fController->updateTools(&fSelection);
}

void TModel::redrawAndUpdateAll()
{
    redraw();
    fController->updateToolsAndList(&fSelection);
}

void TModel::refreshSelectionState()
{
    fController->renumberAndList(&fSelection);
}

void TModel::select(TShape *shape)
{
    // Adding the same shape twice leaves one entry; the flag is set either way.
    if (!fSelection.contains(shape))
        fSelection.add(shape);
    shape->setFSelected(true);
}

void TModel::createFigure(TFiguretype figureType)
{
    // The current selection serves as the parents; an empty result means the figure cannot be
    // built from it, and nothing changes.
    TShapeStore built = fFactory->create(figureType, fSelection);
    if (built.isEmpty())
        return;
    fSelection.deselectAndClear();
    // The list is taken before the store hands its shapes to the field, so the new shapes can
    // still be selected afterwards.
    const QList<TShape *> made = built.items();
    fField->takeAllFrom(built);
    for (TShape *s : made)
        select(s);
    refreshSelectionState();
    redrawAndUpdateAll();
}

void TModel::deleteSelected()
{
    if (fSelection.isEmpty())
        return;
    // Any answer other than Yes cancels the whole delete.
    if (fSelection.anyHasChild()
        && askAppMessage(QStringLiteral("選択された形には子図形があります。\r\n全部削除しますか？"),
               TAppInfo::caption(), mbYes | mbNo, TMsgDlgType::mtConfirmation)
            != TModalResult::mrYes)
        return;
    // Marked first, then the selection is emptied, so it holds no shape that the sweep removes.
    fSelection.markForDelete();
    fSelection.deselectAndClear();
    fField->sweepMarked();
    fDrawStatus.value = TCurrentDrawStatus::DocumentChanged;
    redrawAndUpdateAll();
    fDrawStatus.value = TCurrentDrawStatus::Ordinary;
}

void TModel::eraseTrace()
{
    // Only when the first selected shape is a tracer; any other selection is left alone.
    if (fSelection.isEmpty() || fSelection.first()->shapeType() != TShapetype::SHAPE_tracer)
        return;
    fSelection.first()->clearTrace();
    // An ordinary redraw: one as a changed document would record the traced
    // shape where it stands, and the erased locus would begin again before
    // anything moved. The trace layer draws the other loci again by itself.
    fDrawStatus.value = TCurrentDrawStatus::Ordinary;
    redraw();
}

void TModel::clearAllTraces()
{
    if (!fField)
        return;
    for (TShape *s : fField->items())
        s->clearTrace();
}

void TModel::mouse(TMouseKind kind, TMouseButton button, const TModelPoint &point, unsigned flags)
{
    if (!fField)
        return;
    switch (kind) {
    case TMouseKind::mkPress:
        // Only the left button drags; the popup of a right press takes its release.
        if (button == TMouseButton::mbLeft) {
            fMouseStatus = TMouseStatus::msPressed;
            mouseLeftDown(point, flags);
        } else if (button == TMouseButton::mbRight) {
            mouseRightDown(point, flags);
        }
        break;
    case TMouseKind::mkMove:
        if (fReady)
            mouseMove(point, flags);
        break;
    case TMouseKind::mkRelease:
        // A release re-enables moves, which a Ctrl press had switched off, so a point placed by
        // Ctrl-click is not dragged by the same press.
        fReady = true;
        fMouseStatus = TMouseStatus::msUp;
        fDrawStatus.value = TCurrentDrawStatus::DocumentChanged;
        redraw();
        fDrawStatus.value = TCurrentDrawStatus::Ordinary;
        break;
    default: break;
    }
}

void TModel::mouseLeftDown(const TModelPoint &point, unsigned flags)
{
    TNearVisitor near(point);
    fController->configureNearVisitor(near);
    fField->acceptVisitor(near);
    // Ctrl places a point; Shift with it keeps the current selection. Moves are ignored until the
    // release.
    if (flags & ssCtrl) {
        if (!(flags & ssShift))
            fSelection.deselectAndClear();
        fReady = false;
        mouseLeftDown_drawShapeDot(point, near.candidates());
        refreshSelectionState();
    } else {
        // Without Ctrl: a click on nothing empties the selection; a click on an already selected
        // shape keeps the whole selection, so a drag moves all of it.
        TShape *nearest = near.nearest();
        if (!nearest) {
            fSelection.deselectAndClear();
        } else if (!nearest->getFSelected()) {
            if (!(flags & ssShift))
                fSelection.deselectAndClear();
            // An edge of the output area selects all its edges through the group.
            if (nearest->getFigureType() == TFiguretype::FIG_printAreaSenbun && printArea())
                printArea()->selectEdges(fSelection);
            else
                select(nearest);
        }
    }
    // fUnsnapped is cleared so that dragStep starts again from the dragged shape's own position.
    fDragReference = point;
    fUnsnapped.reset();
    redrawAndUpdateAll();
}

void TModel::mouseLeftDown_drawShapeDot(const TModelPoint &point, const TShapeList &near)
{
    // No new point when the nearest candidate is already a point or when two or more shapes are
    // near.
    const bool pointNear = !near.isEmpty() && near.first()->shapeType() == TShapetype::SHAPE_dot;
    if (pointNear || near.count() >= 2)
        return;
    const TFiguretype type = TShapeFactory::pointFigureTypeFor(near);
    if (!fFactory->hasRelation(type))
        return; // points on this kind of curve come with its construction
    TShapeStore built = fFactory->create(type, near);
    // The factory has the relation yet built nothing: an error rather than a silent no-op.
    if (built.isEmpty())
        throw ESouteigai(kClass, { fmtArg(TEnumConverter<TFiguretype>::name(type)) },
            QStringLiteral("figure(%s)が作れませんでした。"),
            QStringLiteral("mouseLeftDown_drawShapeDot"));
    auto *dot = static_cast<TShapeDot *>(built.first());
    TModelPoint at = point;
    // Only a free point on the field snaps; if another point already stands at the snapped spot,
    // the built point is discarded and nothing is added.
    if (fSnapToGrid && type == TFiguretype::FIG_dotOnField) {
        at = snapped(point);
        // A crossing at a point takes no second one, as a click there would not.
        TNearVisitor nearAt(at);
        fController->configureNearVisitor(nearAt);
        fField->acceptVisitor(nearAt);
        const TShapeList &there = nearAt.candidates();
        if (!there.isEmpty() && there.first()->shapeType() == TShapetype::SHAPE_dot)
            return;
    }
    dot->setInitialXY(at);
    // The dot leaves the store for the field before it is selected.
    fField->add(built.take(dot));
    select(dot);
}

void TModel::mouseRightDown(const TModelPoint &point, unsigned flags)
{
    // A right press with Ctrl is ignored; a press away from the selection empties it instead of
    // showing the popup.
    if (flags & ssCtrl)
        return;
    TNearVisitor near(point);
    fController->configureNearVisitor(near);
    fField->acceptVisitor(near);
    if (near.nearest() && near.nearest()->getFSelected())
        fController->showShapePopup();
    else
        fSelection.deselectAndClear();
    redrawAndUpdateAll();
}

void TModel::mouseMove(const TModelPoint &point, unsigned flags)
{
    // The first move after a press makes it a drag, which lasts until the release; moves without a
    // press are just moving.
    if (fMouseStatus == TMouseStatus::msPressed)
        fMouseStatus = TMouseStatus::msDragging;
    else if (fMouseStatus == TMouseStatus::msUp)
        fMouseStatus = TMouseStatus::msMoving;
    // Holding Shift suspends snapping for this move.
    const bool snap = fSnapToGrid && !(flags & ssShift);
    // The read-out says where a point placed or dragged here would land.
    const TModelPoint shown = snap ? snapped(point) : point;
    // Two decimals, for example "( 1.50, -2.00 )".
    fController->setStatusText(QStringLiteral("( ") + QString::number(shown.x, 'f', 2)
        + QStringLiteral(", ") + QString::number(shown.y, 'f', 2) + QStringLiteral(" )"));
    if (fMouseStatus != TMouseStatus::msDragging)
        return;

    // Offset from the reference, which is usually the previous move's point.
    const TModelPoint offset { point.x - fDragReference.x, point.y - fDragReference.y };
    const int n = fSelection.count();
    bool keepReference = false;
    // False for an empty selection, so that case falls through to scrolling.
    auto allPrintAreaParts = [&] {
        for (const TShape *s : fSelection.items())
            if (!isPrintAreaPart(s))
                return false;
        return n > 0;
    };
    // An empty selection scrolls the view unless the field is fixed. The reference is kept
    // because, once the view has shifted, the pressed model point lies under the cursor again.
    if (n == 0) {
        if (fField->getFFixField())
            return;
        // The model point under the cursor stays under it.
        fDrawStatus.value = TCurrentDrawStatus::Scrolling;
        fField->moveCentre(fDragReference.x - point.x, fDragReference.y - point.y);
        fField->setModified(QStringLiteral("model.mouseMove"));
        keepReference = true;
    } else if (n == 1 && fSelection.first()->getFigureType() == TFiguretype::FIG_printAreaDot) {
        auto *corner = static_cast<TShapeDot *>(fSelection.first());
        const TModelPoint step = dragStep(corner->getXY(), offset, snap);
        corner->moveXYOffsetXY(step.x, step.y);
        if (printArea())
            printArea()->followCorner(*corner);
    } else if (allPrintAreaParts()) {
        if (printArea())
            printArea()->moveBy(offset);
    } else if (n == 1 && fSelection.first()->shapeType() == TShapetype::SHAPE_dot) {
        fDrawStatus.value = TCurrentDrawStatus::Dragging;
        auto *dot = static_cast<TShapeDot *>(fSelection.first());
        fField->setDragRoots({ dot });
        if (dot->getFigureType() == TFiguretype::FIG_dotOnField && !dot->isFixed()) {
            const TModelPoint step = dragStep(dot->getXY(), offset, snap);
            // A zero step skips the drag, as happens while the accumulated position still rounds
            // to the same grid point.
            if (step.x != 0 || step.y != 0)
                dot->dragTo({ dot->getX() + step.x, dot->getY() + step.y }, step);
        } else if (fField->getFFixField() || dot->getFigureType() != TFiguretype::FIG_genten) {
            // Through its relation: a point on a curve slides along it under the cursor.
            dot->dragTo(point, offset);
        } else {
            // Dragging the origin brings the model origin under the cursor:
            // the whole view moves.
            fField->setDragRoots({});
            fField->moveCentre(-point.x, -point.y);
            fField->setModified(QStringLiteral("model.mouseMove"));
        }
    } else if (n == 1 && fSelection.first()->shapeType() == TShapetype::SHAPE_writing) {
        fDrawStatus.value = TCurrentDrawStatus::Dragging;
        fField->setDragRoots({ fSelection.first() });
        fSelection.first()->moveXYOffsetXY(offset.x, offset.y);
    } else {
        fDrawStatus.value = TCurrentDrawStatus::Dragging;
        dragSelection(offset);
    }
    // One redraw per move, after the shapes have moved.
    redraw();
    if (!keepReference)
        fDragReference = point;
}

// Accumulates the unsnapped position, so small moves add up even when each snapped step is zero.
// With a grid step of 1, a dot at 0 and moves of 0.3: unsnapped 0.3, then 0.6, snapped 0, then 1,
// giving steps 0 and then 1.
TModelPoint TModel::dragStep(const TModelPoint &at, const TModelPoint &offset, bool snap)
{
    if (!fUnsnapped)
        fUnsnapped = at;
    fUnsnapped = TModelPoint { fUnsnapped->x + offset.x, fUnsnapped->y + offset.y };
    const TModelPoint to = snap ? snapped(*fUnsnapped) : *fUnsnapped;
    return { to.x - at.x, to.y - at.y };
}

TModelPoint TModel::snapped(const TModelPoint &p) const
{
    const auto *axes = fField ? dynamic_cast<const TShapeZahyoujiku *>(fField->axes()) : nullptr;
    if (!axes)
        return p;
    const bool gridShown = fField->isAxesShown();
    auto along = [&](int index, double v) {
        const TAxeProperty &axe = axes->property().axe(index);
        const TWriting &interval = gridShown && axe.gridlineInterval().view()
            ? axe.gridlineInterval()
            : axe.scaleInterval();
        const double step = interval.value(1);
        if (!(step > 0) || !std::isfinite(step))
            return v;
        const double snappedV = std::round(v / step) * step;
        return std::isfinite(snappedV) ? snappedV : v;
    };
    return { along(0, p.x), along(1, p.y) };
}

void TModel::dragSelection(const TModelPoint &offset)
{
    // A single such shape in the selection cancels the whole drag.
    for (const TShape *s : fSelection.items()) {
        const TShapetype t = s->shapeType();
        // Regions, locus marks and worksheet marks mark what their points
        // make: a drag on them moves nothing.
        if (t == TShapetype::SHAPE_paint || t == TShapetype::SHAPE_tracer
            || t == TShapetype::SHAPE_mark || isPrintAreaPart(s))
            return;
    }
    // The drag moves the root dots the selection rests on; if any of them cannot be dragged,
    // nothing moves. All are registered as drag roots before any of them is moved.
    TRootDotVisitor roots;
    roots.visitList(fSelection);
    for (const TShape *s : roots.dots().items())
        if (!static_cast<const TShapeDot *>(s)->isDraggable())
            return;
    fField->setDragRoots(roots.dots().items());
    for (TShape *s : roots.dots().items())
        s->moveXYOffsetXY(offset.x, offset.y);
}

TPrintAreaGroup *TModel::printArea() const
{
    // Null without a field, or when the field's output area is not a TPrintAreaGroup.
    return fField ? dynamic_cast<TPrintAreaGroup *>(fField->printArea()) : nullptr;
}

void TModel::addToSelection(TShape *shape)
{
    // Already selected: no redraw is needed.
    if (shape->getFSelected())
        return;
    select(shape);
    redrawAndUpdateTools();
}

void TModel::removeFromSelection(TShape *shape)
{
    if (!shape->getFSelected())
        return;
    fSelection.remove(shape);
    shape->setFSelected(false);
    redrawAndUpdateTools();
}

void TModel::applyPenBrush(const TPenBrush &source)
{
    // Each shape is marked changed, and the repaint is drawn as a changed document.
    for (TShape *s : fSelection.items()) {
        s->copyPenBrushFrom(source);
        s->changed();
    }
    fDrawStatus.value = TCurrentDrawStatus::DocumentChanged;
    redraw();
    fDrawStatus.value = TCurrentDrawStatus::Ordinary;
}

// The status is left as given; the caller puts it back.
void TModel::setDrawStatusAndRedraw(TCurrentDrawStatus status)
{
    fDrawStatus.value = status;
    redraw();
}

void TModel::executeCommand(TCommandId id)
{
    // Commands not handled here return without marking the field modified; each handled one marks
    // it, even an erase that found no tracer.
    switch (id) {
    case TCommandId::cmdDelete:
        deleteSelected();
        refreshSelectionState();
        break;
    case TCommandId::cmdScale1_1:
        fField->scale1_1();
        redraw();
        break;
    case TCommandId::cmdCenterGenten:
        fField->centerGenten();
        redraw();
        break;
    case TCommandId::cmdEraseTrace: eraseTrace(); break;
    default: return;
    }
    fField->setModified(QStringLiteral("model.executeCommand"));
}

void TModel::executeToggleCommand(TCommandId id, bool checked)
{
    switch (id) {
    case TCommandId::cmdPrintAreaToggle:
        fField->setPrintAreaShown(checked);
        redraw();
        break;
    case TCommandId::cmdZahyoujikuToggle:
        fField->setAxesShown(checked);
        redraw();
        break;
    // Fixing the field changes nothing on screen, so there is no redraw.
    case TCommandId::cmdFixFieldToggle: fField->setFFixField(checked); break;
    default: return;
    }
    fField->setModified(QStringLiteral("model.executeToggleCommand"));
}

void TModel::zoom(const TModelPoint &exponents)
{
    if (!fField)
        return;
    // A redraw only when the sliders actually changed the scale.
    if (fField->zoomBySliders(exponents)) {
        fDrawStatus.value = TCurrentDrawStatus::ZoomStep;
        redraw();
    }
}

void TModel::zoomAbout(const TModelPoint &fixed, const TModelPoint &exponents)
{
    if (!fField)
        return;
    // A wheel notch is a whole step, not the middle of a slider's drag: one
    // full drawing, loci included.
    if (fField->modelScale().zoomAbout(
            fixed, std::pow(4.0, exponents.x), std::pow(4.0, exponents.y)))
        setDrawStatusAndRedraw(TCurrentDrawStatus::DocumentChanged);
}

void TModel::exportBegin()
{
    // Clears the flags without emptying the selection, so exportEnd can set them back; the two
    // calls must come in pairs.
    for (TShape *s : fSelection.items())
        s->setFSelected(false);
    if (printArea())
        printArea()->hideForExport();
}

void TModel::exportEnd()
{
    if (printArea())
        printArea()->restoreAfterExport();
    for (TShape *s : fSelection.items())
        s->setFSelected(true);
}

void TModel::pushMmPerModel(const TModelPoint &value, const TModelPoint &centre)
{
    // Both components must be greater than zero; NaN fails the test as well.
    if (!(value.x > 0 && value.y > 0))
        throw ESouteigai(kClass, QStringLiteral("値は0より大きい実数でなければなりません。"),
            QStringLiteral("pushMmPerModel1"));
    // Pushed onto the field; popMmPerModel takes it off again.
    fField->pushMmPerModel1(value, centre);
}

void TModel::popMmPerModel()
{
    fField->popMmPerModel1();
}

} // namespace zarno
