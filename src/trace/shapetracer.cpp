/*
 * Implements a tracer mark that records the successive positions of one parent shape and draws
 * them as a locus, together with its relation and relation class. The class checks for exactly one
 * parent of a supported kind, picks a tracer for it through tracerFor and builds the mark with its
 * relation. On screen surfaces beforeDraw and afterDraw bracket a pass over the shared
 * TTraceAdapter layer, and drawMark copies the surface's view onto that layer and lets
 * recordAndDraw record and draw according to the draw status; output surfaces get the locus drawn
 * on them directly. saveInfo and loadInfo keep the records as comma-separated number lines inside
 * a traceRecords tag.
 */
#include "trace/shapetracer.h"

#include "base/fileio.h"
#include "base/penbrush.h"
#include "core/exceptions.h"
#include "core/safeformat.h"
#include "graphs/shapefunction.h"
#include "model/shapefactory.h"
#include "model/shapeline.h"
#include "model/shapestore.h"
#include "platform/bitmap.h"
#include "trace/traceadapter.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <map>
#include <utility>

namespace zarno {

namespace {

const QString kRecordsTag = QStringLiteral("traceRecords");
const QString kRecordTag = QStringLiteral("r");

bool clearsLayer(TCurrentDrawStatus s)
{
    // beginPass is told to blank the layer for these statuses; Dragging and Ordinary keep what
    // earlier passes drew.
    return s == TCurrentDrawStatus::Scrolling || s == TCurrentDrawStatus::FullRefresh
        || s == TCurrentDrawStatus::ZoomStep || s == TCurrentDrawStatus::DocumentChanged;
}

QString valuesText(const QList<double> &values)
{
    // Shortest 'g' text reads back to the same double, so a save and load round-trip exactly;
    // {1.5, -0.1} becomes "1.5,-0.1".
    QStringList parts;
    for (double v : values)
        parts << QString::number(v, 'g', QLocale::FloatingPointShortest);
    return parts.join(QLatin1Char(','));
}

} // namespace

// ---- the mark

TShapeTracer::TShapeTracer()
    : TShape(TShapetype::SHAPE_tracer)
{
    setPropertyType(TPropertyType::Tracer);
    TPenBrush &pb = penBrush();
    pb.setPenColor(65280);
    pb.setPenStyle(TPenStyle::psSolid);
    pb.setBrushStyle(TBrushStyle::bsClear);
    pb.setViewType(TViewType::vtVisible);
    // A locus has a colour and a width, nothing else.
    pb.setStates({ TPenBrushState::pbSelect, TPenBrushState::pbSelect, TPenBrushState::pbDisable,
        TPenBrushState::pbDisable, TPenBrushState::pbDisable, TPenBrushState::pbDisable,
        TPenBrushState::pbDisable });
}

TShapeTracer::~TShapeTracer()
{
    // What the layer shows of this locus goes with it.
    TTraceAdapter::instance().invalidate();
}

TParentSomething2tracer *TShapeTracer::tracerRelation() const
{
    // Null when the mark has no relation or one of another kind, so every caller checks.
    return dynamic_cast<TParentSomething2tracer *>(relation());
}

bool TShapeTracer::acceptsRelation(const TAbstractParents2Children &relation) const
{
    return dynamic_cast<const TParentSomething2tracer *>(&relation) != nullptr;
}

void TShapeTracer::eraseTrace()
{
    // Only a locus that had records marks the document changed; the layer is invalidated either
    // way.
    if (TParentSomething2tracer *r = tracerRelation(); r && r->tracer().count() > 0) {
        r->clearRecords();
        changed();
    }
    TTraceAdapter::instance().invalidate();
}

void TShapeTracer::beforeDraw(const TDrawStatus &status, TAbstractImageAdapter &surface)
{
    // Output surfaces never touch the layer; drawMark draws their loci straight onto them.
    if (!surface.isOutput())
        TTraceAdapter::instance().beginPass(clearsLayer(status.value), surface);
}

void TShapeTracer::afterDraw(const TDrawStatus &, TAbstractImageAdapter &surface)
{
    // Gated on the same isOutput test as beforeDraw, so every beginPass gets its endPass.
    if (!surface.isOutput())
        TTraceAdapter::instance().endPass(surface);
}

void TShapeTracer::drawNormal(const TDrawStatus &status, TAbstractImageAdapter &surface)
{
    drawMark(status, surface, false);
}

void TShapeTracer::drawSelected(
    const TDrawStatus &status, TAbstractImageAdapter &surface, TPenBrush &)
{
    drawMark(status, surface, true);
}

void TShapeTracer::drawMark(
    const TDrawStatus &status, TAbstractImageAdapter &surface, bool selected)
{
    TParentSomething2tracer *rel = tracerRelation();
    if (!rel)
        return;
    // Comparing the count after drawing tells whether this draw recorded anything.
    const int before = rel->tracer().count();
    if (surface.isOutput()) {
        // An image file gets its loci drawn straight onto it: a vector file
        // keeps them as lines and dots, and the screen's layer stays as it is.
        rel->recordAndDraw(status.value, true, surface, penBrush());
    } else {
        TTraceAdapter &layer = TTraceAdapter::instance();
        // The layer takes the surface's viewer type, view parameters and pixel ratio before
        // anything is drawn, so its pixels line up with the surface's.
        layer.FViewerType = surface.FViewerType;
        surface.paramCopyTo(layer);
        layer.setPixelRatio(surface.pixelRatio());
        layer.markNotEmpty();
        rel->recordAndDraw(status.value, layer.isRebuilding(), layer, penBrush());
    }
    if (rel->tracer().count() != before)
        changed(); // the records are part of the document
    // A graph with no point in view gives the icon no place: none is drawn
    // (and none can be hit) until it has one.
    const bool placed = std::isfinite(fMarkPosition.x) && std::isfinite(fMarkPosition.y);
    const TBitmap &mark = icon(selected, surface.pixelRatio());
    // The negative pixel offset lifts the icon by its own height from the mark position.
    if (surface.FPreview == 0 && placed)
        surface.drawBitmapOffsetPx(mark, fMarkPosition, QPoint(0, -mark.height()));
    const TModelPoint mpp = surface.getModelPerLogicalPixel();
    // Recomputed on every draw from the current logical pixel size, so the extent follows zooming.
    fMarkExtent = { 0, 0, kIconWidth * mpp.x, -kIconHeight * mpp.y };
}

double TShapeTracer::rawDistance(const TModelPoint &point, const TModelPoint &pixelSize) const
{
    const double w = kIconWidth * pixelSize.x, h = kIconHeight * pixelSize.y;
    // Strict comparisons: a point on the icon's edge misses. A NaN mark position fails every
    // comparison, so an unplaced mark is never hit.
    const bool inside = point.x > fMarkPosition.x && point.x < fMarkPosition.x + w
        && point.y > fMarkPosition.y && point.y < fMarkPosition.y + h;
    // A fixed pair of distances, with no gradation outside the icon.
    return inside ? 0 : 100;
}

const TBitmap &TShapeTracer::icon(bool selected, double ratio)
{
    // Drawn from the picture at the device size, so that it stays sharp
    // on a dense screen; one pair per ratio met.
    static std::map<std::pair<bool, double>, std::unique_ptr<TBitmap>> icons;
    // Keyed on the exact ratio; a new slot is null until rendered, and the map's unique_ptrs keep
    // returned references valid for the program's lifetime.
    std::unique_ptr<TBitmap> &slot = icons[{ selected, ratio }];
    if (!slot) {
        // Sizes round to whole device pixels: 21 logical pixels at ratio 1.5 is 31.5, so 32.
        slot = std::make_unique<TBitmap>(
            int(std::lround(kIconWidth * ratio)), int(std::lround(kIconHeight * ratio)));
        slot->renderSvg(QStringLiteral(":/trace/")
            + QLatin1String(selected ? "shapeTracerSelected" : "shapeTracer")
            + QStringLiteral(".svg"));
    }
    return *slot;
}

void TShapeTracer::saveInfo(TAbstractFileWriter &writer) const
{
    TShape::saveInfo(writer);
    TParentSomething2tracer *rel = tracerRelation();
    if (!rel || rel->tracer().count() == 0)
        return; // a mark without a locus is written as before records were kept
    const TAbstractTracer &tracer = rel->tracer();
    QStringList lines;
    // Records go out in arrival order; one whose values come back empty is skipped, and if none
    // remain no tag is written.
    for (const TAbstractTraceRecordOf *r : tracer.list().inArrivalOrder()) {
        const QList<double> values = tracer.valuesOf(*r);
        if (!values.isEmpty())
            lines << valuesText(values);
    }
    if (lines.isEmpty())
        return;
    writer.openTag(kRecordsTag);
    for (const QString &line : lines) {
        writer.writeString(kRecordTag, line);
        writer.newLine();
    }
    writer.closeTag(kRecordsTag);
}

void TShapeTracer::loadInfo(TAbstractXmlNode &node)
{
    // Older documents have no records: the locus starts empty.
    if (TAbstractXmlNode *records = node.getThisTagNodePermitNil(kRecordsTag)) {
        TParentSomething2tracer *rel = tracerRelation();
        // Each child must be an <r> value element holding one record; anything else raises a
        // format error.
        for (TAbstractXmlNode *r : records->children()) {
            if (r->tagName() != kRecordTag || !r->isValueElement())
                r->raiseFormatError(safeFormat(
                    QStringLiteral("軌跡の記録に<%s>は置けません。"), { fmtArg(r->tagName()) }));
            QList<double> values;
            bool ok = true;
            // Parsing stops at the first part that is not a number: "1.5,x" fails on x, and an
            // empty text splits into one empty part, which fails too.
            for (const QString &part : r->valueText().split(QLatin1Char(','))) {
                values << part.toDouble(&ok);
                if (!ok)
                    break;
            }
            std::unique_ptr<TAbstractTraceRecordOf> record
                = ok && rel ? rel->tracer().fromValues(rel->traced(), values) : nullptr;
            if (!record)
                r->raiseFormatError(safeFormat(
                    QStringLiteral("軌跡の記録(%s)が読めません。"), { fmtArg(r->valueText()) }));
            rel->tracer().addRecord(std::move(record));
        }
    }
    // The base shape's data is read after the records.
    TShape::loadInfo(node);
}

// ---- the relation

TParentSomething2tracer::TParentSomething2tracer(const TRelationClass &cls, TFiguretype figureType)
    : TParents2Children(figureType)
    , fClass(cls)
{ }

TShape &TParentSomething2tracer::traced() const
{
    // The rules admit exactly one parent; the mark must already have it.
    return *myShape()->parents().first();
}

std::unique_ptr<TAbstractTracer> TParentSomething2tracer::tracerFor(const TShape &traced)
{
    // Lines are traced only for the btAll and btOneSide kinds and functions only for the listed
    // figure types; a null result is how the class refuses a parent.
    switch (traced.shapeType()) {
    case TShapetype::SHAPE_dot: return std::make_unique<TTracerOfDot>();
    case TShapetype::SHAPE_line: {
        // The static cast relies on every SHAPE_line shape being a TShapeLine.
        const TBoundaryType t = static_cast<const TShapeLine &>(traced).getLineKind();
        if (t == TBoundaryType::btAll || t == TBoundaryType::btOneSide)
            return std::make_unique<TTracerOfCyokusen>();
        return nullptr;
    }
    case TShapetype::SHAPE_senbun: return std::make_unique<TTracerOfCyokusen>();
    case TShapetype::SHAPE_circle: return std::make_unique<TTracerOfCircle>();
    case TShapetype::SHAPE_ellipse: return std::make_unique<TTracerOfEllipse>();
    case TShapetype::SHAPE_function:
        switch (traced.getFigureType()) {
        case TFiguretype::FIG_function:
        case TFiguretype::FIG_functionY: return std::make_unique<TTracerOfFunction>();
        case TFiguretype::FIG_seishiki: return std::make_unique<TTracerOfSeishiki>();
        case TFiguretype::FIG_shapeVariable2function:
            return std::make_unique<TTracerOfSomething2function>();
        default: return nullptr;
        }
    default: return nullptr;
    }
}

std::unique_ptr<TAbstractTracer> TParentSomething2tracer::createTracerFor(const TShape &traced)
{
    if (std::unique_ptr<TAbstractTracer> t = tracerFor(traced))
        return t;
    // Reached only for the null cases of tracerFor; each branch names the kind, figure type or
    // shape type that was refused.
    const QString method = QStringLiteral("createShapes2shapeList");
    const QString cls = QStringLiteral("TParentSomething2tracer");
    switch (traced.shapeType()) {
    case TShapetype::SHAPE_line:
        throw ESouteigai(cls,
            { fmtArg(TEnumConverter<TBoundaryType>::name(
                static_cast<const TShapeLine &>(traced).getLineKind())) },
            QStringLiteral("直線境界タイプ(%s)の軌跡はサポートしていません。"), method);
    case TShapetype::SHAPE_function:
        throw ESouteigai(cls, { fmtArg(TEnumConverter<TFiguretype>::name(traced.getFigureType())) },
            QStringLiteral("図形(%s)はサポートしていません。"), method);
    default:
        throw ESouteigai(cls, { fmtArg(TEnumConverter<TShapetype>::name(traced.shapeType())) },
            QStringLiteral("形(%s)はサポートしていません。"), method);
    }
}

void TParentSomething2tracer::recordAndDraw(
    TCurrentDrawStatus status, bool rebuilding, TAbstractImageAdapter &layer, TPenBrush &penBrush)
{
    TShape &shape = traced();
    // fTracer must already be set: the class sets it before the relation first draws.
    TAbstractTracer &t = *fTracer;
    switch (status) {
    case TCurrentDrawStatus::Dragging:
        // A rebuilt layer gets the thinned history back before the current position is recorded
        // and drawn.
        if (rebuilding)
            t.drawThinned(layer, shape, penBrush);
        t.recordAndDrawCurrent(layer, penBrush, shape);
        break;
    case TCurrentDrawStatus::Scrolling:
    case TCurrentDrawStatus::FullRefresh:
    case TCurrentDrawStatus::ZoomStep:
        t.record(shape);
        t.drawThinned(layer, shape, penBrush);
        break;
    case TCurrentDrawStatus::DocumentChanged: {
        t.record(shape);
        t.drawAll(layer, shape, penBrush);
        // The shape's own trace record, owned here and freed at the end of this case, is drawn on
        // top when it is of the kind the tracer handles.
        std::unique_ptr<TTraceRecord> extra(shape.traceRecord());
        if (auto *r = dynamic_cast<TAbstractTraceRecordOf *>(extra.get()))
            t.drawRecord(layer, penBrush, *r, shape);
        break;
    }
    case TCurrentDrawStatus::Ordinary:
        // The layer keeps what earlier draws put on it, unless it had to
        // be blanked for this one.
        if (rebuilding)
            t.drawAll(layer, shape, penBrush);
        break;
    }
}

bool TParentSomething2tracer::calcChildren(TAbstractImageAdapter *)
{
    auto *mark = static_cast<TShapeTracer *>(myShape());
    // The mark is placed only with a tracer and exactly one parent; the relation reports itself
    // valid either way and ignores the surface.
    if (fTracer && mark->parents().count() == 1)
        mark->setMarkPosition(fTracer->placeMark(traced()));
    setValid(true);
    return true;
}

// ---- the class

std::unique_ptr<TAbstractParents2Children> TParentSomething2tracerClass::createRelation(
    TFiguretype figureType) const
{
    return std::make_unique<TParentSomething2tracer>(*this, figureType);
}

void TParentSomething2tracerClass::fillParentRules(TParentShapeInfoList &rules) const
{
    // One parent, of one of these six shape types.
    rules.add({ TShapetype::SHAPE_dot, TShapetype::SHAPE_line, TShapetype::SHAPE_senbun,
                  TShapetype::SHAPE_circle, TShapetype::SHAPE_ellipse, TShapetype::SHAPE_function },
        1, 1);
}

bool TParentSomething2tracerClass::isMyParentShapes(const TShapeList *shapes) const
{
    // Requires a tracer kind for the shape as well, so unsupported line kinds and function figure
    // types are refused before creation.
    return TRelationClass::isMyParentShapes(shapes) && shapes->count() == 1
        && TParentSomething2tracer::tracerFor(*shapes->first()) != nullptr;
}

bool TParentSomething2tracerClass::acceptsParents(const TShapeList &parents) const
{
    // The same test as isMyParentShapes, applied to a parent list.
    return TRelationClass::acceptsParents(parents) && parents.count() == 1
        && TParentSomething2tracer::tracerFor(*parents.first()) != nullptr;
}

void TParentSomething2tracerClass::s_createShapes2shapeList(
    TShapeStore &outList, TFiguretype figureType, bool interactive, const TShapeList &parents) const
{
    checkSupported(figureType);
    if (parents.count() != 1)
        throw ESouteigai(className(), { fmtArg(parents.count()) }, QStringLiteral("親が%d個です。"),
            QStringLiteral("createShapes2shapeList"));
    // Throws for a parent with no tracer kind, before any mark exists.
    std::unique_ptr<TAbstractTracer> tracer
        = TParentSomething2tracer::createTracerFor(*parents.first());
    // A mark the user makes holds where its shape stands from the start, as
    // the first drawing would record it: the state the construction leaves
    // is then the one undo and redo bring back, and a restored mark's
    // drawing finds nothing new to record. A mark read from a document
    // holds the records the document gives.
    if (interactive && parents.first()->isDrawable())
        tracer->record(*parents.first());
    auto mark = std::make_unique<TShapeTracer>();
    auto *relation = static_cast<TParentSomething2tracer *>(attachNew(figureType, *mark));
    // The tracer is set before calcChildren, which needs it to place the mark.
    relation->setTracer(std::move(tracer));
    relation->setRelation(mark.get(), parents);
    relation->calcChildren(nullptr);
    // The mark goes to the store only after its relation and position are set up.
    outList.add(std::move(mark));
}

void registerTraceRelationClasses(TShapeFactory &factory)
{
    // Registers the one relation class that makes tracer marks.
    factory.registerClass(std::make_unique<TParentSomething2tracerClass>());
}

} // namespace zarno
