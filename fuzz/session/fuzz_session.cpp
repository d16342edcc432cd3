// A whole editing session driven by the input bytes: the real controller and
// model with a recording main window and a fixed screen, every dialog
// answered from the bytes (see session_dialogs.h). Each byte picks a user
// action: points, selections, every construction the tools offer for the
// selection, drags (points onto points, the output area's corners), zooms
// to the limits, deletes, undo and redo, property dialogs, save and open,
// image export to files and to memory, copy.
//
// After every action the promises the program keeps as a whole are checked,
// and a broken one aborts with a line on stderr naming it:
// - no exception leaves the controller (in the program it would end the
//   program); the user's messages go through the message dialogs;
// - the document's state reads back, and writing what was read gives the
//   same bytes; every state the undo history records reads back;
// - an image export leaves every document in the folder as it was;
// and at the end of the input the document written to a file, read and
// written again is the same file, the history holds the document as it
// is, undo to the start gives the first state and redo to the end the last.
#include "app/logic/commands.h"
#include "app/logic/controller.h"
#include "app/logic/model.h"
#include "app/logic/selectionproperties.h"
#include "core/exceptions.h"
#include "core/figurecatalog.h"
#include "core/messagedialogs.h"
#include "graphs/dot2function.h"
#include "labels/labelclasses.h"
#include "marks/shapemark.h"
#include "model/field.h"
#include "model/guidancename.h"
#include "model/modelclasses.h"
#include "model/relation.h"
#include "model/shapedot.h"
#include "model/shapefactory.h"
#include "paint/shapepaint.h"
#include "persist/zarnofile.h"
#include "platform/qtfontcatalog.h"
#include "render/displayadapter.h"
#include "render/dpi.h"
#include "render/graphicexport.h"
#include "render/graphicfileadapter.h"
#include "render/printarea.h"
#include "render/renderclasses.h"
#include "session_dialogs.h"
#include "support/recording_window.h"
#include "trace/shapetracer.h"
#include "trace/traceadapter.h"
#include "typeset/fontmanage.h"
#include "typeset/typesetting.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cmath>
#include <iterator>
#include <map>

using namespace zarno;
using namespace zarno::fuzz;

namespace zarno::fuzz {

ByteSource &input()
{
    static ByteSource source;
    return source;
}

} // namespace zarno::fuzz

namespace {

// Bounds that keep one input to a fraction of a second.
constexpr int kMaxSteps = 24;
constexpr int kMaxShapes = 60;
// A question asked again and again in one action (the save question after
// failed saves) gets Cancel in the end, as a user would give up.
constexpr int kMaxAnswersPerStep = 8;
// A small screen: exports at the output area's scale are drawn at 300 dpi,
// and their size follows the model width the screen shows.
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
constexpr int kGridColumns = 8;
constexpr int kGridRows = 6;

// Messages are the program's way of telling the user; they are fine. A
// question is answered from the bytes with one of its buttons.
class FuzzMessages : public TMessageDialogs
{
public:
    void showMessage(const QString &, const QString &, TMsgDlgType) override { ++shown; }
    TModalResult askMessage(
        const QString &, const QString &, TMsgDlgButtons buttons, TMsgDlgType) override
    {
        if (++answersThisStep > kMaxAnswersPerStep)
            return (buttons & mbCancel) ? TModalResult::mrCancel : TModalResult::mrNo;
        TModalResult options[4];
        int n = 0;
        if (buttons & mbYes)
            options[n++] = TModalResult::mrYes;
        if (buttons & mbNo)
            options[n++] = TModalResult::mrNo;
        if (buttons & mbOK)
            options[n++] = TModalResult::mrOk;
        if (buttons & mbCancel)
            options[n++] = TModalResult::mrCancel;
        return n == 0 ? TModalResult::mrCancel : options[input().below(n)];
    }
    int shown = 0;
    int answersThisStep = 0;
};

// Typeset rules follow the drawing surface's resolution, as in the program.
class DpiResolution final : public TTeXResolution
{
public:
    double fontScale() const override { return TDpi::fontScale(); }
    int mmToPixels(double mm) const override { return TDpi::mmToPixels(mm); }
};

struct Environment
{
    QString folder;
    // What the process's current folder held at the start: the program
    // writes only where the user chose, never beside wherever it was
    // started from. (The fuzzer does not move it: libFuzzer and the replay
    // name their inputs relative to it.)
    QStringList currentEntries;
    TShapeFactory factory;
    FuzzMessages *messages = nullptr;
};

Environment &environment()
{
    static Environment *env = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QTemporaryDir runtime;
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        static int argc = 1;
        static char name[] = "fuzz_session";
        static char *argv[] = { name, nullptr };
        new QGuiApplication(argc, argv);
        static QTemporaryDir scratch;
        static DpiResolution resolution;
        TDpi::useScreenResolution();
        TTeXResolution::install(&resolution);
        initializeTypesetting(TQtFontCatalog::instance());
        auto *e = new Environment;
        e->folder = scratch.path();
        e->currentEntries = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        registerModelRelationClasses(e->factory);
        registerGraphRelationClasses(e->factory);
        registerLabelRelationClasses(e->factory);
        registerPaintRelationClasses(e->factory);
        registerTraceRelationClasses(e->factory);
        registerMarkRelationClasses(e->factory);
        registerRenderRelationClasses(e->factory);
        auto messages = std::make_unique<FuzzMessages>();
        e->messages = messages.get();
        TMessageDialogs::install(std::move(messages));
        TZahyouDialogFacade::install(std::make_unique<FuzzZahyouDialog>());
        TCalcFormulaDialogFacade::install(std::make_unique<FuzzCalcDialog>());
        TFunctionDialogFacade::install(std::make_unique<FuzzFunctionDialog>());
        TWritingDialogFacade::install(std::make_unique<FuzzWritingDialog>());
        TNumberDialogFacade::install(std::make_unique<FuzzNumberDialog>());
        TZahyouPropertyDialogFacade::install(std::make_unique<FuzzZahyouPropertyDialog>());
        TZahyoujikuDialogFacade::install(std::make_unique<FuzzAxesDialog>());
        TValueDialogFacade::install(std::make_unique<FuzzValueDialog>());
        TMarkDialogFacade::install(std::make_unique<FuzzMarkDialog>());
        TAngleMeasureDialogFacade::install(std::make_unique<FuzzAngleMeasureDialog>());
        TFileDialogs::install(std::make_unique<FuzzFileDialogs>(e->folder));
        TSaveGraphicfileDialog::install(std::make_unique<FuzzSaveImageDialog>(e->folder));
        return e;
    }();
    return *env;
}

// The size offered for a new label is the last one chosen, kept for the
// whole process: every input starts from the program's first size again.
void resetRememberedLabelSize()
{
    class FirstSize : public TWritingDialogFacade
    {
    public:
        bool editWriting(QString &text, int &pt) override
        {
            text = QStringLiteral("A");
            pt = 14;
            return true;
        }
    };
    auto previous = TWritingDialogFacade::install(std::make_unique<FirstSize>());
    QString text;
    int pt = 0;
    TWritingDialogFacade::edit(text, pt);
    TWritingDialogFacade::install(std::move(previous));
}

bool timing()
{
    static const bool on = qEnvironmentVariableIntValue("ZARNO_FUZZ_TIMING") != 0;
    return on;
}

// States and files are UTF-16 after a byte-order mark, or UTF-8 text.
QString textOf(const QByteArray &bytes)
{
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return QString::fromUtf16(
            reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    if (bytes.size() >= 2 && bytes[1] == '\0')
        return QString::fromUtf16(
            reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    return QString::fromUtf8(bytes);
}

QString firstDifference(const QByteArray &a, const QByteArray &b)
{
    const QStringList la = textOf(a).split(QLatin1Char('\n')),
                      lb = textOf(b).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const QString x = i < la.size() ? la[i].trimmed() : QStringLiteral("<end>");
        const QString y = i < lb.size() ? lb[i].trimmed() : QStringLiteral("<end>");
        if (x != y)
            return QStringLiteral("line %1: \"%2\" / \"%3\"")
                .arg(i + 1)
                .arg(x.left(200), y.left(200));
    }
    return QStringLiteral("(same lines)");
}

class Session
{
public:
    explicit Session(Environment &env)
        : fEnv(env)
        , fBox(QSize(kScreenWidth, kScreenHeight))
    {
        TParents2Children::setGuidanceNameCreator(&fNames);
        fScreen.attachMainWindow(&fBox);
        fController = std::make_unique<TController>(fModel, env.factory, fWindow, fScreen);
        fModel.setFactory(&env.factory);
        fModel.setController(fController.get());
        fController->startUp();
    }
    ~Session()
    {
        fController.reset();
        fScreen.attachMainWindow(nullptr);
        TParents2Children::setGuidanceNameCreator(nullptr);
        TTraceAdapter::release();
    }

    void run()
    {
        ByteSource &in = input();
        checkDocument("start");
        for (int step = 0; step < kMaxSteps && !in.empty(); ++step) {
            fEnv.messages->answersThisStep = 0;
            const int op = in.below(kOperationCount);
            fStep = QStringLiteral("step %1, %2").arg(step).arg(QString::fromUtf8(kNames[op]));
            QElapsedTimer timer;
            timer.start();
            try {
                perform(op);
            } catch (const EZarnoBase &e) {
                broken("no exception leaves a user action (it would end the program)",
                    fStep + QStringLiteral(": ") + e.message());
            } catch (const std::exception &e) {
                broken("no exception leaves a user action (it would end the program)",
                    fStep + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            }
            const qint64 performed = timer.nsecsElapsed();
            checkDocument(kNames[op]);
            checkNothingWrittenElsewhere();
            // ZARNO_FUZZ_TIMING=1 shows where an input spends its time.
            if (timing())
                std::fprintf(stderr, "%-40s %8.1f ms, check %6.1f ms, %d shapes\n",
                    qPrintable(fStep), performed / 1e6, (timer.nsecsElapsed() - performed) / 1e6,
                    field().count());
        }
        fStep = QStringLiteral("end of input");
        QElapsedTimer timer;
        timer.start();
        try {
            checkFileRoundTrip();
            if (timing())
                std::fprintf(stderr, "file round trip %8.1f ms\n", timer.nsecsElapsed() / 1e6);
            checkUndoToStartAndBack();
            if (timing())
                std::fprintf(stderr, "end checks      %8.1f ms\n", timer.nsecsElapsed() / 1e6);
        } catch (const EZarnoBase &e) {
            broken("no exception leaves a user action (it would end the program)",
                fStep + QStringLiteral(": ") + e.message());
        }
    }

private:
    enum Operation {
        opPoint,
        opPointOnShape,
        opClickDot,
        opSelectFromList,
        opClickEmpty,
        opConstruct,
        opDrag,
        opDragCorner,
        opZoom,
        opDelete,
        opUndo,
        opRedo,
        opProperty,
        opDoubleClick,
        opToggle,
        opSave,
        opOpen,
        opNewFile,
        opExportFile,
        opExportMemory,
        opCopy,
        opPenBrush,
        opPopup,
        opDrop,
        kOperationCount
    };
    static constexpr const char *kNames[kOperationCount] = { "point", "point on a shape",
        "click a point", "select from the list", "click on nothing", "construct", "drag",
        "drag an output-area corner", "zoom", "delete", "undo", "redo", "properties",
        "double click", "toggle", "save", "open", "new", "export to a file", "export to memory",
        "copy", "pen-brush", "popup", "drop files" };

    TField &field() { return fController->field(); }

    QPoint gridPixel()
    {
        const int cell = input().below(kGridColumns * kGridRows);
        return { 20 + 40 * (cell % kGridColumns), 20 + 40 * (cell / kGridColumns) };
    }
    QList<TShapeDot *> dots()
    {
        QList<TShapeDot *> list;
        for (TShape *s : field().items())
            if (auto *d = dynamic_cast<TShapeDot *>(s))
                list << d;
        return list;
    }
    // The pointer's (logical) pixel over a model point, whatever the
    // screen's density.
    QPoint pointerAt(const TModelPoint &m)
    {
        const QPoint device = fScreen.modelToPixel(m);
        const double r = fScreen.pixelRatio();
        return QPoint(int(std::floor(device.x() / r)), int(std::floor(device.y() / r)));
    }
    // Somewhere a user would press: a point of the figure, or anywhere.
    QPoint somewhere()
    {
        const QList<TShapeDot *> all = dots();
        if (!all.isEmpty() && input().chance(10))
            return pointerAt(all[input().below(int(all.size()))]->getXY());
        return gridPixel();
    }
    void mouse(
        TMouseKind kind, QPoint p, unsigned shift = 0, TMouseButton button = TMouseButton::mbLeft)
    {
        fController->mouse(kind, button, shift, p.x(), p.y());
    }
    void click(QPoint p, unsigned shift)
    {
        mouse(TMouseKind::mkPress, p, shift);
        mouse(TMouseKind::mkRelease, p, shift);
    }
    void drag(QPoint from, QPoint to)
    {
        ByteSource &in = input();
        mouse(TMouseKind::mkPress, from);
        const int moves = 1 + in.below(4);
        for (int i = 1; i <= moves; ++i)
            mouse(TMouseKind::mkMove, from + (to - from) * i / moves);
        mouse(TMouseKind::mkRelease, to);
    }
    bool full() { return field().count() >= kMaxShapes; }

    // A command as the menus give it: only while the window offers it.
    void command(TCommandId id, bool checked = false)
    {
        const std::optional<TPropertyType> type = fWindow.propertyType;
        const bool tracer = type == TPropertyType::Tracer;
        switch (id) {
        case TCommandId::cmdFigureProperty:
            if (!type || *type == TPropertyType::None || tracer)
                return;
            break;
        case TCommandId::cmdDelete:
            if (!fWindow.deleteEnabled)
                return;
            break;
        case TCommandId::cmdEraseTrace:
            if (!tracer)
                return;
            break;
        case TCommandId::cmdUndo:
        case TCommandId::cmdRedo:
            if (!fWindow.enabled.value(id, false))
                return;
            break;
        default: break;
        }
        fController->executeAction(id, checked);
    }

    void perform(int op)
    {
        ByteSource &in = input();
        switch (op) {
        case opPoint:
            if (!full()) {
                // One read after the other: argument order differs between compilers.
                const QPoint p = gridPixel();
                click(p, ssCtrl | (in.chance(8) ? ssShift : 0u));
            }
            break;
        case opPointOnShape:
            // Onto an existing point, or where a curve may pass.
            if (!full()) {
                const QPoint p = somewhere();
                click(p, ssCtrl | (in.chance(8) ? ssShift : 0u));
            }
            break;
        case opClickDot: {
            const QPoint p = somewhere();
            click(p, in.chance(8) ? ssShift : 0u);
            break;
        }
        case opSelectFromList: {
            const QList<TShape *> &items = field().items();
            if (items.isEmpty())
                break;
            TShape *shape = items[in.below(int(items.size()))];
            if (fModel.getSelection().contains(shape))
                fController->removeFromSelection(shape);
            else
                fController->addToSelection(shape);
            break;
        }
        case opClickEmpty: click(gridPixel(), 0); break;
        case opConstruct: {
            if (full())
                break;
            const TFiguretypeSet offered = fEnv.factory.figureTypesFor(fModel.getSelection());
            QList<TFiguretype> types;
            // Only what the toolbar and the figure menu have a button for.
            for (int t = 0; t < int(enumCount<TFiguretype>()); ++t) {
                const TFigureActionInfo *row = TFigureInfo::find(TFiguretype(t));
                if (offered.contains(TFiguretype(t)) && row && row->hasTool)
                    types << TFiguretype(t);
            }
            if (types.isEmpty())
                break;
            const TFiguretype type = types[in.below(int(types.size()))];
            fStep += QStringLiteral(" ") + TEnumConverter<TFiguretype>::name(type);
            fController->createFigure(type);
            break;
        }
        case opDrag: {
            const QPoint from = somewhere();
            drag(from, in.chance(3) ? from : somewhere());
            break;
        }
        case opDragCorner: {
            auto *area = dynamic_cast<TShapePrintArea *>(field().printArea());
            if (!area)
                break;
            if (!area->isShown())
                fController->executeAction(TCommandId::cmdPrintAreaToggle, true);
            if (auto *shown = dynamic_cast<TShapePrintArea *>(field().printArea())) {
                const QPoint from = pointerAt(shown->corner(in.below(4)).getXY());
                // Onto another corner collapses the area.
                const QPoint to
                    = in.chance(6) ? pointerAt(shown->corner(in.below(4)).getXY()) : somewhere();
                drag(from, to);
            }
            break;
        }
        case opZoom: {
            // A slider dragged to a position and let go, some times over.
            static const double exponents[] = { 1, -1, 0.5, -0.5, 1.0 / 120, -1.0 / 120, 0.25 };
            const TZoomControl which = TZoomControl(in.below(3));
            const int gestures = 1 + in.below(8);
            const double e = in.pick(exponents);
            for (int i = 0; i < gestures; ++i) {
                fController->zoomControl(which, e);
                fController->zoomControl(TZoomControl::zcBoth, 0);
                fController->refreshChanged();
            }
            break;
        }
        case opDelete: command(TCommandId::cmdDelete); break;
        case opUndo: command(TCommandId::cmdUndo); break;
        case opRedo: command(TCommandId::cmdRedo); break;
        case opProperty: command(TCommandId::cmdFigureProperty); break;
        case opDoubleClick: {
            const QPoint p = somewhere();
            click(p, 0);
            mouse(TMouseKind::mkDoubleClick, p);
            break;
        }
        case opToggle: {
            static const TCommandId toggles[] = { TCommandId::cmdZahyoujikuToggle,
                TCommandId::cmdPrintAreaToggle, TCommandId::cmdFixFieldToggle,
                TCommandId::cmdScale1_1, TCommandId::cmdCenterGenten, TCommandId::cmdEraseTrace,
                TCommandId::cmdPreviewToggle, TCommandId::cmdViewScaleToggle,
                TCommandId::cmdSnapToGridToggle };
            constexpr int n = int(std::size(toggles));
            // One more choice: the window goes to a screen of another density.
            const int k = in.below(n + 1);
            if (k < n) {
                command(toggles[k], in.chance(8));
            } else {
                static const double ratios[] = { 1, 1.25, 1.5, 2 };
                fBox.setPixelRatio(in.pick(ratios));
                fController->refreshFull();
            }
            break;
        }
        case opSave:
            fController->executeAction(in.chance(8) ? TCommandId::cmdSaveAs : TCommandId::cmdSave);
            break;
        case opOpen: fController->executeAction(TCommandId::cmdOpen); break;
        case opNewFile: fController->executeAction(TCommandId::cmdNewFile); break;
        case opExportFile: {
            const std::map<QString, QByteArray> before = documentsInFolder();
            fController->executeAction(TCommandId::cmdSaveGraphicfile);
            for (const auto &[path, bytes] : before) {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes)
                    broken("an image export never replaces a document",
                        fStep + QStringLiteral(": ") + path);
            }
            break;
        }
        case opExportMemory: {
            static const char *const extensions[] = { ".jpg", ".emf", ".svg", ".pdf", ".png" };
            exportInMemory(QString::fromUtf8(in.pick(extensions)));
            break;
        }
        case opCopy: fController->executeAction(TCommandId::cmdCopyFigure); break;
        case opPenBrush: {
            const int list = in.below(TPenBrushLists::kListCount);
            fController->choosePenBrushItem(list, in.below(TPenBrushLists::itemCount(list)));
            break;
        }
        case opPopup:
            mouse(TMouseKind::mkPress, somewhere(), 0, TMouseButton::mbRight);
            mouse(TMouseKind::mkRelease, somewhere(), 0, TMouseButton::mbRight);
            break;
        case opDrop: {
            static const char *const names[] = { "a.znt", "b.znt", "picture.png", "c" };
            QStringList paths;
            for (int i = 0, n = 1 + in.below(2); i < n; ++i)
                paths << QDir(fEnv.folder).filePath(QString::fromUtf8(in.pick(names)));
            fController->openDroppedFiles(paths);
            break;
        }
        default: break;
        }
    }

    // The files in the scratch folder that are documents now.
    std::map<QString, QByteArray> documentsInFolder()
    {
        std::map<QString, QByteArray> documents;
        const QDir dir(fEnv.folder);
        for (const QString &name : dir.entryList(QDir::Files)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            try {
                TFileReader(dir.filePath(name), fEnv.factory).readBytes(bytes);
                documents[dir.filePath(name)] = bytes;
            } catch (const EZarnoBase &) { }
        }
        return documents;
    }

    // What copyFigure does for PNG and SVG, in every format: the drawing
    // goes to memory, the document and the screen stay as they were.
    void exportInMemory(const QString &extension)
    {
        TGraphicfileFacade &facade = fController->graphicfile();
        auto *area = dynamic_cast<TShapePrintArea *>(field().printArea());
        fScreen.prepareDraw();
        const TExportRectangle rectangle = exportRectangle(fScreen, area);
        const TGraphicfileProperty property = area ? area->property() : TGraphicfileProperty();
        facade.chooseInMemory(extension);
        TGraphicfileAdapter *surface = facade.surface();
        try {
            const TExportScope exporting(fModel);
            fController->setSurface(surface);
            drawAndSaveGraphicfile(field(), facade, rectangle, property);
        } catch (const EFileStreamError &) {
            // Said to the user with a message, as the controller does.
            fController->setSurface(&fScreen);
            facade.finish();
            fScreen.prepareDraw();
            fController->refreshChanged();
            return;
        } catch (...) {
            fController->setSurface(&fScreen);
            facade.finish();
            fScreen.prepareDraw();
            throw;
        }
        fController->setSurface(&fScreen);
        fScreen.prepareDraw();
        fController->refreshChanged();
        if (surface->takeBytes().isEmpty())
            broken("an export that reports success holds an image", fStep + extension);
    }

    std::unique_ptr<TZarnofile> readBack(const QByteArray &state, const char *promise)
    {
        try {
            return TFileReader(fController->document().documentFileName(), fEnv.factory)
                .readState(state);
        } catch (const EZarnoBase &e) {
            if (const char *dump = getenv("ZARNO_FUZZ_DUMP")) {
                QFile out(QString::fromLocal8Bit(dump));
                if (out.open(QIODevice::WriteOnly))
                    out.write(state);
            }
            broken(promise,
                fStep + QStringLiteral(": ") + e.message() + QStringLiteral("\n--- state ---\n")
                    + textOf(state).left(4000));
        }
    }

    void checkDocument(const char *)
    {
        QByteArray state;
        try {
            state = TDocumentWriter::state(fController->document());
        } catch (const EZarnoBase &e) {
            broken("every document can be written", fStep + QStringLiteral(": ") + e.message());
        }
        // Reading is the costly part: each state is read once.
        if (state != fLastRead) {
            const std::unique_ptr<TZarnofile> back
                = readBack(state, "what the program writes, it reads back (the document)");
            const QByteArray again = TDocumentWriter::state(*back);
            if (again != state)
                broken("writing what was read gives the same bytes",
                    fStep + QStringLiteral(": ") + firstDifference(state, again));
            fLastRead = state;
        }
        const TUndoHistory &history = fController->history();
        if (history.current() != fLastRecorded) {
            fLastRecorded = history.current();
            if (fLastRecorded != fLastRead)
                readBack(fLastRecorded, "every undo state reads back");
        }
        // With no step to undo, the current state is where undo ends.
        if (history.undoCount() == 0)
            fFirstState = history.current();
    }

    void checkNothingWrittenElsewhere()
    {
        QStringList written;
        for (const QString &name :
            QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (!fEnv.currentEntries.contains(name))
                written << name;
        if (!written.isEmpty())
            broken("the program writes files only where the user chose",
                fStep + QStringLiteral(": ") + written.join(QStringLiteral(", "))
                    + QStringLiteral(" in the current folder"));
    }

    void checkFileRoundTrip()
    {
        const QString first = QDir(fEnv.folder).filePath(QStringLiteral("roundtrip-1.znt"));
        const QString second = QDir(fEnv.folder).filePath(QStringLiteral("roundtrip-2.znt"));
        TDocumentWriter::write(fController->document(), first);
        std::unique_ptr<TZarnofile> back;
        try {
            back = TFileReader(first, fEnv.factory).read();
        } catch (const EZarnoBase &e) {
            broken("a saved document opens again", e.message());
        }
        TDocumentWriter::write(*back, second);
        QFile a(first), b(second);
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
            broken("a saved document opens again", QStringLiteral("cannot read the files back"));
        const QByteArray bytesA = a.readAll(), bytesB = b.readAll();
        if (bytesA != bytesB)
            broken("save, open, save gives the same file", firstDifference(bytesA, bytesB));
    }

    void checkUndoToStartAndBack()
    {
        fController->recordEdits();
        const TUndoHistory &history = fController->history();
        if (TDocumentWriter::state(fController->document()) != history.current())
            broken("the undo history holds the document as it is",
                firstDifference(
                    history.current(), TDocumentWriter::state(fController->document())));
        redoToEnd();
        const QByteArray last = TDocumentWriter::state(fController->document());
        if (history.undoCount() == 0)
            fFirstState = history.current();
        for (int guard = history.undoCount(); history.canUndo() && guard >= 0; --guard)
            fController->executeAction(TCommandId::cmdUndo);
        if (history.canUndo())
            broken("undo reaches the first state", QStringLiteral("a step could not be undone"));
        const QByteArray start = TDocumentWriter::state(fController->document());
        if (start != fFirstState)
            broken("undo to the start gives the first state", firstDifference(fFirstState, start));
        redoToEnd();
        const QByteArray end = TDocumentWriter::state(fController->document());
        if (end != last)
            broken("redo to the end gives the last state", firstDifference(last, end));
    }

    void redoToEnd()
    {
        const TUndoHistory &history = fController->history();
        for (int guard = history.redoCount(); history.canRedo() && guard >= 0; --guard)
            fController->executeAction(TCommandId::cmdRedo);
        if (history.canRedo())
            broken("redo reaches the last state", QStringLiteral("a step could not be redone"));
    }

    Environment &fEnv;
    TGuidanceNameCreator fNames;
    TModel fModel;
    test::RecordingWindow fWindow;
    TFixedDrawingBox fBox;
    TDisplayAdapter fScreen;
    std::unique_ptr<TController> fController;
    QString fStep;
    QByteArray fLastRecorded;
    QByteArray fLastRead;
    QByteArray fFirstState;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Environment &env = environment();
    // Every input starts with an empty folder and the program's first label size.
    QDir folder(env.folder);
    for (const QString &name : folder.entryList(QDir::Files))
        folder.remove(name);
    resetRememberedLabelSize();
    input().reset(data, size);
    QElapsedTimer timer;
    timer.start();
    Session session(env);
    if (timing())
        std::fprintf(stderr, "start-up        %8.1f ms\n", timer.nsecsElapsed() / 1e6);
    session.run();
    return 0;
}
