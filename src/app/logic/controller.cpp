/*
 * Connects the main window, the model, the open document, the autosave and the undo history. Input
 * handlers drop events while `fAcceptInput` is false and interrupt any autosave snapshot. They run
 * the change inside `asOneAction`, which records a history state before and after it, then call
 * `edited` so the autosave can schedule a copy. New, opened and restored documents all pass
 * through `takeDocument` or `swapField`, which repoint `fField`, the screen and the autosave. The
 * selection is cleared before the old field is freed, since it refers to that field's shapes. Undo
 * and redo rebuild a field from a stored state and swap it into the current document.
 */
#include "app/logic/controller.h"

#include "app/logic/autosave.h"
#include "app/logic/commands.h"
#include "app/logic/model.h"
#include "app/logic/visitors.h"
#include "core/appinfo.h"
#include "core/commonprocs.h"
#include "core/exceptions.h"
#include "core/messagedialogs.h"
#include "core/scopedassign.h"
#include "labels/labeldialogs.h"
#include "labels/zahyoujiku.h"
#include "model/field.h"
#include "model/shapefactory.h"
#include "persist/zarnofile.h"
#include "render/displayadapter.h"
#include "render/graphicexport.h"
#include "render/graphicfileadapter.h"
#include "render/graphicfilefacade.h"
#include "render/printarea.h"

#include <QFileInfo>
#include <utility>

namespace zarno {

// `fSurface` starts as the screen; `drawChosenImage` points it at an image surface for one export
// and back again.
TController::TController(
    TModel &model, TShapeFactory &factory, TMainWindowPort &window, TDisplayAdapter &screen)
    : fModel(model)
    , fFactory(factory)
    , fWindow(window)
    , fScreen(screen)
    , fSurface(&screen)
    , fLoadSave(factory)
    , fGraphicfile(std::make_unique<TGraphicfileFacade>())
{ }

// Only valid once a document has been taken, as `startUp` does through `newFile`.
TField &TController::field()
{
    return *fField;
}

// The autosave is told before `documentClean`, so the copy that goes is the one of the document
// being replaced.
void TController::takeDocument(std::unique_ptr<TZarnofile> document)
{
    fDocument = std::move(document);
    fField = &fDocument->field();
    fScreen.setController(fField);
    // A new or opened document starts clean: the copy of the last one goes.
    if (fAutosave) {
        fAutosave->setDocument(fDocument.get());
        fAutosave->documentClean();
    }
}

void TController::setAutosave(TAutosave *autosave)
{
    // Either side may still be null: the autosave when there is none, the document before
    // `startUp`.
    fAutosave = autosave;
    if (fAutosave)
        fAutosave->setDocument(fDocument.get());
}

void TController::edited(bool structural)
{
    if (!fAutosave)
        return;
    fAutosave->edited(structural);
    // A copy that cannot be written is said once; the work itself goes on.
    const QString error = fAutosave->takeWriteError();
    // `fAutosaveErrorShown` is never reset here, so after the first warning further write errors
    // are taken and dropped silently.
    if (!error.isEmpty() && !fAutosaveErrorShown) {
        fAutosaveErrorShown = true;
        showCaptionedMessage(error, QStringLiteral("自動保存"), TMsgDlgType::mtWarning);
    }
}

void TController::setAutosaveProblem(const QString &message)
{
    fAutosaveProblem = message;
}

// Asks about each orphan in the order `orphans()` gives them. A declined or unreadable copy is
// moved aside and the next one is offered. The first copy read successfully is installed and the
// loop ends there, leaving any later orphans where they are.
bool TController::offerRecovery()
{
    // Said once, at start: the work goes on without copies.
    if (!fAutosaveProblem.isEmpty())
        showCaptionedMessage(std::exchange(fAutosaveProblem, QString()), QStringLiteral("自動保存"),
            TMsgDlgType::mtWarning);
    if (!fAutosave)
        return false;
    for (const TRecoveryCopy &copy : fAutosave->orphans()) {
        const QString name = copy.originalName.isEmpty() ? QStringLiteral("(名前のない図)")
                                                         : QFileInfo(copy.originalName).fileName();
        const QString text
            = QStringLiteral("前回正常に終了しなかったときの図があります。復元しますか？\r\n")
            + name + QStringLiteral("  ")
            + copy.written.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        // Any answer other than Yes, closing the dialog included, counts as declining.
        if (askAppMessage(text, TAppInfo::caption(), mbYes | mbNo, TMsgDlgType::mtConfirmation)
            != TModalResult::mrYes) {
            fAutosave->moveAside(copy, QStringLiteral("discarded"));
            continue;
        }
        std::unique_ptr<TZarnofile> document;
        try {
            document = TFileReader(copy.documentPath, fFactory).read();
        } catch (const EZarnoBase &e) {
            // Never opened: set aside where it harms nothing.
            fAutosave->moveAside(copy, QStringLiteral("damaged"));
            showCaptionedMessage(e.message(), TAppInfo::caption(), TMsgDlgType::mtError);
            continue;
        }
        // Set before `installDocument`, which takes the title from the document's name.
        if (!copy.originalName.isEmpty())
            document->setDocumentName(copy.originalName);
        // The same steps as `openFile`: tools off, input blocked and the selection cleared before
        // the old field goes.
        fWindow.disableFigureTools();
        fAcceptInput = false;
        fModel.clearSelection();
        installDocument(std::move(document));
        // Restored work is not saved work, and no undo or redo makes it so.
        fField->setModified(QStringLiteral("controller.offerRecovery"));
        fHistory.forgetSaved();
        // Makes this copy the program's own, so the next edit writes over it and a save removes
        // it.
        fAutosave->adopt(copy);
        return true;
    }
    return false;
}

TController::~TController()
{
    fAcceptInput = false;
    // The selection refers to shapes of the document freed here.
    fModel.clearSelection();
}

void TController::configureNearVisitor(TNearVisitor &visitor)
{
    visitor.setSurface(fSurface);
}

void TController::paint(TDrawStatus &status)
{
    // Skipped before the first document is ready and while a property dialog holds `fReady` false.
    if (!fReady || !fField)
        return;
    fSurface->prepareDraw();
    fSurface->clear();
    fField->draw(status, *fSurface);
    fSurface->flush();
}

void TController::updateTools(const TShapeList *selection)
{
    if (selection)
        fWindow.enableFigureTools(fFactory.figureTypesFor(*selection));
    else
        fWindow.disableFigureTools();
    // Example: a point and a line selected give `None`, so no property dialog. Several axis parts
    // all of type `Zahyoujiku` keep that type. An empty selection disables both delete and
    // properties.
    const TShape *first = selection && !selection->isEmpty() ? selection->first() : nullptr;
    bool canDelete = first != nullptr;
    TPropertyType propertyType = first ? first->propertyType() : TPropertyType::None;
    if (selection) {
        for (const TShape *s : selection->items()) {
            canDelete = canDelete && s->canDelete();
            if (s->propertyType() != propertyType)
                propertyType = TPropertyType::None;
        }
        // Several shapes share one dialog only as the axes or the output area.
        if (selection->count() > 1 && propertyType != TPropertyType::Zahyoujiku
            && propertyType != TPropertyType::PrintArea)
            propertyType = TPropertyType::None;
    }
    fWindow.setSelectionCommands(propertyType, canDelete, first != nullptr);
    const TGatheredPenBrush gathered = gatherPenBrush(selection);
    fWindow.showPenBrush(*gathered.penBrush, gathered.states);
}

void TController::choosePenBrushItem(int list, int item)
{
    if (!fAcceptInput || !fField)
        return;
    if (fAutosave)
        fAutosave->interrupt();
    // Only the chosen attribute, and only to the shapes that have it.
    asOneAction([&] {
        // A fresh `TPenBrush` carries only the chosen item, so `applyPenBrush` changes nothing
        // else on the shapes.
        TPenBrush scratch;
        TPenBrushLists::applyTo(list, item, scratch);
        fModel.applyPenBrush(scratch);
    });
    updateTools(&fModel.getSelection());
    edited(false);
}

void TController::updateToolsAndList(const TShapeList *selection)
{
    updateTools(selection);
    if (fField)
        fWindow.showShapeList(*fField, selection);
}

void TController::renumberAndList(const TShapeList *selection)
{
    if (!fField)
        return;
    fField->renumber();
    fWindow.showShapeList(*fField, selection);
}

void TController::startUp()
{
    // Sizes the view before `newFile` draws the empty field; `fAcceptInput` turns true only after
    // the first full refresh.
    fScreen.fitToView();
    newFile();
    fReady = true;
    refreshFull();
    fAcceptInput = true;
}

void TController::setTitleFor(const QString &name)
{
    fWindow.setTitle(QStringLiteral("zarno - ") + name);
}

void TController::setToggleStates()
{
    fWindow.setCommandChecked(TCommandId::cmdZahyoujikuToggle, fField->isAxesShown());
    fWindow.setCommandChecked(TCommandId::cmdPrintAreaToggle, fField->isPrintAreaShown());
    fWindow.setCommandChecked(TCommandId::cmdFixFieldToggle, fField->getFFixField());
}

void TController::newFile()
{
    fWindow.disableFigureTools();
    fAcceptInput = false;
    fModel.clearSelection();
    // The old document goes once the new one is in place.
    std::unique_ptr<TZarnofile> old = std::move(fDocument);
    takeDocument(std::make_unique<TZarnofile>(std::make_unique<TField>()));
    fModel.newDocument(*fField);
    old.reset();
    fWindow.showShapeList(*fField, nullptr);
    fReady = true;
    refreshFull();
    fModel.setField(*fField);
    setToggleStates();
    fAcceptInput = true;
    setTitleFor(QString());
    // Cleared last, so the setup steps above neither mark the document changed nor become an undo
    // step.
    fDocument->clearChanged();
    resetHistory();
}

void TController::installDocument(std::unique_ptr<TZarnofile> document)
{
    // A document that could not be read leaves the current one in place,
    // unsaved changes and all.
    const bool installed = document != nullptr;
    std::unique_ptr<TZarnofile> old;
    // With a null document `fDocument` is kept, but the view, title and input state below are
    // still refreshed.
    if (installed) {
        old = std::move(fDocument);
        takeDocument(std::move(document));
    }
    fModel.setField(*fField);
    old.reset();
    setToggleStates();
    fAcceptInput = true;
    fWindow.showShapeList(*fField, &fModel.getSelection());
    setTitleFor(fDocument->isNamed() ? fDocument->documentFileNameOnly() : QString());
    refreshFull();
    // Only a newly installed document starts a new history; a failed open keeps the undo steps of
    // the current one.
    if (installed) {
        fDocument->clearChanged();
        resetHistory();
    }
}

void TController::openFile(const QString &fileName)
{
    fWindow.disableFigureTools();
    fAcceptInput = false;
    fModel.clearSelection();
    // An empty name asks for a file through the open dialog.
    installDocument(
        fileName.isEmpty() ? fLoadSave.openDocument() : fLoadSave.loadDocument(fileName));
}

void TController::openNamedFile(const QString &fileName)
{
    // An empty name would ask through the file dialog instead.
    if (!fileName.isEmpty() && closeQuery())
        openFile(fileName);
}

TLoadSave::Saved TController::saveFile(bool askName)
{
    // The state written is the one the history stands at, unless a drag is
    // under way.
    const bool recorded = !isMouseHeld();
    recordEdits();
    TLoadSave::Saved result;
    {
        // Input stays blocked while the save dialog is open and returns to true when the block
        // ends.
        const TScopedAssign locked(fAcceptInput, false, true);
        result = askName ? fLoadSave.saveDocumentAs(*fDocument) : fLoadSave.save(*fDocument);
    }
    // A failed save leaves the document marked changed.
    if (result == TLoadSave::Saved::Written) {
        setTitleFor(fDocument->documentFileNameOnly());
        fDocument->clearChanged();
        if (recorded)
            fHistory.markSaved();
        else
            fHistory.forgetSaved();
        if (fAutosave)
            fAutosave->documentClean();
    }
    return result;
}

TExportRectangle TController::rectangleToExport(TShapePrintArea *&area)
{
    fScreen.prepareDraw();
    // `area` stays null when the field's print area is not a `TShapePrintArea`; the rectangle then
    // comes from the screen alone.
    area = dynamic_cast<TShapePrintArea *>(fField->printArea());
    const TExportRectangle rectangle = exportRectangle(fScreen, area);
    if (rectangle.areaOutsideView)
        showAppMessage(areaOutsideViewMessage(), TMsgDlgType::mtInformation);
    return rectangle;
}

bool TController::saveGraphicfile()
{
    if (!fField)
        return false;
    const TScopedAssign locked(fAcceptInput, false, true);
    TShapePrintArea *area = nullptr;
    const TExportRectangle rectangle = rectangleToExport(area);
    if (const QString empty = emptyAreaRefusal(rectangle); !empty.isEmpty()) {
        showAppMessage(empty, TMsgDlgType::mtWarning);
        return false;
    }
    TGraphicfileParameter parameter;
    parameter.fileName = fDocument->imagePath();
    if (area)
        parameter.property = area->property();
    if (!fGraphicfile->askParameters(parameter, rectangle.model))
        return false;
    // The check also receives the document's own path, or an empty one when the document has no
    // file.
    if (const QString refusal = TGraphicfileDialogRules::outputRefusal(
            parameter.fileName, fDocument->hasFile() ? fDocument->documentFileName() : QString());
        !refusal.isEmpty()) {
        fGraphicfile->finish();
        showAppMessage(refusal, TMsgDlgType::mtError);
        return false;
    }
    if (area) {
        const TGraphicfileProperty &old = area->property();
        const TGraphicfileProperty &now = parameter.property;
        // Only a change to one of these four settings marks the document modified; choosing the
        // same settings again leaves it clean.
        if (old.scaleType != now.scaleType || old.boxSizeMm != now.boxSizeMm
            || old.hAxe1_mm != now.hAxe1_mm || old.fontScaleType != now.fontScaleType) {
            area->property() = now;
            fField->setModified(QStringLiteral("controller.saveGraphicfile"));
        }
    }
    // The chosen path and folder are kept, so the next export dialog starts from them.
    fDocument->setImagePath(parameter.fileName);
    fLoadSave.rememberImageFolder(parameter.fileName);
    return drawChosenImage(rectangle, parameter.property);
}

bool TController::drawChosenImage(
    const TExportRectangle &rectangle, const TGraphicfileProperty &property)
{
    // File errors are shown and give false. Other zarno errors are rethrown, and any
    // `std::exception` is rethrown wrapped as `EMyFatalException`. Each of these paths first
    // finishes the export and readies the screen again.
    bool written = false;
    try {
        const TExportScope exporting(fModel);
        // Drawing goes to the image surface for this scope and returns to the screen afterwards.
        const TScopedAssign current(fSurface,
            static_cast<TAbstractImageAdapter *>(fGraphicfile->surface()),
            static_cast<TAbstractImageAdapter *>(&fScreen));
        drawAndSaveGraphicfile(*fField, *fGraphicfile, rectangle, property);
        written = true;
    } catch (const EFileStreamError &e) {
        fGraphicfile->finish();
        fScreen.prepareDraw();
        showAppMessage(e.message(), TMsgDlgType::mtError);
    } catch (const EZarnoBase &) {
        fGraphicfile->finish();
        fScreen.prepareDraw();
        refreshChanged();
        throw;
    } catch (const std::exception &e) {
        fGraphicfile->finish();
        fScreen.prepareDraw();
        refreshChanged();
        throw EMyFatalException(QStringLiteral("TController"), QString::fromUtf8(e.what()),
            QStringLiteral("saveGraphicfile"));
    }
    fScreen.prepareDraw();
    refreshChanged();
    return written;
}

bool TController::copyFigure()
{
    if (!fField)
        return false;
    const TScopedAssign locked(fAcceptInput, false, true);
    TShapePrintArea *area = nullptr;
    const TExportRectangle rectangle = rectangleToExport(area);
    const TGraphicfileProperty property = area ? area->property() : TGraphicfileProperty();
    if (const QString refusal = exportSizeRefusal(rectangle, property); !refusal.isEmpty()) {
        showAppMessage(refusal, TMsgDlgType::mtWarning);
        return false;
    }
    // The same drawing twice: a 300-dpi bitmap for every program, and SVG
    // for those that take vector graphics.
    QByteArray images[2];
    const QString extensions[2] = { QStringLiteral(".png"), QStringLiteral(".svg") };
    for (int i = 0; i < 2; ++i) {
        fGraphicfile->chooseInMemory(extensions[i]);
        // Kept from before drawing, since the bytes are taken from this surface afterwards.
        TGraphicfileAdapter *surface = fGraphicfile->surface();
        if (!drawChosenImage(rectangle, property))
            return false;
        images[i] = surface->takeBytes();
    }
    fWindow.putFigureOnClipboard(images[0], images[1]);
    return true;
}

bool TController::closeQuery()
{
    if (!fField || !fField->isChanged())
        return true;
    // Only Yes with a written file, or No, lets the close go on; Cancel or closing the dialog
    // returns false.
    for (;;) {
        switch (askAppMessage(QStringLiteral("変更を保存しますか。"),
            QStringLiteral("zarnoファイルを保存"), mbYes | mbNo | mbCancel,
            TMsgDlgType::mtWarning)) {
        case TModalResult::mrYes:
            if (saveFile(false) == TLoadSave::Saved::Written)
                return true;
            break; // cancelled or failed: nothing is lost yet, ask again
        case TModalResult::mrNo:
            // The user gave the work up: no later start offers it again.
            if (fAutosave)
                fAutosave->documentClean();
            return true;
        default: return false;
        }
    }
}

void TController::openDroppedFiles(const QStringList &paths)
{
    const TResult_GetOnlyOneMatchedFile found
        = TCommonProcs::oneMatchedFile(QStringLiteral(".znt"), paths);
    auto refuse = [&](const QString &text) {
        showCaptionedMessage(text, QStringLiteral("zarno"), TMsgDlgType::mtError);
    };
    // Example: two ".znt" files dropped together are refused as several; a single one opens only
    // if the current document may be closed.
    if (found.state == TMatchedFileState::None)
        refuse(QStringLiteral("zarnoで開くことのできるファイルではありません。"));
    else if (found.state == TMatchedFileState::Several)
        refuse(QStringLiteral("一度に2つ以上のファイルを開くことはできません。"));
    else if (closeQuery())
        openFile(found.fileName);
}

void TController::key(TKeyKind kind, QChar character, unsigned, int keyValue)
{
    if (!fAcceptInput)
        return;
    // A character event or a key down or up event carrying `kApplicationKey` each send a right
    // press at the cursor; every other key is ignored.
    const bool application
        = (kind == TKeyKind::kkCharacter && character.unicode() == kApplicationKey)
        || ((kind == TKeyKind::kkDown || kind == TKeyKind::kkUp) && keyValue == kApplicationKey);
    if (!application)
        return;
    const QPoint p = fWindow.cursorInView();
    fModel.mouse(
        TMouseKind::mkPress, TMouseButton::mbRight, fSurface->pointerToModel(p.x(), p.y()), 0);
}

void TController::mouse(TMouseKind kind, TMouseButton button, unsigned shift, int x, int y)
{
    if (!fAcceptInput || !fField)
        return;
    // Moves outside the view are dropped before they reach the model.
    if (kind == TMouseKind::mkMove && !fSurface->isPointerInView(x, y))
        return;
    if (kind == TMouseKind::mkDoubleClick) {
        // The first click selected the point: the second opens its
        // coordinates, as the property command does.
        const TShapeList &selection = fModel.getSelection();
        if (button == TMouseButton::mbLeft && selection.count() == 1
            && selection.first()->propertyType() == TPropertyType::DotCoordinates)
            executeAction(TCommandId::cmdFigureProperty);
        return;
    }
    unsigned flags = shift;
    // With the point tool down every event carries Shift and Ctrl, so the model treats a press as
    // placing a point.
    if (fWindow.isPointToolDown())
        flags |= ssShift | ssCtrl;
    // A snapshot is never taken while a drag moves the figure.
    if (fAutosave
        && (kind == TMouseKind::mkPress
            || (kind == TMouseKind::mkMove && fModel.mouseStatus() != TMouseStatus::msUp
                && fModel.mouseStatus() != TMouseStatus::msMoving)))
        fAutosave->interrupt();
    asOneAction([&] { fModel.mouse(kind, button, fSurface->pointerToModel(x, y), flags); });
    // A Ctrl press adds a point and counts as structural; a release ends a drag and counts as an
    // ordinary edit.
    if (kind == TMouseKind::mkPress && (flags & ssCtrl))
        edited(true); // a new point
    else if (kind == TMouseKind::mkRelease)
        edited(false); // the end of a drag
}

void TController::executeAction(TCommandId id, bool checked)
{
    if (!fAcceptInput)
        return;
    if (fAutosave)
        fAutosave->interrupt();
    asOneAction([&] { executeActionNow(id, checked); });
}

void TController::executeActionNow(TCommandId id, bool checked)
{
    switch (id) {
    case TCommandId::cmdNewFile:
        if (closeQuery())
            newFile();
        break;
    case TCommandId::cmdOpen:
        if (closeQuery())
            openFile();
        break;
    case TCommandId::cmdSaveAs: saveFile(true); break;
    case TCommandId::cmdSave: saveFile(false); break;
    case TCommandId::cmdSaveGraphicfile: saveGraphicfile(); break;
    case TCommandId::cmdCopyFigure: copyFigure(); break;
    case TCommandId::cmdExit: fWindow.closeMainWindow(); break;
    case TCommandId::cmdHelpContents: fWindow.openManual(); break;
    case TCommandId::cmdSplash: fWindow.showSplash(); break;
    case TCommandId::cmdFigureProperty:
        if (!fModel.getSelection().isEmpty()) {
            {
                // `fReady` is false while the dialog is open, so `paint` draws nothing until the
                // shapes are redrawn once it closes.
                const TScopedAssign notReady(fReady, false, true);
                showProperties();
            }
            refreshChanged();
        }
        break;
    case TCommandId::cmdFigureList: fWindow.toggleShapeList(); break;
    case TCommandId::cmdPreviewToggle:
        // The preview flag is taken from the menu's check state, not flipped here.
        fScreen.FPreview = checked ? 1 : 0;
        fModel.redraw();
        break;
    case TCommandId::cmdViewScaleToggle:
        fWindow.showScaleBar(checked);
        refreshFull();
        break;
    case TCommandId::cmdSetupToolbar: fWindow.setupToolbar(); break;
    case TCommandId::cmdSnapToGridToggle: setSnapToGrid(checked); return; // not an edit
    case TCommandId::cmdPrintAreaToggle:
    case TCommandId::cmdZahyoujikuToggle:
    case TCommandId::cmdFixFieldToggle:
        fModel.executeToggleCommand(id, checked);
        // The check marks show what the document holds now.
        setToggleStates();
        break;
    case TCommandId::cmdDelete:
    case TCommandId::cmdScale1_1:
    case TCommandId::cmdCenterGenten:
    case TCommandId::cmdEraseTrace: fModel.executeCommand(id); break;
    case TCommandId::cmdUndo: undo(); break;
    case TCommandId::cmdRedo: redo(); break;
    default: break;
    }
    // Every command but the grid toggle reports an edit, and only a deletion counts as structural.
    edited(id == TCommandId::cmdDelete);
}

void TController::zoomControl(TZoomControl which, double value)
{
    if (!fAcceptInput)
        return;
    if (fAutosave)
        fAutosave->interrupt(); // the scale is saved with the document
    // Example: the horizontal slider at 0.5 gives exponents {0.5, 0}, zooming x alone.
    const TModelPoint exponents = which == TZoomControl::zcBoth ? TModelPoint { value, value }
        : which == TZoomControl::zcHorizontal                   ? TModelPoint { value, 0 }
                                                                : TModelPoint { 0, value };
    fModel.zoom(exponents);
}

void TController::setSnapToGrid(bool on)
{
    fModel.setSnapToGrid(on);
    fWindow.setCommandChecked(TCommandId::cmdSnapToGridToggle, on);
}

bool TController::snapToGrid() const
{
    return fModel.snapToGrid();
}

void TController::wheelZoom(TZoomControl which, double notches, int x, int y)
{
    // The wheel is ignored during a drag and outside the view.
    if (!fAcceptInput || !fField || !fSurface->isPointerInView(x, y) || isMouseHeld())
        return;
    if (fAutosave)
        fAutosave->interrupt(); // the scale is saved with the document
    const double e = notches * kWheelNotchExponent;
    const TModelPoint exponents = which == TZoomControl::zcBoth ? TModelPoint { e, e }
        : which == TZoomControl::zcHorizontal                   ? TModelPoint { e, 0 }
                                                                : TModelPoint { 0, e };
    // Zooms about the point under the pointer, so it stays in place on screen.
    fModel.zoomAbout(fSurface->pointerToModel(x, y), exponents);
}

void TController::refreshFull()
{
    fScreen.fitToView();
    fModel.setDrawStatusAndRedraw(TCurrentDrawStatus::FullRefresh);
}

void TController::showProperties()
{
    // Needs a non-empty selection, which `executeActionNow` checks first.
    TShape *first = fModel.getSelection().first();
    switch (first->propertyType()) {
    case TPropertyType::Zahyoujiku:
        // Any part of the axes opens the dialog of the axes as a whole.
        if (auto *axes = dynamic_cast<TShapeZahyoujiku *>(fField->axes())) {
            axes->linkNameLabels();
            if (TZahyoujikuDialogFacade::edit(axes->property())) {
                axes->refreshNameLabels();
                axes->changed();
            }
        }
        break;
    case TPropertyType::PrintArea: break; // the export dialog edits the area
    default: first->setupProperty(); break;
    }
}

void TController::refreshChanged()
{
    fModel.setDrawStatusAndRedraw(TCurrentDrawStatus::DocumentChanged);
}

void TController::clearAllTraces()
{
    if (!fReady || !fField)
        return;
    fModel.clearAllTraces();
    fModel.setDrawStatusAndRedraw(TCurrentDrawStatus::Ordinary);
}

void TController::createFigure(TFiguretype figureType)
{
    if (!fAcceptInput)
        return;
    if (fAutosave)
        fAutosave->interrupt();
    asOneAction([&] { fModel.createFigure(figureType); });
    fWindow.releasePointTool();
    edited(true);
}

void TController::addToSelection(TShape *shape)
{
    // Only shapes of the current field are taken, so a shape from a stale list or an earlier field
    // is ignored.
    if (!fAcceptInput || !fField || !fField->contains(shape))
        return;
    fModel.addToSelection(shape);
}

void TController::removeFromSelection(TShape *shape)
{
    if (!fAcceptInput || !fField || !fField->contains(shape))
        return;
    fModel.removeFromSelection(shape);
}

// Only the outermost call records, once before the work and once after. Edits made earlier, such
// as in a dialog, become their own undo step, apart from this one. Nested calls just run their
// work.
template <typename Work> void TController::asOneAction(Work &&work)
{
    if (fActionDepth == 0)
        recordEdits();
    {
        // Raises the depth for the work and puts the old depth back afterwards, so the check below
        // sees the outer level again.
        const TScopedAssign nested(fActionDepth, fActionDepth + 1, fActionDepth);
        work();
    }
    if (fActionDepth == 0)
        recordEdits();
}

bool TController::isMouseHeld() const
{
    return fModel.mouseStatus() == TMouseStatus::msPressed
        || fModel.mouseStatus() == TMouseStatus::msDragging;
}

void TController::recordEdits()
{
    // A drag is one step, recorded when the button comes up.
    if (!fDocument || isMouseHeld() || !fField->takeEdits())
        return;
    // The undo commands are updated only when `record` reports true.
    if (fHistory.record(TDocumentWriter::state(*fDocument)))
        showUndoState();
}

void TController::resetHistory()
{
    // Pending edits are discarded, so the setup of the new document never becomes an undo step.
    fField->takeEdits();
    fHistory.reset(TDocumentWriter::state(*fDocument));
    showUndoState();
}

void TController::showUndoState()
{
    fWindow.setCommandEnabled(TCommandId::cmdUndo, fHistory.canUndo());
    fWindow.setCommandEnabled(TCommandId::cmdRedo, fHistory.canRedo());
}

void TController::undo()
{
    stepHistory(true);
}

void TController::redo()
{
    stepHistory(false);
}

void TController::stepHistory(bool back)
{
    if (isMouseHeld())
        return;
    // Edits not yet recorded become a step first, so undo goes back past them.
    recordEdits();
    const auto restore = [this](const QByteArray &state) { restoreState(state); };
    try {
        // A false result means there was no step that way, and nothing changed.
        if (!(back ? fHistory.undo(restore) : fHistory.redo(restore)))
            return;
    } catch (const EZarnoBase &e) {
        restoreFailed(e, back);
        return;
    }
    afterRestore();
}

void TController::restoreFailed(const EZarnoBase &error, bool undoing)
{
    // The state is read before anything changes, so the document on screen
    // is the one the history stands at; only the way that failed goes.
    if (undoing)
        fHistory.dropUndoSteps();
    else
        fHistory.dropRedoSteps();
    showUndoState();
    showAppMessage((undoing ? QStringLiteral("元に戻せませんでした。")
                            : QStringLiteral("やり直せませんでした。"))
            + QStringLiteral("図は今のままです。\r\n") + error.message(),
        TMsgDlgType::mtError);
}

void TController::restoreState(const QByteArray &state)
{
    // Read first: should that fail, the document on screen stays as it is.
    std::unique_ptr<TZarnofile> restored
        = TFileReader(fDocument->documentFileName(), fFactory).readState(state);
    // The restored field takes over the current view, so undo does not move or rescale what is
    // shown.
    restored->field().takeViewFrom(*fField);
    fWindow.disableFigureTools();
    const TScopedAssign locked(fAcceptInput, false, true);
    fModel.clearSelection();
    // After the swap `restored` holds the old field, which is freed only once the model points at
    // the new one.
    fDocument->swapField(*restored);
    fField = &fDocument->field();
    fScreen.setController(fField);
    fModel.setField(*fField);
    // The earlier field goes once nothing refers to its shapes any more.
    restored.reset();
    setToggleStates();
    fWindow.showShapeList(*fField, &fModel.getSelection());
}

void TController::afterRestore()
{
    // Back at the state in the file the document is unchanged again.
    if (fHistory.isAtSavedState()) {
        fDocument->clearChanged();
        // The file holds all of it: a copy of the undone edits would only
        // offer them again after a crash.
        if (fAutosave)
            fAutosave->documentClean();
    } else
        fField->setModified(QStringLiteral("controller.undo"));
    // The restore itself is not an edit; without this step it would be recorded as a new undo
    // step.
    fField->takeEdits();
    showUndoState();
}

} // namespace zarno
