#pragma once

// Every dialog the logic can ask, answered from the fuzzer's bytes the way
// the program's own dialogs answer: a formula dialog confirms only a formula
// it can read, the number dialog only a number inside its open interval, the
// save dialog only sizes inside its ranges. What the dialogs refuse never
// reaches the document, so a document that then fails to read back is the
// program's fault, not the script's.
#include "formula/calcformulafacade.h"
#include "graphs/dot2function.h"
#include "graphs/range.h"
#include "labels/labeldialogs.h"
#include "labels/shapevariable2value.h"
#include "labels/writing.h"
#include "labels/writinginfo.h"
#include "labels/zahyoujiku.h"
#include "labels/zahyouproperty.h"
#include "marks/markdialog.h"
#include "marks/markmeasure.h"
#include "marks/shapemark.h"
#include "model/dialogfacades.h"
#include "model/zahyou.h"
#include "persist/loadsave.h"
#include "render/graphicfilefacade.h"
#include "typeset/tex2list.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace zarno::fuzz {

// The input bytes, read front to back; past the end every read gives 0, so
// a short input still ends in a finite, deterministic session.
class ByteSource
{
public:
    void reset(const std::uint8_t *data, std::size_t size)
    {
        fData = data;
        fSize = size;
        fAt = 0;
    }
    bool empty() const { return fAt >= fSize; }
    std::uint8_t byte() { return fAt < fSize ? fData[fAt++] : 0; }
    int below(int n) { return n <= 1 ? 0 : int(byte() % unsigned(n)); }
    bool chance(int inSixteen) { return (byte() & 15) < inSixteen; }
    template <typename T, std::size_t N> const T &pick(const T (&table)[N])
    {
        return table[std::size_t(below(int(N)))];
    }
    // Up to max bytes as text: mostly Latin-1, some of it raw UTF-16 halves.
    QString raw(int max)
    {
        const int n = below(max + 1);
        QString s;
        for (int i = 0; i < n; ++i) {
            const std::uint8_t b = byte();
            s.append(b >= 0xF0 ? QChar(char16_t(0xD800 + (b & 7) * 0x100)) : QChar(char16_t(b)));
        }
        return s;
    }

private:
    const std::uint8_t *fData = nullptr;
    std::size_t fSize = 0;
    std::size_t fAt = 0;
};

ByteSource &input();

// Called when a promise of the program as a whole does not hold.
[[noreturn]] inline void broken(const char *promise, const QString &detail)
{
    std::fprintf(
        stderr, "\n*** zarno promise broken: %s\n    %s\n", promise, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

// Formulas a user types: ordinary ones, the free variables and shape
// attributes, and the awkward ones (no value, overflow, huge, tiny, −0).
inline const char *const kFormulas[]
    = { "0", "1", "-1", "x", "y", "x^2-1", "sin(x)", "1/x", "sqrt(x)", "log(x)", "tan(x)", "x^3-3x",
          "(x-1)(x+2)", "2x+1", "pi", "e", "1/0", "0/0", "sqrt(-1)", "log(0)", "1e308", "1e308*10",
          "1e-308", "-0", "-0.0", "1e+20", "1e20", "123456789012345678901234567890", "0.1+0.2",
          "abs(x)", "x^100", "2^1024", "exp(1000)", "-1e-320", "sin(1e300)", "3.5", "-7/3",
          "x^4-5x^2+4", "p1.x", "p1.y", "p2.x", "c1.r", "a", "t", "(", "x+", "1..2", "" };
// Typeset texts: plain, maths, the constructs of the parser, and broken ones.
inline const char *const kTexts[] = { "A", "P", "x", "y=x^2", "\\frac{1}{2}", "\\sqrt{x}", "a_{n}",
    "x^{2}", "\\alpha+\\beta", "\\sum_{k=1}^{n}k", "\\int_0^1f(x)dx", "点A", "三角形ABC",
    "\\left(\\frac{a}{b}\\right)", "{{{{x}}}}", "\\overline{AB}", "\\pi", "\\\\", "^", "_", "{",
    "}", "\\", "\\unknown", "x^^2", "a_b_c", "\\frac{1}", "\\sqrt", " ", "" };
// What a user types into the number dialog's fraction edits (ten characters
// at most) and its formula edit.
inline const char *const kIntegers[] = { "1", "2", "3", "0", "-1", "-5", "10", "360", "9999999999",
    "-999999999", "2147483647", "2147483648", "4294967296", "1000000000", "12", "x", "" };
inline const char *const kNumberFormulas[] = { "1", "0.5", "2", "pi", "pi/6", "1e-5", "2e-5",
    "1e+20", "1e20", "1e300", "1e308", "1.7e308", "-1e300", "-3", "0", "-0", "1/3", "sqrt(2)",
    "1e-300", "4.9e-324", "123456789.123456789", "99999999999999999999", "1/0", "x" };
inline const int kPts[] = { 11, 12, 14, 16, 18, 20, 24, 26, 28, 36, 48, 72 };

inline QString formulaText()
{
    ByteSource &in = input();
    return in.chance(2) ? in.raw(12) : QString::fromUtf8(in.pick(kFormulas));
}

inline QString typesetText()
{
    ByteSource &in = input();
    return in.chance(2) ? in.raw(12) : QString::fromUtf8(in.pick(kTexts));
}

// The formula dialog's OK: a formula that reads and that its use can
// compute (calc's variables decide which names it may use).
inline bool formulaDialog(TCalcFormulaFacade &calc, QString &text)
{
    ByteSource &in = input();
    if (in.chance(2))
        return false; // cancelled
    const QString typed = formulaText();
    if (typed.trimmed().isEmpty())
        return false;
    if (calc.analyzeFormula(typed) != 0 || !calc.isValidNumberFormula(typed))
        return false; // OK stays disabled; the user cancels
    text = typed;
    return true;
}

class FuzzCalcDialog : public TCalcFormulaDialogFacade
{
public:
    bool editCalc(const QString &, TCalcFormulaFacade &calc, QString &text, int &pt, bool) override
    {
        if (!formulaDialog(calc, text))
            return false;
        pt = input().pick(kPts);
        return true;
    }
};

class FuzzWritingDialog : public TWritingDialogFacade
{
public:
    bool editWriting(QString &text, int &pt) override
    {
        ByteSource &in = input();
        if (in.chance(2))
            return false;
        const QString typed = typesetText();
        TTeX2ListFacade parser;
        if (typed.trimmed().isEmpty() || parser.analyze(typed))
            return false; // the preview shows the error, OK refuses
        text = typed;
        pt = in.pick(kPts);
        return true;
    }
};

// The number dialog's rules: a fraction of two integers the edits take with
// a positive denominator, or a formula with a finite value, strictly inside
// (min, max) and more than 1e-5 from either end.
class FuzzNumberDialog : public TNumberDialogFacade
{
public:
    bool editNumber(double min, double max, TWriting &writing) override
    {
        ByteSource &in = input();
        const TNumberMode mode = TNumberMode(in.below(4));
        const bool fraction = mode == TNumberMode::nmRational || mode == TNumberMode::nmRationalPi;
        auto inside = [&](double v) {
            return v > min && v < max && std::abs(v - min) > 1e-5 && std::abs(v - max) > 1e-5;
        };
        const int pt = writing.sizeSelectable() ? in.pick(kPts) : writing.pt();
        if (fraction) {
            const QString n = QString::fromUtf8(in.pick(kIntegers));
            const QString d = QString::fromUtf8(in.pick(kIntegers));
            bool okN = false, okD = false;
            const long long vn = n.toLongLong(&okN), vd = d.toLongLong(&okD);
            if (!okN || !okD || vd <= 0 || !inside(double(vn) / double(vd)) || in.chance(1))
                return false;
            if (mode == TNumberMode::nmRational)
                writing.setRationalNumber(n, d, pt);
            else
                writing.setRationalNumberPi(n, d, pt);
            return true;
        }
        QString text = QString::fromUtf8(in.pick(kNumberFormulas));
        auto calc = TCalcFormulaFacade::createCalcFormulaFacade();
        calc->compileFormula(text);
        const double v = calc->calculate();
        if (!std::isfinite(v) || !inside(v) || in.chance(1))
            return false;
        // The label keeps the number, not the formula that gave it.
        text = QString::number(v, 'g', 15);
        if (mode == TNumberMode::nmReal)
            writing.setRealNumber(text, pt);
        else
            writing.setDegreeNumber(text, pt);
        return true;
    }
};

// The graph dialog: the formula, and each end of the domain unbounded or a
// number from the number dialog, kept as its 15-digit text.
class FuzzFunctionDialog : public TFunctionDialogFacade
{
public:
    bool editFunction(QString &text, TRange &range, bool isY) override
    {
        auto calc = TCalcFormulaFacade::createCalcFormulaFacade();
        TCalcSymbolOnOff onOff;
        (isY ? onOff.yOn : onOff.xOn) = true;
        calc->setCalcSymbolOnOff(onOff);
        return edit(*calc, text, range);
    }
    bool editFunctionWithVariables(TCalcFormulaFacade &calc, QString &text, TRange &range) override
    {
        return edit(calc, text, range);
    }

private:
    bool edit(TCalcFormulaFacade &calc, QString &text, TRange &range)
    {
        QString typed = text;
        if (!formulaDialog(calc, typed))
            return false;
        ByteSource &in = input();
        bool infinite[2] = { range.fMinIsInfinity, range.fMaxIsInfinity };
        QString bounds[2] = { range.minText(), range.maxText() };
        FuzzNumberDialog number;
        for (int side = 0; side < 2; ++side) {
            if (in.chance(6))
                infinite[side] = !infinite[side];
            if (infinite[side] || !in.chance(6))
                continue;
            auto writing = TWriting::createHiddenNumberWriting(true);
            writing->setRealNumber(QStringLiteral("1"), 11);
            if (number.editNumber(-TRange::kUnbounded, TRange::kUnbounded, *writing))
                bounds[side] = QString::number(writing->value(1), 'g', 15);
        }
        text = typed;
        range.fMinIsInfinity = infinite[0];
        range.fMaxIsInfinity = infinite[1];
        range.setMinText(bounds[0]);
        range.setMaxText(bounds[1]);
        return true;
    }
};

// The coordinate dialog: each coordinate free (where the point may be) or a
// formula; OK only when every formula coordinate reads.
class FuzzZahyouDialog : public TZahyouDialogFacade
{
public:
    int editZahyou(
        TCalcFormulaFacade &facadeX, TCalcFormulaFacade &facadeY, TZahyou &zahyou) override
    {
        ByteSource &in = input();
        TCalcFormulaFacade *facades[2] = { &facadeX, &facadeY };
        for (int axis = 0; axis < 2; ++axis) {
            if (zahyou.canBeFree() && in.chance(5)) {
                if (axis == 0)
                    zahyou.setFXfree(!zahyou.fXfree());
                else
                    zahyou.setFYfree(!zahyou.fYfree());
            }
            const bool free = axis == 0 ? zahyou.fXfree() : zahyou.fYfree();
            if (free || !in.chance(10))
                continue;
            // A scratch facade with the point's variables, as the dialog has.
            auto scratch = TCalcFormulaFacade::createCalcFormulaFacade();
            scratch->setCalcSymbolOnOff(facades[axis]->calcSymbolOnOff());
            QString text = axis == 0 ? zahyou.xstr() : zahyou.ystr();
            if (formulaDialog(*scratch, text)) {
                if (axis == 0)
                    zahyou.setXstr(text);
                else
                    zahyou.setYstr(text);
            }
        }
        for (int axis = 0; axis < 2; ++axis) {
            const bool free = axis == 0 ? zahyou.fXfree() : zahyou.fYfree();
            if (free)
                continue;
            auto scratch = TCalcFormulaFacade::createCalcFormulaFacade();
            scratch->setCalcSymbolOnOff(facades[axis]->calcSymbolOnOff());
            if (scratch->analyzeFormula(axis == 0 ? zahyou.xstr() : zahyou.ystr()) != 0)
                return mrCancel;
        }
        return in.chance(2) ? mrCancel : mrOk;
    }
};

inline void editName(TWriting &name)
{
    QString text = name.text();
    int pt = name.pt();
    if (TWritingDialogFacade::edit(text, pt)) {
        name.setText(text);
        name.setPt(pt);
    }
}

class FuzzZahyouPropertyDialog : public TZahyouPropertyDialogFacade
{
public:
    bool editZahyouProperty(TZahyouProperty &property) override
    {
        ByteSource &in = input();
        if (in.chance(4))
            editName(property.name());
        property.xScaletype = TZahyouScaletype(in.below(4));
        property.yScaletype = TZahyouScaletype(in.below(4));
        property.digits = TZahyouProperty::kMinDigits
            + in.below(TZahyouProperty::kMaxDigits - TZahyouProperty::kMinDigits + 1);
        return !in.chance(2);
    }
};

class FuzzValueDialog : public TValueDialogFacade
{
public:
    bool editValue(TCalcFormulaFacade &facade, TShapeVariable2value &value) override
    {
        ByteSource &in = input();
        if (in.chance(4))
            editName(value.name());
        QString text = value.valueStr;
        if (in.chance(10) && formulaDialog(facade, text))
            value.valueStr = text;
        value.scaletype = TZahyouScaletype(in.below(4));
        value.ketasuuBelowPoint = TZahyouProperty::kMinDigits
            + in.below(TZahyouProperty::kMaxDigits - TZahyouProperty::kMinDigits + 1);
        return !in.chance(2);
    }
};

// The mark dialog: what its spin boxes allow (a count of 1 to 3, a size in
// tenths of a millimetre within its range) and the side of an angle mark.
class FuzzMarkDialog : public TMarkDialogFacade
{
public:
    bool editMark(TFiguretype kind, TMarkSettings &settings) override
    {
        ByteSource &in = input();
        settings.count = 1 + in.below(TMarkGeometry::kMaxCount);
        const int tenths = int(TMarkGeometry::kMinSizeMm * 10)
            + in.below(int((TMarkGeometry::kMaxSizeMm - TMarkGeometry::kMinSizeMm) * 10) + 1);
        settings.sizeMm = tenths / 10.0;
        settings.otherSide = kind == TFiguretype::FIG_angleMark && in.chance(2);
        return !in.chance(3);
    }
};

// The measure dialog: one of its three ways of writing, digits in its range.
class FuzzAngleMeasureDialog : public TAngleMeasureDialogFacade
{
public:
    bool editMeasure(TAngleMeasure &measure, int &pt) override
    {
        ByteSource &in = input();
        if (in.chance(4))
            pt = TWritingInfo::kMinPt + in.below(TWritingInfo::kMaxPt);
        static const TZahyouScaletype kinds[] = { TZahyouScaletype::zstDegree,
            TZahyouScaletype::zstDouble, TZahyouScaletype::zstDoublePi };
        measure.scaletype = kinds[in.below(3)];
        measure.digits = in.below(TAngleMeasure::kMaxDigits + 1);
        return !in.chance(3);
    }
};

// The axes dialog edits its labels in place and takes them back on cancel.
class FuzzAxesDialog : public TZahyoujikuDialogFacade
{
public:
    bool editZahyoujikuProperty(TZahyoujikuProperty &property) override
    {
        ByteSource &in = input();
        TWriting *edited[6];
        int count = 0;
        for (int i = 0; i < 2; ++i) {
            TAxeProperty &axe = property.axe(i);
            for (TWriting *w : { &axe.scaleInterval(), &axe.gridlineInterval(), axe.nameLabel })
                if (w) {
                    w->pushCurrent();
                    edited[count++] = w;
                }
        }
        for (int i = 0; i < 2; ++i) {
            TAxeProperty &axe = property.axe(i);
            if (in.chance(6))
                TNumberDialogFacade::edit(axe.scaleInterval().minValue(),
                    axe.scaleInterval().maxValue(), axe.scaleInterval());
            if (in.chance(4))
                axe.gridlineInterval().setView(!axe.gridlineInterval().view());
            if (in.chance(5))
                TNumberDialogFacade::edit(axe.gridlineInterval().minValue(),
                    axe.gridlineInterval().maxValue(), axe.gridlineInterval());
            if (axe.nameLabel && in.chance(4))
                editName(*axe.nameLabel);
            if (in.chance(3)) {
                static const double offsets[] = { 0, 1.5, -2, 40, -300, 1e5 };
                axe.scaleInterval().setOffsetMmXy({ in.pick(offsets), in.pick(offsets) });
            }
        }
        const bool ok = !in.chance(3);
        for (int i = 0; i < count; ++i)
            ok ? edited[i]->clearPushed() : edited[i]->pop();
        return ok;
    }
};

// Open and save dialogs over one scratch folder: a few document names, the
// name of an image written there, and a file that is not there.
class FuzzFileDialogs : public TFileDialogs
{
public:
    explicit FuzzFileDialogs(QString folder)
        : fFolder(std::move(folder))
    { }
    QString openDialog(const QString &, const QString &) override { return name(); }
    QString saveDialog(const QString &, const QString &, const QString &) override
    {
        return name();
    }

private:
    QString name()
    {
        static const char *const names[]
            = { "a.znt", "b.znt", "a.znt", "c", "picture.png", "missing.znt", "" };
        const QString n = QString::fromUtf8(input().pick(names));
        return n.isEmpty() ? n : QDir(fFolder).filePath(n);
    }
    QString fFolder;
};

// The image save dialog: a name (sometimes a document's own), the size
// panel's values inside the ranges the dialog enforces.
class FuzzSaveImageDialog : public TSaveGraphicfileDialog
{
public:
    explicit FuzzSaveImageDialog(QString folder)
        : fFolder(std::move(folder))
    { }
    bool execute(QString &fileName, TGraphicfileProperty &property, int unitMax) override
    {
        ByteSource &in = input();
        static const char *const names[] = { "picture.png", "picture.jpg", "picture.svg",
            "picture.emf", "picture.pdf", "a.znt", "b.znt", "" };
        const QString n = QString::fromUtf8(in.pick(names));
        if (n.isEmpty())
            return false;
        fileName = QDir(fFolder).filePath(n);
        const TMmRange box = TGraphicfileDialogRules::boxRange();
        property.scaleType
            = in.chance(8) ? TGraphicFileScaletype::gstInBox : TGraphicFileScaletype::gstHAxe1;
        // Mostly small images: the whole session must stay fast.
        property.boxSizeMm = in.chance(1) ? box.max : box.min + in.below(20);
        if (TGraphicfileDialogRules::unitRowOffered(unitMax)) {
            const TMmRange units = TGraphicfileDialogRules::unitRange(unitMax);
            property.hAxe1_mm = in.chance(1) ? units.max : units.min;
        } else {
            // Without the unit row the dialog can only give the width.
            property.scaleType = TGraphicFileScaletype::gstInBox;
        }
        property.fontScaleType = in.chance(8) ? TGraphicFileFontScaletype::fstResize
                                              : TGraphicFileFontScaletype::fstSameAsDisplay;
        return true;
    }

private:
    QString fFolder;
};

} // namespace zarno::fuzz
