#pragma once

#include "marks/markgeometry.h"
#include "model/curverelations.h"
#include "model/shape.h"

#include <array>
#include <optional>

namespace zarno {

class TShapeFactory;

// What the user sets on a mark: how many arcs, ticks or chevrons, its size
// in millimetres (an angle mark's radius, a right-angle mark's side, a
// tick's length, a chevron's width) and, for an angle mark, whether it
// marks the angle over 180°.
struct TMarkSettings
{
    int count = 1;
    double sizeMm = TMarkGeometry::kAngleRadiusMm;
    bool otherSide = false;

    bool operator==(const TMarkSettings &) const = default;
    // The settings a new mark of the figure type starts with.
    static TMarkSettings initialFor(TFiguretype figureType);
};

// A worksheet mark: an angle mark, a right-angle mark, equal-length ticks
// or parallel chevrons. Its size is on the paper, in millimetres: the same
// on the screen at any zoom and in every export, whatever its size. The
// relation gives it its places in the model; the drawing is worked out
// from them at each drawing.
class TShapeMark : public TShape
{
public:
    explicit TShapeMark(TFiguretype figureType);

    QString className() const override { return QStringLiteral("TShapeMark"); }
    QString shapetypeString() const override { return QStringLiteral("記号"); }
    QString alphabetShapetypeString() const override { return QStringLiteral("K"); }

    TFiguretype kind() const { return fKind; }
    const TMarkSettings &settings() const { return fSettings; }
    void setSettings(const TMarkSettings &settings);

    // The places the mark is drawn from, in model units: the three points
    // of an angle (the vertex second), a segment's ends, or a point on a
    // line with the line's direction. Not placed: nothing is drawn.
    void place(const std::array<TModelPoint, 3> &places)
    {
        fPlaces = places;
        fPlaced = true;
    }
    void unplace() { fPlaced = false; }
    bool isPlaced() const { return fPlaced; }

    // The drawing in millimetres on the paper, for a surface whose model
    // units are modelPerMm long there; nothing while the mark has no shape
    // (an arm of the angle of length 0).
    std::optional<TMarkDrawing> paperDrawing(const TModelPoint &modelPerMm) const;
    // Where an angle mark's measure goes: on the bisector of the marked
    // angle, kMeasureGapMm outside the outermost arc, in model units; the
    // bisector's direction on the paper; and the angle in radians (0 to 2π).
    struct MeasurePlace
    {
        TModelPoint anchor;
        TModelPoint bisector;
        double radians = 0;
    };
    static constexpr double kMeasureGapMm = 1;
    std::optional<MeasurePlace> measurePlace(const TModelPoint &modelPerMm) const;
    // How long a millimetre on the paper is in model units, for a surface
    // with these model units per pixel at the resolution drawn at.
    static TModelPoint modelPerMm(const TModelPoint &modelPerPixel);

    void saveInfo(TAbstractFileWriter &writer) const override;
    void loadInfo(TAbstractXmlNode &node) override;
    double rawDistance(const TModelPoint &point, const TModelPoint &pixelSize) const override;

protected:
    void drawSelected(
        const TDrawStatus &status, TAbstractImageAdapter &surface, TPenBrush &pb) override;
    void drawNormal(const TDrawStatus &status, TAbstractImageAdapter &surface) override;

private:
    void drawWith(TAbstractImageAdapter &surface, TPenBrush &pb, bool fill);
    bool fills() const;

    TFiguretype fKind;
    TMarkSettings fSettings;
    std::array<TModelPoint, 3> fPlaces {};
    bool fPlaced = false;
};

// An angle or right-angle mark from three points, the vertex second.
class TParentDots2Mark : public TCurveRelation
{
public:
    using TCurveRelation::TCurveRelation;
    bool calcChildren(TAbstractImageAdapter *surface) override;
    void setupProperty() override;
};

// Equal-length ticks or parallel chevrons on a line-like shape: at the
// middle of a segment, or of the visible part of a line or ray.
class TParentLine2Mark : public TCurveRelation
{
public:
    using TCurveRelation::TCurveRelation;
    bool calcChildren(TAbstractImageAdapter *surface) override;
    void setupProperty() override;
};

// Descriptor of TParentDots2Mark: three points make an angle or right-angle mark.
class TParentDots2MarkClass : public TCurveRelationClass<TParentDots2Mark>
{
public:
    QString className() const override { return QStringLiteral("TParentDots2Mark"); }
    TFiguretypeSet supportedFigureTypes() const override
    {
        return { TFiguretype::FIG_angleMark, TFiguretype::FIG_rightAngleMark };
    }
    void s_createShapes2shapeList(TShapeStore &outList, TFiguretype figureType, bool interactive,
        const TShapeList &parents) const override;

protected:
    void fillParentRules(TParentShapeInfoList &rules) const override;
};

// Descriptor of TParentLine2Mark: a segment makes equal-length ticks; a
// segment, line, ray or arrow makes parallel chevrons.
class TParentLine2MarkClass : public TCurveRelationClass<TParentLine2Mark>
{
public:
    explicit TParentLine2MarkClass(TFiguretype figureType)
        : fFigureType(figureType)
    { }
    QString className() const override;
    TFiguretypeSet supportedFigureTypes() const override { return { fFigureType }; }
    void s_createShapes2shapeList(TShapeStore &outList, TFiguretype figureType, bool interactive,
        const TShapeList &parents) const override;

protected:
    void fillParentRules(TParentShapeInfoList &rules) const override;

private:
    TFiguretype fFigureType;
};

void registerMarkRelationClasses(TShapeFactory &factory);

} // namespace zarno
