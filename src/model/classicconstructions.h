#pragma once

#include "model/relation.h"
#include "model/shapevalues.h"

#include <memory>

namespace zarno {

class TCalcFormulaFacade;
class TShapeDot;

// The constructions every geometry lesson draws with ruler and compass: the
// midpoint, the reflection of a point in a line, a point turned about a
// centre, the perpendicular bisector and the bisector of an angle. Each
// follows its parents; where the construction does not exist (two points
// that coincide, an angle without an arm) the shape hides until it exists
// again. The points cannot be dragged: they move with their parents.
class TClassicConstruction : public TParents2Children
{
public:
    TClassicConstruction(const TRelationClass &cls, TFiguretype figureType)
        : TParents2Children(figureType)
        , fClass(cls)
    { }
    QString className() const override { return fClass.className(); }
    const TRelationClass &relationClass() const override { return fClass; }
    void moveXYOffsetXY_p2dot(TShape &, const TModelPoint &) override { }

protected:
    // Sets the child point, or hides it when the place has no value.
    bool placeDot(double x, double y);
    // Sets the child line through (x, y) along (dx, dy), or hides it.
    bool placeLine(double x, double y, double dx, double dy);
    TModelPoint parentXY(int i) const;

private:
    const TRelationClass &fClass;
};

// The midpoint of two points, or of the ends of a segment (or segment arrow).
class TParentDots2Midpoint : public TClassicConstruction
{
public:
    using TClassicConstruction::TClassicConstruction;
    bool calcChildren(TAbstractImageAdapter *surface) override;
    // Of a segment: its name and "の中点".
    void setGuidanceName(const TShapeList &parents) override;
};

// The mirror image of a point in a line, ray, segment or arrow, each taken
// as its whole line. The point is the first parent.
class TParentDotLine2Reflection : public TClassicConstruction
{
public:
    using TClassicConstruction::TClassicConstruction;
    bool calcChildren(TAbstractImageAdapter *surface) override;
};

// The first point turned about the second, counter-clockwise by an angle in
// degrees given as a formula. The formula may use the attributes of every
// parent (p1.x, p2.y, l1.angle, c1.r …), numbered in parent order; the point
// hides while the formula has no value. In a document the formula is the
// element "angle".
class TParentDots2Rotation : public TClassicConstruction
{
public:
    TParentDots2Rotation(const TRelationClass &cls, TFiguretype figureType);
    ~TParentDots2Rotation() override;

    const QString &angleText() const { return fAngleText; }
    // Compiles the formula against the parents' variables; false when it
    // has an error (the text is kept, the point hides).
    bool setAngleText(const QString &text);
    // The angle in degrees at the parents' present state; NaN without a value.
    double angleDegrees();
    TCalcFormulaFacade &facade() { return *fFacade; }

    bool calcChildren(TAbstractImageAdapter *surface) override;
    // The formula dialog on the angle; a cancel keeps it.
    void setupProperty() override;
    void saveToFile(TAbstractFileWriter &writer) const override;
    void loadFromFile(TAbstractXmlNode &figureNode) override;

private:
    std::unique_ptr<TCalcFormulaFacade> fFacade;
    TShapeValueSetterList fSetters;
    QString fAngleText;
};

// The perpendicular bisector of two points, hidden while they coincide.
class TParentDots2PerpendicularBisector : public TClassicConstruction
{
public:
    using TClassicConstruction::TClassicConstruction;
    bool calcChildren(TAbstractImageAdapter *surface) override;
};

// The interior bisector of the angle P1-P2-P3 at P2, as a whole line; hidden
// while P1 or P3 coincides with P2. A straight angle has the perpendicular
// at P2 as its bisector.
class TParentDots2AngleBisector : public TClassicConstruction
{
public:
    using TClassicConstruction::TClassicConstruction;
    bool calcChildren(TAbstractImageAdapter *surface) override;
};

// ------------------------------------------------------------ descriptors

template <typename Relation> class TClassicConstructionClass : public TRelationClass
{
public:
    std::unique_ptr<TAbstractParents2Children> createRelation(TFiguretype figureType) const override
    {
        return std::make_unique<Relation>(*this, figureType);
    }
};

// Two points, or one segment, make their midpoint.
class TParentDots2MidpointClass : public TClassicConstructionClass<TParentDots2Midpoint>
{
public:
    QString className() const override { return QStringLiteral("TParentDots2Midpoint"); }
    TFiguretypeSet supportedFigureTypes() const override { return { TFiguretype::FIG_midpoint }; }
    void s_createShapes2shapeList(TShapeStore &outList, TFiguretype figureType, bool interactive,
        const TShapeList &parents) const override;
    bool isMyParentShapes(const TShapeList *shapes) const override;
    bool acceptsParents(const TShapeList &parents) const override;

protected:
    void fillParentRules(TParentShapeInfoList &rules) const override;
};

// A point and a line-like shape make the mirror image of the point.
class TParentDotLine2ReflectionClass : public TClassicConstructionClass<TParentDotLine2Reflection>
{
public:
    QString className() const override { return QStringLiteral("TParentDotLine2Reflection"); }
    TFiguretypeSet supportedFigureTypes() const override
    {
        return { TFiguretype::FIG_reflectionDot };
    }
    void s_createShapes2shapeList(TShapeStore &outList, TFiguretype figureType, bool interactive,
        const TShapeList &parents) const override;

protected:
    void fillParentRules(TParentShapeInfoList &rules) const override;
};

// Two points (the one turned, then the centre) and up to three more shapes
// whose attributes the angle may use, five shapes at most; by the user the
// formula dialog asks for the angle first (90 offered), a cancel makes nothing.
class TParentDots2RotationClass : public TClassicConstructionClass<TParentDots2Rotation>
{
public:
    static constexpr int kMaxParents = 5;

    QString className() const override { return QStringLiteral("TParentDots2Rotation"); }
    TFiguretypeSet supportedFigureTypes() const override
    {
        return { TFiguretype::FIG_rotationDot };
    }
    void s_createShapes2shapeList(TShapeStore &outList, TFiguretype figureType, bool interactive,
        const TShapeList &parents) const override;
    bool isMyParentShapes(const TShapeList *shapes) const override;
    bool acceptsParents(const TShapeList &parents) const override;

    // The point without asking, for the program and the tests.
    std::unique_ptr<TShapeDot> createWithAngle(
        const TShapeList &parents, const QString &text) const;

protected:
    void fillParentRules(TParentShapeInfoList &rules) const override;
};

// Two points make their perpendicular bisector.
class TParentDots2PerpendicularBisectorClass
    : public TClassicConstructionClass<TParentDots2PerpendicularBisector>
{
public:
    QString className() const override
    {
        return QStringLiteral("TParentDots2PerpendicularBisector");
    }
    TFiguretypeSet supportedFigureTypes() const override
    {
        return { TFiguretype::FIG_perpendicularBisector };
    }
    void s_createShapes2shapeList(TShapeStore &outList, TFiguretype figureType, bool interactive,
        const TShapeList &parents) const override;

protected:
    void fillParentRules(TParentShapeInfoList &rules) const override;
};

// Three points make the bisector of the angle at the second.
class TParentDots2AngleBisectorClass : public TClassicConstructionClass<TParentDots2AngleBisector>
{
public:
    QString className() const override { return QStringLiteral("TParentDots2AngleBisector"); }
    TFiguretypeSet supportedFigureTypes() const override
    {
        return { TFiguretype::FIG_angleBisector };
    }
    void s_createShapes2shapeList(TShapeStore &outList, TFiguretype figureType, bool interactive,
        const TShapeList &parents) const override;

protected:
    void fillParentRules(TParentShapeInfoList &rules) const override;
};

} // namespace zarno
