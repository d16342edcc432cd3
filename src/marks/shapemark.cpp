/*
 * Implements worksheet marks: angle arcs, right-angle squares, equal-length ticks and parallel
 * chevrons, whose geometry is worked out in paper millimetres. A relation places the mark in model
 * units. TParentDots2Mark passes three point positions, and TParentLine2Mark passes a segment's
 * ends or a point with the line's direction. At each drawing and hit test, modelPerMm turns the
 * surface's model-per-pixel size and the current DPI into a scale. paperDrawing then converts the
 * places to millimetres and asks TMarkGeometry for strokes and fills, which drawWith scales back
 * to model units. Settings are edited through a swappable dialog facade held in one function-local
 * static, and setSettings clamps whatever it receives.
 */
#include "marks/shapemark.h"

#include "base/fileio.h"
#include "core/safeformat.h"
#include "marks/markdialog.h"
#include "marks/markmeasure.h"
#include "model/geometry/mathcyokusen.h"
#include "model/geometry/segmentclip.h"
#include "model/shapedot.h"
#include "model/shapefactory.h"
#include "model/shapeline.h"
#include "model/shapestore.h"
#include "render/dpi.h"

#include <cmath>

namespace zarno {

namespace {

constexpr auto S = TPenBrushState::pbSelect;
constexpr auto D = TPenBrushState::pbDisable;

// The two kinds that enclose an area. Only these get the brush states in the constructor and can
// report fills().
bool isAngleKind(TFiguretype t)
{
    return t == TFiguretype::FIG_angleMark || t == TFiguretype::FIG_rightAngleMark;
}

// A function-local static, so install and edit share one slot without a global built at load time.
// It stays empty until install is called, and edit then returns false for every edit.
std::unique_ptr<TMarkDialogFacade> &markDialog()
{
    static std::unique_ptr<TMarkDialogFacade> dialog;
    return dialog;
}

// Divides by the per-axis scale, turning model coordinates into millimetres on the paper; for
// example, (3, 1) with modelPerMm (0.5, 0.5) gives (6, 2). Callers must pass positive scales;
// paperDrawing checks them first.
TModelPoint toPaper(const TModelPoint &p, const TModelPoint &modelPerMm)
{
    return { p.x / modelPerMm.x, p.y / modelPerMm.y };
}

// Opens the dialog on the mark's settings and applies what it confirms.
void editMarkOf(TShape *shape)
{
    // The cast assumes the relation's shape is a mark, which holds because buildMark makes every
    // shape these relations get. setSettings runs only on a confirmed edit, so it clamps the
    // values and calls changed() just then.
    auto &mark = static_cast<TShapeMark &>(*shape);
    TMarkSettings settings = mark.settings();
    if (TMarkDialogFacade::edit(mark.kind(), settings))
        mark.setSettings(settings);
}

// A mark of the figure type with its relation wired to the parents.
void buildMark(
    const TRelationClass &cls, TShapeStore &out, TFiguretype figureType, const TShapeList &parents)
{
    // The relation is created and wired to the parents before the store takes ownership, while the
    // mark can still be reached through the unique pointer.
    auto mark = std::make_unique<TShapeMark>(figureType);
    cls.attachNew(figureType, *mark)->setRelation(mark.get(), parents);
    out.add(std::move(mark));
}

} // namespace

std::unique_ptr<TMarkDialogFacade> TMarkDialogFacade::install(
    std::unique_ptr<TMarkDialogFacade> dialog)
{
    // The new dialog takes the slot, and the previous one goes back to the caller. Installing a
    // null pointer removes the dialog, so later edits count as cancelled.
    std::swap(markDialog(), dialog);
    return dialog;
}

bool TMarkDialogFacade::edit(TFiguretype kind, TMarkSettings &settings)
{
    if (!markDialog())
        return false;
    // Works on a copy, so a dialog that alters the values and then reports cancel leaves the
    // caller's settings as they were.
    TMarkSettings edited = settings;
    if (!markDialog()->editMark(kind, edited))
        return false;
    settings = edited;
    return true;
}

TMarkSettings TMarkSettings::initialFor(TFiguretype figureType)
{
    TMarkSettings s;
    switch (figureType) {
    case TFiguretype::FIG_rightAngleMark: s.sizeMm = TMarkGeometry::kRightAngleSideMm; break;
    case TFiguretype::FIG_equalLengthMark: s.sizeMm = TMarkGeometry::kTickLengthMm; break;
    case TFiguretype::FIG_parallelMark: s.sizeMm = TMarkGeometry::kChevronSizeMm; break;
    // Angle marks, and any kind not listed, start with the angle radius.
    default: s.sizeMm = TMarkGeometry::kAngleRadiusMm; break;
    }
    return s;
}

TShapeMark::TShapeMark(TFiguretype figureType)
    : TShape(TShapetype::SHAPE_mark)
    , fKind(figureType)
    , fSettings(TMarkSettings::initialFor(figureType))
{
    setPropertyType(TPropertyType::Mark);
    // Angle and right-angle marks can be filled with the brush; ticks and
    // chevrons are strokes only.
    if (isAngleKind(figureType))
        penBrush().setStates({ S, S, S, S, S, D, S });
    else
        penBrush().setStates({ S, S, S, D, D, D, S });
    // The brush starts clear, so a new angle mark is outline only until a brush style is chosen;
    // fills() tests for exactly this style.
    penBrush().setBrushStyle(TBrushStyle::bsClear);
}

void TShapeMark::setSettings(const TMarkSettings &settings)
{
    // A count of 0 becomes 1, and one above kMaxCount becomes kMaxCount.
    fSettings.count = std::clamp(settings.count, 1, TMarkGeometry::kMaxCount);
    // std::clamp passes NaN through unchanged, so a non-finite size is replaced by the kind's
    // initial size instead.
    fSettings.sizeMm = std::isfinite(settings.sizeMm)
        ? std::clamp(settings.sizeMm, TMarkGeometry::kMinSizeMm, TMarkGeometry::kMaxSizeMm)
        : TMarkSettings::initialFor(fKind).sizeMm;
    // The over-180° choice is kept only for angle marks; a right-angle mark, ticks or chevrons
    // always get false.
    fSettings.otherSide = settings.otherSide && fKind == TFiguretype::FIG_angleMark;
    changed();
}

TModelPoint TShapeMark::modelPerMm(const TModelPoint &modelPerPixel)
{
    const TModelPoint dpi = TDpi::current();
    // Model units per pixel times pixels per inch, divided by 25.4 mm per inch. For example, 0.01
    // model units per pixel at 96 dpi gives about 0.0378 per mm. abs drops the sign of a flipped
    // axis.
    return { std::abs(modelPerPixel.x) * dpi.x / 25.4, std::abs(modelPerPixel.y) * dpi.y / 25.4 };
}

std::optional<TMarkDrawing> TShapeMark::paperDrawing(const TModelPoint &modelPerMm) const
{
    // Written as !(x > 0), the test also rejects NaN scales. An unplaced mark has no drawing.
    if (!fPlaced || !(modelPerMm.x > 0) || !(modelPerMm.y > 0))
        return std::nullopt;
    // The third place is converted even for tick and chevron marks, which leave it empty and pass
    // only a and b on.
    const TModelPoint a = toPaper(fPlaces[0], modelPerMm);
    const TModelPoint b = toPaper(fPlaces[1], modelPerMm);
    const TModelPoint c = toPaper(fPlaces[2], modelPerMm);
    switch (fKind) {
    case TFiguretype::FIG_angleMark:
        return TMarkGeometry::angle(
            a, b, c, fSettings.count, fSettings.sizeMm, fSettings.otherSide);
    case TFiguretype::FIG_rightAngleMark:
        return TMarkGeometry::rightAngle(a, b, c, fSettings.sizeMm);
    case TFiguretype::FIG_equalLengthMark:
        return TMarkGeometry::equalLength(a, b, fSettings.count, fSettings.sizeMm);
    case TFiguretype::FIG_parallelMark:
        // The second place is a direction: scaled, not moved.
        return TMarkGeometry::parallel(a, b, fSettings.count, fSettings.sizeMm);
    default: return std::nullopt;
    }
}

std::optional<TShapeMark::MeasurePlace> TShapeMark::measurePlace(
    const TModelPoint &modelPerMm) const
{
    // Only angle marks have a measure, and only when a drawing exists: placed, with a valid scale
    // and arms of non-zero length.
    if (fKind != TFiguretype::FIG_angleMark || !paperDrawing(modelPerMm))
        return std::nullopt;
    const TModelPoint p1 = toPaper(fPlaces[0], modelPerMm);
    const TModelPoint v = toPaper(fPlaces[1], modelPerMm);
    const TModelPoint p3 = toPaper(fPlaces[2], modelPerMm);
    const double sweep = TMarkGeometry::angleSweep(p1, v, p3, fSettings.otherSide);
    // The direction from the vertex to the first point, turned by half the sweep, points along the
    // bisector; the sign of the sweep decides which way it turns.
    const double middle = std::atan2(p1.y - v.y, p1.x - v.x) + sweep / 2;
    const TModelPoint bisector { std::cos(middle), std::sin(middle) };
    // The outermost arc's radius plus the measure gap. With a count of 1 and a size of 8 mm, reach
    // is 8 + 1 = 9 mm.
    const double reach
        = fSettings.sizeMm + (fSettings.count - 1) * TMarkGeometry::kArcGapMm + kMeasureGapMm;
    // The anchor is computed in paper millimetres and then multiplied back into model units per
    // axis.
    const TModelPoint at { (v.x + reach * bisector.x) * modelPerMm.x,
        (v.y + reach * bisector.y) * modelPerMm.y };
    return MeasurePlace { at, bisector, std::abs(sweep) };
}

bool TShapeMark::fills() const
{
    return isAngleKind(fKind) && penBrush().getBrushStyle() != TBrushStyle::bsClear;
}

// The mark tag comes before the base shape's data; loadInfo reads them in this same order.
void TShapeMark::saveInfo(TAbstractFileWriter &w) const
{
    w.openTag(QStringLiteral("mark"));
    w.writeInteger(QStringLiteral("count"), fSettings.count);
    w.writeDouble(QStringLiteral("sizeMm"), fSettings.sizeMm);
    w.writeBool(QStringLiteral("otherSide"), fSettings.otherSide);
    w.closeTag(QStringLiteral("mark"));
    w.newLine();
    TShape::saveInfo(w);
}

void TShapeMark::loadInfo(TAbstractXmlNode &node)
{
    TAbstractXmlNode &mark = node.getThisTagNode(QStringLiteral("mark"));
    TMarkSettings s;
    s.count = mark.readInteger(QStringLiteral("count"));
    s.sizeMm = mark.readDouble(QStringLiteral("sizeMm"));
    s.otherSide = mark.readBool(QStringLiteral("otherSide"));
    // Out-of-range stored values raise a format error instead of being clamped quietly. The !(min
    // <= size <= max) form also catches a NaN size.
    if (s.count < 1 || s.count > TMarkGeometry::kMaxCount
        || !(s.sizeMm >= TMarkGeometry::kMinSizeMm && s.sizeMm <= TMarkGeometry::kMaxSizeMm)
        || (s.otherSide && fKind != TFiguretype::FIG_angleMark))
        mark.raiseFormatError(QStringLiteral("記号の設定が正しくありません。"));
    mark.checkAllRead(className(), QStringLiteral("loadInfo"));
    // Valid values pass setSettings unchanged; the call also raises changed().
    setSettings(s);
    TShape::loadInfo(node);
}

double TShapeMark::rawDistance(const TModelPoint &point, const TModelPoint &pixelSize) const
{
    const TModelPoint perMm = modelPerMm(pixelSize);
    std::optional<TMarkDrawing> drawing = paperDrawing(perMm);
    // A fixed 100 is returned when nothing can be hit.
    if (!isDrawable() || !drawing)
        return 100;
    if (!fills())
        drawing->fills.clear();
    const double mm = TMarkGeometry::distance(*drawing, toPaper(point, perMm));
    // The distance comes back in millimetres and is turned into model units with the x scale only.
    return mm * perMm.x;
}

void TShapeMark::drawWith(TAbstractImageAdapter &surface, TPenBrush &pb, bool fill)
{
    const TModelPoint perMm = modelPerMm(surface.getModelPerPixel());
    const std::optional<TMarkDrawing> drawing = paperDrawing(perMm);
    if (!drawing)
        return;
    // Converts one millimetre path back to model coordinates per axis and draws it either closed
    // or open.
    auto drawPath = [&](const QList<TModelPoint> &path, bool closed) {
        std::vector<double> xs, ys;
        xs.reserve(path.size());
        ys.reserve(path.size());
        for (const TModelPoint &p : path) {
            xs.push_back(p.x * perMm.x);
            ys.push_back(p.y * perMm.y);
        }
        const int last = int(path.size()) - 1;
        if (closed)
            surface.drawPolygon(pb, {}, last, xs.data(), ys.data());
        else
            surface.drawPolyline(pb, {}, last, xs.data(), ys.data());
    };
    // Fills go first, so the strokes are painted over them.
    if (fill)
        for (const QList<TModelPoint> &f : drawing->fills)
            drawPath(f, true);
    for (const QList<TModelPoint> &s : drawing->strokes)
        drawPath(s, false);
}

void TShapeMark::drawSelected(
    const TDrawStatus &status, TAbstractImageAdapter &surface, TPenBrush &pb)
{
    // The selection pen draws the strokes first, without fill; the normal drawing is then painted
    // on top of them.
    drawWith(surface, pb, false);
    drawNormal(status, surface);
}

void TShapeMark::drawNormal(const TDrawStatus &, TAbstractImageAdapter &surface)
{
    drawWith(surface, penBrush(), fills());
}

bool TParentDots2Mark::calcChildren(TAbstractImageAdapter *)
{
    auto &mark = static_cast<TShapeMark &>(*myShape());
    // The dots give the places in order, so the second dot is the vertex. Validity is left to the
    // relation and only reported here.
    mark.place({ dot(0).getXY(), dot(1).getXY(), dot(2).getXY() });
    return isValid();
}

void TParentDots2Mark::setupProperty()
{
    editMarkOf(myShape());
}

bool TParentLine2Mark::calcChildren(TAbstractImageAdapter *surface)
{
    auto &mark = static_cast<TShapeMark &>(*myShape());
    const TMathCyokusen &line = static_cast<TShapeLine &>(*myShape()->parents().item(0)).line();
    const TBoundaryOfLine &bd = line.boundary;
    // A line built through P1 then P2 travels along (−b, a).
    const TModelPoint direction { -line.b, line.a };
    // A segment has both ends. Chevrons get its midpoint and direction, and ticks get the two
    // ends.
    if (bd.type == TBoundaryType::btBothSides) {
        const TModelPoint p { bd.first.x, bd.first.y };
        const TModelPoint q { bd.second.x, bd.second.y };
        if (mark.kind() == TFiguretype::FIG_parallelMark)
            mark.place({ TModelPoint { (p.x + q.x) / 2, (p.y + q.y) / 2 }, direction, {} });
        else
            mark.place({ p, q, {} });
        return isValid();
    }
    // A line or ray: the middle of the part in view.
    mark.unplace();
    const double n = std::hypot(line.a, line.b);
    if (!surface || !(n > 0) || !std::isfinite(n))
        return isValid();
    const TModelViewRect view = surface->getModelViewRect();
    // min and max put the view's edges in order whichever way the surface's axes run.
    const TClipBox box { std::min(view.left, view.right), std::max(view.left, view.right),
        std::min(view.top, view.bottom), std::max(view.top, view.bottom) };
    const TModelPoint d { direction.x / n, direction.y / n };
    // The start: a ray's end point, or the line's point nearest the view's centre.
    const TModelPoint centre { (box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2 };
    // The view's diagonal, which is long enough that a path of this length from any point in the
    // box leaves it.
    const double reach = std::hypot(box.xMax - box.xMin, box.yMax - box.yMin);
    TModelPoint from, to;
    if (bd.type == TBoundaryType::btOneSide) {
        from = { bd.first.x, bd.first.y };
        // The ray runs from its end point past the far side of the view, however far away that end
        // point lies.
        const double far = std::hypot(centre.x - from.x, centre.y - from.y) + reach;
        to = { from.x + far * d.x, from.y + far * d.y };
    } else {
        // The signed distance from the centre to the line, and the foot of the perpendicular. For
        // the line x − 2 = 0 and centre (5, 3): off = 3 and foot = (2, 3).
        const double off = (line.a * centre.x + line.b * centre.y + line.c) / n;
        const TModelPoint foot { centre.x - off * line.a / n, centre.y - off * line.b / n };
        from = { foot.x - reach * d.x, foot.y - reach * d.y };
        to = { foot.x + reach * d.x, foot.y + reach * d.y };
    }
    const std::optional<TSegmentPart> part = clipSegmentToBox(from, to, box);
    // The line or ray misses the view, so the mark stays unplaced.
    if (!part)
        return isValid();
    // t0 and t1 are parameters along from→to, so their mean is the middle of the visible piece.
    const double t = (part->t0 + part->t1) / 2;
    mark.place({ TModelPoint { from.x + t * (to.x - from.x), from.y + t * (to.y - from.y) },
        direction, {} });
    return isValid();
}

void TParentLine2Mark::setupProperty()
{
    editMarkOf(myShape());
}

void TParentDots2MarkClass::fillParentRules(TParentShapeInfoList &rules) const
{
    // Exactly three dots; their order supplies the vertex as the second.
    rules.add({ TShapetype::SHAPE_dot }, 3, 3);
}

void TParentDots2MarkClass::s_createShapes2shapeList(
    TShapeStore &out, TFiguretype figureType, bool, const TShapeList &parents) const
{
    // The interactive flag is not used, since marks are made without a dialog.
    checkSupported(figureType);
    buildMark(*this, out, figureType, parents);
}

QString TParentLine2MarkClass::className() const
{
    // Gives the two registered instances of this class different names.
    return fFigureType == TFiguretype::FIG_equalLengthMark
        ? QStringLiteral("TParentSegment2EqualLengthMark")
        : QStringLiteral("TParentLine2ParallelMark");
}

void TParentLine2MarkClass::fillParentRules(TParentShapeInfoList &rules) const
{
    // Equal-length ticks only on segments; chevrons also go on lines, arrows and arrow lines.
    if (fFigureType == TFiguretype::FIG_equalLengthMark)
        rules.add({ TShapetype::SHAPE_senbun }, 1, 1);
    else
        rules.add({ TShapetype::SHAPE_line, TShapetype::SHAPE_senbun, TShapetype::SHAPE_arrow,
                      TShapetype::SHAPE_arrowLine },
            1, 1);
}

void TParentLine2MarkClass::s_createShapes2shapeList(
    TShapeStore &out, TFiguretype figureType, bool, const TShapeList &parents) const
{
    checkSupported(figureType);
    buildMark(*this, out, figureType, parents);
}

void registerMarkRelationClasses(TShapeFactory &factory)
{
    // The line descriptor is registered once for each kind it supports, and the measure descriptor
    // is registered beside the mark descriptors.
    factory.registerClass(std::make_unique<TParentDots2MarkClass>());
    factory.registerClass(
        std::make_unique<TParentLine2MarkClass>(TFiguretype::FIG_equalLengthMark));
    factory.registerClass(std::make_unique<TParentLine2MarkClass>(TFiguretype::FIG_parallelMark));
    factory.registerClass(std::make_unique<TParentMark2measureClass>());
}

} // namespace zarno
