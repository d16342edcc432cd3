#pragma once

#include "core/enums.h"
#include "labels/shapewriting.h"

#include <memory>

namespace zarno {

class TShapeMark;

// How an angle's measure is written: in degrees, in radians or as a
// multiple of π (the value labels' number modes), with this many digits
// after the point.
struct TAngleMeasure
{
    static constexpr int kMaxDigits = 5;
    TZahyouScaletype scaletype = TZahyouScaletype::zstDegree;
    int digits = 0;

    bool operator==(const TAngleMeasure &) const = default;
    // The typeset text of an angle given in radians: "60^{\circ}",
    // "1.05", "0.33\pi".
    QString text(double radians) const;
};

// The measure dialog as the label asks for it: the way of writing and the
// label's size in points. Without a registered dialog every edit counts as
// cancelled.
class TAngleMeasureDialogFacade
{
public:
    virtual ~TAngleMeasureDialogFacade() = default;
    virtual bool editMeasure(TAngleMeasure &measure, int &pt) = 0;

    static std::unique_ptr<TAngleMeasureDialogFacade> install(
        std::unique_ptr<TAngleMeasureDialogFacade> dialog);
    // Both change only when the dialog confirms them; the size stays within
    // what a label can have.
    static bool edit(TAngleMeasure &measure, int &pt);
};

// The measure of an angle mark (FIG_angleMark2measure): a label on the
// bisector just outside the arcs, aligned away from the vertex, whose text is
// the marked angle. It drags, sizes and colours like every label.
class TParentMark2measure : public TParentSomething2writing
{
public:
    using TParentSomething2writing::TParentSomething2writing;

    TAngleMeasure &measure() { return fMeasure; }
    const TAngleMeasure &measure() const { return fMeasure; }
    bool calcChildren(TAbstractImageAdapter *surface) override;
    // The measure dialog.
    void setupProperty() override;
    void saveToFile(TAbstractFileWriter &writer) const override;
    void loadFromFile(TAbstractXmlNode &figureNode) override;

protected:
    bool anchorPoint(TAbstractImageAdapter *surface, TModelPoint &anchor) override;

private:
    TShapeMark &mark() const;

    TAngleMeasure fMeasure;
    double fRadians = 0;
};

// Descriptor of TParentMark2measure: an angle mark makes its measure.
class TParentMark2measureClass : public TWritingRelationClass<TParentMark2measure>
{
public:
    QString className() const override { return QStringLiteral("TParentMark2measure"); }
    TFiguretypeSet supportedFigureTypes() const override
    {
        return { TFiguretype::FIG_angleMark2measure };
    }
    void s_createShapes2shapeList(TShapeStore &outList, TFiguretype figureType, bool interactive,
        const TShapeList &parents) const override;
    // Only an angle mark: right-angle marks, ticks and chevrons have no measure.
    bool isMyParentShapes(const TShapeList *shapes) const override;
    bool acceptsParents(const TShapeList &parents) const override;

protected:
    void fillParentRules(TParentShapeInfoList &rules) const override;
};

} // namespace zarno
