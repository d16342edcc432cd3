// The formula dialog as its callers meet it: a graph's formula, a point's
// coordinate, a label's typeset text, with the preview, the parser's
// message, the palettes and the ways out.
#include "dialogs/formulabuttons.h"
#include "dialogs/formulafacade.h"
#include "dialogs/frmformula.h"
#include "dialogs/frminputnumber.h"
#include "dialogs/rangeinput.h"
#include "dialogs_support.h"
#include "formula/calcformulafacade.h"
#include "graphs/dot2function.h"
#include "graphs/range.h"
#include "graphs/shapefunction.h"
#include "labels/labelclasses.h"
#include "labels/labeldialogs.h"
#include "labels/shapewriting.h"
#include "model/dialogfacades.h"
#include "model/modelclasses.h"
#include "model/shapedot.h"
#include "model/shapefactory.h"
#include "model/shapestore.h"
#include "persist/inifile.h"
#include "support/expect_souteigai.h"
#include "support/fake_surface.h"
#include "support/guidance_names.h"
#include "typeset/tex2list.h"
#include "typeset/typeset_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>

using namespace zarno;
using namespace zarno::test;

namespace {

// form() is the formula form reached through dialogs.input(); the tests either drive it inside
// whenModal after a facade opens it, or call prepare on it directly.
class FormulaDialogTest : public DialogsTest
{
protected:
    TFrmFormula &form() { return dialogs.input().form(); }
    // A fresh calculator per use, with its symbol switches set before it reaches the form, whose
    // palettes and checks follow those switches.
    std::unique_ptr<TCalcFormulaFacade> calcWith(TCalcSymbolOnOff onOff)
    {
        auto calc = TCalcFormulaFacade::createCalcFormulaFacade();
        calc->setCalcSymbolOnOff(onOff);
        return calc;
    }
    // Only x enabled: the symbol set of a graph y = f(x).
    static TCalcSymbolOnOff xOnly()
    {
        TCalcSymbolOnOff onOff;
        onOff.xOn = true;
        return onOff;
    }
};

TEST_F(FormulaDialogTest, AnUnfinishedFormulaShowsWhereItBreaksAndTheFixedOneIsTypeset)
{
    QString text;
    TRange range;
    bool sawError = false;
    // The callback runs while the dialog is modal; TFunctionDialogFacade::edit after it is what
    // opens the dialog, and it returns once the callback has closed it.
    whenModal([&](QWidget &) {
        TFrmFormula &f = form();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("計算用数式入力"));
        QTest::keyClicks(f.edit(), QStringLiteral("sin(2x"));
        // The parser's own message with its position, as the calculator has it.
        auto probe = calcWith(xOnly());
        probe->analyzeFormula(QStringLiteral("sin(2x"));
        ASSERT_FALSE(probe->errorMessage().isEmpty());
        EXPECT_EQ(f.statusLabel()->text(), probe->errorMessage());
        // The parenthesis is missing at the end of the text.
        EXPECT_TRUE(f.statusLabel()->text().endsWith(QStringLiteral("(最後)")));
        EXPECT_FALSE(f.okButton()->isEnabled());
        // Red ink in the preview marks the part the parser could not read.
        EXPECT_GT(inkOf(f.previewImage()).red, 5); // the rest marked
        sawError = true;

        // A fault inside the text is named by its place.
        f.edit()->setCursorPosition(4);
        QTest::keyClicks(f.edit(), QStringLiteral("$"));
        EXPECT_TRUE(f.statusLabel()->text().contains(QStringLiteral("5文字目")))
            << f.statusLabel()->text().toStdString();
        EXPECT_FALSE(f.okButton()->isEnabled());
        // Backspace removes the "$", and end(false) moves the caret to the end without selecting,
        // so the closing parenthesis is appended.
        QTest::keyClick(f.edit(), Qt::Key_Backspace);
        f.edit()->end(false);

        QTest::keyClicks(f.edit(), QStringLiteral(")"));
        EXPECT_TRUE(f.okButton()->isEnabled());
        EXPECT_TRUE(f.statusLabel()->text().isEmpty());
        // Once the parenthesis is closed, the preview TeX equals the calculator's own TeX for the
        // same text.
        probe->analyzeFormula(QStringLiteral("sin(2x)"));
        EXPECT_EQ(f.previewTeX(), probe->getTeXString());
        EXPECT_TRUE(f.previewTeX().contains(QStringLiteral("\\sin")));
        const Ink ink = inkOf(f.previewImage());
        EXPECT_GT(ink.black, 30);
        EXPECT_EQ(ink.red, 0);
        // Enter confirms acceptable input.
        QTest::keyClick(f.edit(), Qt::Key_Return);
    });
    // Returns true after Enter accepted, and text holds the formula exactly as typed.
    EXPECT_TRUE(TFunctionDialogFacade::edit(text, range, false));
    EXPECT_TRUE(sawError);
    EXPECT_EQ(text, QStringLiteral("sin(2x)"));
}

TEST_F(FormulaDialogTest, EachUseAcceptsOnlyItsOwnFormulas)
{
    // Default switches enable nothing; pointCount 2 enables p1 and p2 and nothing beyond.
    TCalcSymbolOnOff none;
    TCalcSymbolOnOff twoPoints;
    twoPoints.pointCount = 2;
    TCalcSymbolOnOff yOnly;
    yOnly.yOn = true;
    struct Case
    {
        const char *use;
        TCalcSymbolOnOff onOff;
        const char *text;
        bool acceptable;
    } cases[] = {
        { "coordinate", none, "2/4", true },
        { "coordinate", none, "1/0", false }, // no value
        { "coordinate", none, "x", false }, // no variables here
        { "coordinate", twoPoints, "p1.x+p2.y", true },
        { "coordinate", twoPoints, "p3.x", false },
        { "graph y=f(x)", xOnly(), "x^2-1", true },
        { "graph y=f(x)", xOnly(), "y+1", false },
        { "graph x=g(y)", yOnly, "y^2", true },
        { "graph x=g(y)", yOnly, "x", false },
    };
    // Each case gets a fresh calculator, so no switch set for one use carries into the next.
    for (const Case &c : cases) {
        auto calc = calcWith(c.onOff);
        form().prepare(calc.get(), QString::fromUtf8(c.text), 14, true);
        // An acceptable text enables OK and leaves the status line empty; a rejected one does the
        // reverse, so the two checks always agree.
        EXPECT_EQ(form().okButton()->isEnabled(), c.acceptable) << c.use << ": " << c.text;
        EXPECT_EQ(form().statusLabel()->text().isEmpty(), c.acceptable) << c.use << ": " << c.text;
    }
}

TEST_F(FormulaDialogTest, APaletteButtonInsertsItsTemplateAtTheCaret)
{
    struct Case
    {
        const char *before;
        int selStart;
        int selLength; // 0: the caret at selStart
        const char *button;
        const char *after;
        int caret;
    } cases[] = {
        { "", 0, 0, "logn", "logN(, )", 5 }, { "2+", 2, 0, "pi", "2+pi", 4 },
        { "1+3", 1, 0, "^", "1^+3", 1 }, // the caret where "@" stood
        { "abc", 1, 1, "sqrt", "asqrtc", 5 }, // the selection is replaced
    };
    auto calc = calcWith(xOnly());
    // Traced: "logn" into empty text gives "logN(, )" with the caret at 5, just after "logN(";
    // "sqrt" replacing the selected "b" leaves the caret at 1 + 4 = 5, after the inserted text.
    for (const Case &c : cases) {
        form().prepare(calc.get(), QString::fromUtf8(c.before), 14, false);
        // A selection is replaced by the template; a bare caret gets it inserted.
        if (c.selLength > 0)
            form().edit()->setSelection(c.selStart, c.selLength);
        else
            form().edit()->setCursorPosition(c.selStart);
        // button finds a palette button by name and returns null when there is none.
        QToolButton *b = form().button(QString::fromUtf8(c.button));
        ASSERT_NE(b, nullptr) << c.button;
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(form().edit()->text(), QString::fromUtf8(c.after)) << c.button;
        EXPECT_EQ(form().edit()->cursorPosition(), c.caret) << c.button;
    }
}

TEST_F(FormulaDialogTest, TheShapeAttributeTabOffersExactlyTheEnabledVariables)
{
    const QString tab = QStringLiteral("形の属性");
    // With no symbols enabled the shape-attribute tab is absent and there is no x button, while
    // ordinary functions such as sin stay.
    auto alone = calcWith({});
    form().prepare(alone.get(), QString(), 14, false);
    for (int i = 0; i < form().palette()->count(); ++i)
        EXPECT_NE(form().palette()->tabText(i), tab);
    EXPECT_EQ(form().button(QStringLiteral("x")), nullptr);
    EXPECT_NE(form().button(QStringLiteral("sin")), nullptr);
    // Asking for a tab that does not exist raises an error from tabOnChange naming the tab.
    expectSouteigai([&] { form().showTab(tab); }, QStringLiteral("tabOnChange"),
        QStringLiteral("タブ名(形の属性)は存在しません。"));

    TCalcSymbolOnOff twoPoints;
    twoPoints.pointCount = 2;
    auto shaped = calcWith(twoPoints);
    form().prepare(shaped.get(), QStringLiteral("1+"), 14, false);
    form().showTab(tab);
    QStringList names;
    // The tab's buttons are the two coordinates of each enabled point, p1 before p2.
    for (QToolButton *b : form().palette()->currentWidget()->findChildren<QToolButton *>())
        names << b->objectName();
    EXPECT_EQ(names,
        QStringList({ QStringLiteral("p1.x"), QStringLiteral("p1.y"), QStringLiteral("p2.x"),
            QStringLiteral("p2.y") }));
    // The click appends after "1+" because prepare leaves the caret at the end of the text.
    QTest::mouseClick(form().button(QStringLiteral("p2.y")), Qt::LeftButton);
    EXPECT_EQ(form().edit()->text(), QStringLiteral("1+p2.y"));
    EXPECT_TRUE(form().okButton()->isEnabled());

    // Ctrl+Tab walks the tabs round.
    const int count = form().palette()->count();
    // From the last tab Ctrl+Tab wraps to the first, and Ctrl+Shift+Tab wraps back to the last.
    form().palette()->setCurrentIndex(count - 1);
    QTest::keyClick(form().edit(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form().palette()->currentIndex(), 0);
    QTest::keyClick(form().edit(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form().palette()->currentIndex(), count - 1);
}

TEST_F(FormulaDialogTest, TheDisplayPaletteOffersTheTypesetNotations)
{
    // A null calculator puts the form in display mode, with typeset notation instead of
    // calculation.
    form().prepare(nullptr, QString(), 14, false);
    EXPECT_EQ(form().windowTitle(), QStringLiteral("表示用数式入力"));
    QTest::mouseClick(form().button(QStringLiteral("\\frac")), Qt::LeftButton);
    EXPECT_EQ(form().edit()->text(), QStringLiteral("\\frac{}{}"));
    // The caret lands at 6, inside the first braces of "\frac{}{}".
    EXPECT_EQ(form().edit()->cursorPosition(), 6);
    QTest::keyClicks(form().edit(), QStringLiteral("1"));
    // Two Right presses step over "}" and "{" into the second braces.
    QTest::keyClick(form().edit(), Qt::Key_Right);
    QTest::keyClick(form().edit(), Qt::Key_Right);
    QTest::keyClicks(form().edit(), QStringLiteral("2"));
    EXPECT_EQ(form().edit()->text(), QStringLiteral("\\frac{1}{2}"));
    EXPECT_FALSE(form().hasError());
    // Typeset commands are offered; \phantom, \dfrac and the calculation function sin are not.
    for (const char *name : { "\\sqrt", "\\alpha", "\\,", "\\vec" })
        EXPECT_NE(form().button(QString::fromUtf8(name)), nullptr) << name;
    for (const char *name : { "\\phantom", "\\dfrac", "sin" })
        EXPECT_EQ(form().button(QString::fromUtf8(name)), nullptr) << name;
}

TEST_F(FormulaDialogTest, CancellingAsksOnlyWhenTheTextChanged)
{
    QString text = QStringLiteral("A");
    int pt = 14;
    // Unchanged: closes at once.
    whenModal([&](QWidget &) { QTest::keyClick(form().edit(), Qt::Key_Escape); });
    EXPECT_FALSE(TWritingDialogFacade::edit(text, pt));
    EXPECT_TRUE(messages->shown.isEmpty());

    // Changed: No keeps the dialog, Yes discards.
    bool stayed = false;
    // messages->answers is consumed in order: the first question gets No, the second Yes.
    whenModal([&](QWidget &modal) {
        QTest::keyClicks(form().edit(), QStringLiteral("B"));
        messages->answers.push_back(TModalResult::mrNo);
        form().cancelButton()->click();
        // Read right after the No, while the dialog must still be open.
        stayed = modal.isVisible();
        messages->answers.push_back(TModalResult::mrYes);
        QTest::keyClick(form().edit(), Qt::Key_Escape);
    });
    EXPECT_FALSE(TWritingDialogFacade::edit(text, pt));
    EXPECT_TRUE(stayed);
    ASSERT_EQ(messages->shown.size(), 2);
    EXPECT_EQ(messages->shown[0].text, QStringLiteral("入力を破棄してもかまいませんか？"));
    // Discarding leaves the caller's text as it was.
    EXPECT_EQ(text, QStringLiteral("A"));
}

TEST_F(FormulaDialogTest, AFormulaWithAnErrorNeverLeavesThroughOk)
{
    auto calc = calcWith(xOnly());
    QString text;
    int pt = 0;
    bool stayed = false;
    whenModal([&](QWidget &modal) {
        QTest::keyClicks(form().edit(), QStringLiteral("sin("));
        // Enter does nothing while OK is off; the close box counts as OK and
        // says why it stays.
        QTest::keyClick(form().edit(), Qt::Key_Return);
        // stayed is read right after close, so it records that the close did not finish.
        modal.close();
        stayed = modal.isVisible();
        // Cancelling after the text changed asks whether to discard; Yes lets the dialog go.
        messages->answers.push_back(TModalResult::mrYes);
        form().cancelButton()->click();
    });
    // False means nothing was accepted; shown[0] is the error raised by the close, ahead of the
    // discard question.
    EXPECT_FALSE(
        TCalcFormulaDialogFacade::edit(QStringLiteral("inputZahyou"), *calc, text, pt, true));
    EXPECT_TRUE(stayed);
    ASSERT_GE(messages->shown.size(), 1);
    EXPECT_EQ(messages->shown[0].text, QStringLiteral("数式にエラーがあります。"));
    EXPECT_EQ(messages->shown[0].type, TMsgDlgType::mtError);
}

TEST_F(FormulaDialogTest, ATypesetTextWithAnErrorIsConfirmedOnlyAfterYes)
{
    QString text;
    int pt = 14;
    whenModal([&](QWidget &modal) {
        QTest::keyClicks(form().edit(), QStringLiteral("\\frac{1}{"));
        // In display mode an unreadable text is flagged and explained, yet accept still asks
        // instead of refusing.
        EXPECT_TRUE(form().hasError());
        EXPECT_FALSE(form().statusLabel()->text().isEmpty());
        // No to the confirmation keeps the dialog open.
        messages->answers.push_back(TModalResult::mrNo);
        form().accept();
        EXPECT_TRUE(modal.isVisible());
        // The size changes between the two attempts, and the confirmed result carries the new 20.
        form().sizeBox()->setCurrentIndex(form().sizeBox()->findData(20));
        messages->answers.push_back(TModalResult::mrYes);
        form().accept();
    });
    EXPECT_TRUE(TWritingDialogFacade::edit(text, pt));
    EXPECT_EQ(text, QStringLiteral("\\frac{1}{"));
    EXPECT_EQ(pt, 20);
    ASSERT_EQ(messages->shown.size(), 2);
    // shown[1] is the second confirmation, the one answered Yes.
    EXPECT_EQ(messages->shown[1].text,
        QStringLiteral("数式にエラーがあります。\r\nこの数式のまま入力を確定しますか？"));
}

TEST_F(FormulaDialogTest, EachPlaceKeepsTheSizeChosenThere)
{
    TCalcSymbolOnOff none;
    auto calc = calcWith(none);
    QString text = QStringLiteral("1");
    int pt = 0; // the place's own size
    whenModal([&](QWidget &) {
        EXPECT_EQ(form().pt(), 14);
        form().sizeBox()->setCurrentIndex(form().sizeBox()->findData(24));
        form().okButton()->click();
    });
    ASSERT_TRUE(
        TCalcFormulaDialogFacade::edit(QStringLiteral("zahyouProperty"), *calc, text, pt, true));
    // pt receives 24 and the zahyouProperty place keeps 24, while inputZahyou stays at 14, so each
    // place has its own size.
    EXPECT_EQ(pt, 24);
    EXPECT_EQ(dialogs.facade(QStringLiteral("zahyouProperty")).fontPt(), 24);
    EXPECT_EQ(dialogs.facade(QStringLiteral("inputZahyou")).fontPt(), 14);
}

// A label on a point, edited through its property operation.
class LabelEditTest : public FormulaDialogTest
{
protected:
    // Builds a free point and a label on it through the factory and moves both onto field; the
    // label starts as \alpha at 16 pt.
    LabelEditTest()
    {
        registerModelRelationClasses(factory);
        registerLabelRelationClasses(factory);
        TShapeStore built = factory.createSilently(TFiguretype::FIG_dotOnField, TShapeList());
        point = static_cast<TShapeDot *>(built.first());
        field.takeAllFrom(built);
        TShapeList parents;
        parents.add(point);
        TShapeStore labelled = factory.createSilently(TFiguretype::FIG_writing, parents);
        label = static_cast<TShapeWriting *>(labelled.first());
        label->setTextAndPt(QStringLiteral("\\alpha"), 16);
        field.takeAllFrom(labelled);
    }
    ~LabelEditTest() override
    {
        // Takes shapes off from the last back, so the label leaves before the point it was built
        // on.
        while (!field.isEmpty())
            field.take(field.last());
    }

    InstalledGuidanceNames creator;
    TShapeFactory factory;
    TShapeStore field;
    TShapeDot *point = nullptr;
    TShapeWriting *label = nullptr;
};

TEST_F(LabelEditTest, CancellingLeavesTheLabelAndOkTakesTextAndSize)
{
    whenModal([&](QWidget &) {
        EXPECT_EQ(form().edit()->text(), QStringLiteral("\\alpha"));
        EXPECT_EQ(form().pt(), 16);
        QTest::keyClicks(form().edit(), QStringLiteral("\\beta"));
        form().sizeBox()->setCurrentIndex(form().sizeBox()->findData(28));
        // Yes to the discard question after Escape drops both changes.
        messages->answers.push_back(TModalResult::mrYes);
        QTest::keyClick(form().edit(), Qt::Key_Escape);
    });
    // setupProperty opens the dialog for the label, which the callback above then drives.
    label->setupProperty();
    // Text and size stay as before, although both were changed in the cancelled dialog.
    EXPECT_EQ(label->writing().text(), QStringLiteral("\\alpha"));
    EXPECT_EQ(label->writing().pt(), 16);

    whenModal([&](QWidget &) {
        QTest::keyClicks(form().edit(), QStringLiteral("\\beta"));
        form().sizeBox()->setCurrentIndex(form().sizeBox()->findData(28));
        // Enter accepts, and the label takes both the typed text and the new 28 pt.
        QTest::keyClick(form().edit(), Qt::Key_Enter);
    });
    label->setupProperty();
    EXPECT_EQ(label->writing().text(), QStringLiteral("\\beta"));
    EXPECT_EQ(label->writing().pt(), 28);
}

// A surface that keeps the polylines drawn on it, in model coordinates.
class PolylineSurface : public FakeSurface
{
public:
    // One entry per drawPolyline call, so the count of pieces shows how many separate runs a graph
    // was drawn in.
    std::vector<std::vector<TModelPoint>> pieces;
    // Points 0 to lastIndex inclusive, each shifted by offset, so the stored points are in model
    // coordinates.
    void drawPolyline(TPenBrush &, const TModelPoint &offset, int lastIndex, const double *xs,
        const double *ys) override
    {
        std::vector<TModelPoint> piece;
        for (int i = 0; i <= lastIndex; ++i)
            piece.push_back({ xs[i] + offset.x, ys[i] + offset.y });
        pieces.push_back(std::move(piece));
    }
    // A view from x = -5 to 5 and y = 4 down to -4, at 0.01 model units per pixel.
    TModelViewRect getModelViewRect() const override { return { -5, 4, 5, -4 }; }
    TModelPoint getModelPerPixel() const override { return { 0.01, 0.01 }; }
};

class GraphDialogTest : public FormulaDialogTest
{
protected:
    // A free point at the origin, the first parent of each graph built below.
    GraphDialogTest()
    {
        registerModelRelationClasses(factory);
        registerGraphRelationClasses(factory);
        TShapeStore built = factory.createSilently(TFiguretype::FIG_dotOnField, TShapeList());
        origin = static_cast<TShapeDot *>(built.first());
        origin->setInitialXY({ 0, 0 });
        field.takeAllFrom(built);
    }
    ~GraphDialogTest() override
    {
        while (!field.isEmpty())
            field.take(field.last());
    }
    // Sets one bound to a number through the number dialog, as a user does.
    void typeBound(int bound, const QString &number)
    {
        // Choosing finite for a bound enables its preview, and clicking that preview opens the
        // number dialog.
        TRangeInput &range = dialogs.rangeInput();
        QTest::mouseClick(range.finiteButton(bound), Qt::LeftButton);
        ASSERT_TRUE(range.preview(bound)->isEnabled());
        // Armed before the preview click, because that click opens the number dialog modally and
        // the callback must already be waiting.
        whenModal([number](QWidget &modal) {
            auto &d = static_cast<TFrmInputNumber &>(modal);
            // Real mode, then selectAll so the typed number replaces whatever the field held.
            d.typeButton(TNumberMode::nmReal)->click();
            d.formulaEdit()->selectAll();
            QTest::keyClicks(d.formulaEdit(), number);
            d.okButton()->click();
        });
        QTest::mouseClick(range.preview(bound), Qt::LeftButton);
    }

    InstalledGuidanceNames creator;
    TShapeFactory factory;
    TShapeStore field;
    TShapeDot *origin = nullptr;
};

TEST_F(GraphDialogTest, AGraphWithTheDomainMinusOneToTwoIsDrawnOnlyThere)
{
    whenModal([&](QWidget &) {
        TRangeInput &range = dialogs.rangeInput();
        EXPECT_TRUE(range.isVisible());
        // A new graph starts with both bounds infinite and their previews disabled.
        EXPECT_TRUE(range.infiniteButton(0)->isChecked()); // a new graph: unbounded
        EXPECT_FALSE(range.preview(0)->isEnabled());
        QTest::keyClicks(form().edit(), QStringLiteral("x^2"));
        // Bound 0 is the lower and bound 1 the upper, as the range checks below confirm.
        typeBound(0, QStringLiteral("-1"));
        typeBound(1, QStringLiteral("2"));
        form().okButton()->click();
    });
    TShapeList parents;
    parents.add(origin);
    // Unlike createSilently, create opens the formula dialog, which the callback above fills in
    // and confirms.
    TShapeStore built = factory.create(TFiguretype::FIG_function, parents);
    ASSERT_EQ(built.count(), 1);
    auto *graph = static_cast<TShapeFunction *>(built.first());
    field.takeAllFrom(built);
    EXPECT_FALSE(graph->range().fMinIsInfinity);
    EXPECT_FALSE(graph->range().fMaxIsInfinity);
    EXPECT_DOUBLE_EQ(graph->range().lower(), -1);
    EXPECT_DOUBLE_EQ(graph->range().upper(), 2);

    PolylineSurface surface;
    TDrawStatus status;
    field.drawField(status, surface);
    // One piece: the curve is drawn once, over the domain only.
    ASSERT_EQ(surface.pieces.size(), 1u);
    // The piece starts at the lower bound -1.
    EXPECT_NEAR(surface.pieces[0].front().x, -1, 1e-9);
    // The last x may fall about one pixel (0.01) short of 2, so y = x² there is within 0.05 of 4:
    // at x = 1.99, y = 3.9601.
    EXPECT_NEAR(surface.pieces[0].back().x, 2, 0.011);
    EXPECT_NEAR(surface.pieces[0].back().y, 4, 0.05);
    EXPECT_FALSE(dialogs.rangeInput().isVisible()); // the panel goes with the dialog
}

TEST_F(GraphDialogTest, AGraphOverAnotherPointTakesItsAttributesButNotY)
{
    // A second free point at (2, 3), which the formula knows as p2.
    TShapeStore more = factory.createSilently(TFiguretype::FIG_dotOnField, TShapeList());
    auto *q = static_cast<TShapeDot *>(more.first());
    q->setInitialXY({ 2, 3 });
    field.takeAllFrom(more);
    whenModal([&](QWidget &) {
        QTest::keyClicks(form().edit(), QStringLiteral("y+p2.y"));
        // y is no variable of y = f(x), so OK stays off.
        EXPECT_FALSE(form().okButton()->isEnabled());
        form().edit()->clear();
        QTest::keyClicks(form().edit(), QStringLiteral("p2.y*sin(x)"));
        EXPECT_TRUE(form().okButton()->isEnabled()) << form().statusLabel()->text().toStdString();
        form().okButton()->click();
    });
    TShapeList parents;
    parents.add(origin);
    parents.add(q);
    TShapeStore built = factory.create(TFiguretype::FIG_shapeVariable2function, parents);
    ASSERT_EQ(built.count(), 1);
    auto *graph = static_cast<TShapeFunction *>(built.first());
    field.takeAllFrom(built);
    // The first point is the origin and p1; the other is p2.
    EXPECT_EQ(graph->parents().first(), origin);
    // At x = π/2, p2.y·sin(x) = 3 · 1 = 3, so p2 reads the second parent.
    EXPECT_NEAR(graph->valueAt(M_PI / 2), 3, 1e-12);
}

TEST_F(GraphDialogTest, ACancelledEditLeavesFormulaAndDomainAsTheyWere)
{
    TShapeList parents;
    parents.add(origin);
    TShapeStore built = factory.createSilently(TFiguretype::FIG_function, parents);
    auto *graph = static_cast<TShapeFunction *>(built.first());
    // The formula is set directly on the relation, as if the graph had been made with "x".
    static_cast<TParentDot2Function *>(graph->relation())->setFormula(QStringLiteral("x"));
    field.takeAllFrom(built);
    whenModal([&](QWidget &) {
        EXPECT_EQ(form().edit()->text(), QStringLiteral("x"));
        QTest::keyClicks(form().edit(), QStringLiteral("+1"));
        // The lower bound also changes before the cancel, so the check below covers the domain as
        // well as the formula.
        typeBound(0, QStringLiteral("0"));
        messages->answers.push_back(TModalResult::mrYes);
        form().cancelButton()->click();
    });
    // setupProperty opens the dialog for this graph; the callback changes and then cancels.
    graph->setupProperty();
    EXPECT_TRUE(graph->range().fMinIsInfinity);
    // Still y = x: at x = 3 the value is 3, not the 4 that "x+1" would give.
    EXPECT_DOUBLE_EQ(graph->valueAt(3), 3);
}

} // namespace

namespace {

// Each place of use keeps its size in the settings between runs.
TEST(FormulaFacadeSettings, EachPlaceReadsAndWritesItsOwnSize)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zarno.zni"));
    const int creator = 0;
    // The settings file is opened under a creator key and closed under the same key at the end.
    TXmlIniFile::open(&creator, file);
    // Each place's section is named inputFormula followed by the place name.
    TXmlIniFile::root()
        .section(QStringLiteral("inputFormulawriting"))
        .writeInteger(QStringLiteral("fontPt"), 20);
    {
        TFormulaFacadeList list;
        // The stored 20 is read for writing; dot2Function has no entry and gets 14.
        EXPECT_EQ(list.facade(QStringLiteral("writing")).fontPt(), 20);
        EXPECT_EQ(list.facade(QStringLiteral("dot2Function")).fontPt(), 14);
        list.facade(QStringLiteral("dot2Function")).setFontPt(28);
        expectSouteigai([&] { list.facade(QStringLiteral("nowhere")); }, QStringLiteral("facade"),
            QStringLiteral("数式入力の場所(nowhere)はありません。"));
    }
    // Read after the list's scope has ended, so the 28 is in the settings by then at the latest.
    const TIniHash &root = TXmlIniFile::root();
    EXPECT_EQ(const_cast<TIniHash &>(root)
                  .section(QStringLiteral("inputFormuladot2Function"))
                  .readInteger(QStringLiteral("fontPt"), 0),
        28);
    // A place never changed is written too, at its 14.
    EXPECT_EQ(const_cast<TIniHash &>(root)
                  .section(QStringLiteral("inputFormulashapeVariable2function"))
                  .readInteger(QStringLiteral("fontPt"), 0),
        14);
    TXmlIniFile::close(&creator);
}

} // namespace

// The symbols of geometry and set notation: each in the tab of its kind
// (ordinary symbols and the number sets with the letters, relations with the
// operators, the commands with an argument among the other notations), and
// a click inserts it with the caret where its argument goes.
TEST_F(FormulaDialogTest, TheDisplayPaletteOffersTheWorksheetSymbolsInTheirTabs)
{
    // Display mode, in which the typeset palette is offered.
    form().prepare(nullptr, QString(), 14, false);
    struct Case
    {
        const char *button;
        const char *tab;
        const char *inserted;
        int caret;
    } cases[] = {
        { "\\angle", "文字等", "\\angle", 6 },
        { "\\triangle", "文字等", "\\triangle", 9 },
        { "\\emptyset", "文字等", "\\emptyset", 9 },
        { "\\cdots", "文字等", "\\cdots", 6 },
        { "\\ldots", "文字等", "\\ldots", 6 },
        { "\\mathbb{N}", "文字等", "\\mathbb{N}", 10 },
        { "\\mathbb{Z}", "文字等", "\\mathbb{Z}", 10 },
        { "\\mathbb{Q}", "文字等", "\\mathbb{Q}", 10 },
        { "\\mathbb{R}", "文字等", "\\mathbb{R}", 10 },
        { "\\mathbb{C}", "文字等", "\\mathbb{C}", 10 },
        { "\\parallel", "演算子等", "\\parallel", 9 },
        { "\\sim", "演算子等", "\\sim", 4 },
        { "\\backsim", "演算子等", "\\backsim", 8 },
        { "\\cong", "演算子等", "\\cong", 5 },
        { "\\approx", "演算子等", "\\approx", 7 },
        { "\\therefore", "演算子等", "\\therefore", 10 },
        { "\\because", "演算子等", "\\because", 8 },
        { "\\subseteq", "演算子等", "\\subseteq", 9 },
        { "\\supseteq", "演算子等", "\\supseteq", 9 },
        { "\\overarc", "他", "\\overarc{}", 9 },
        { "\\mathbb", "他", "\\mathbb{}", 8 },
    };
    for (const Case &c : cases) {
        QToolButton *b = form().button(QString::fromUtf8(c.button));
        ASSERT_NE(b, nullptr) << c.button;
        // A button's tab is found from the page widget that holds it.
        const int tab = form().palette()->indexOf(b->parentWidget());
        EXPECT_EQ(form().palette()->tabText(tab), QString::fromUtf8(c.tab)) << c.button;
        form().edit()->clear();
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(form().edit()->text(), QString::fromUtf8(c.inserted)) << c.button;
        // A plain symbol leaves the caret after itself, as "\angle" does at 6; \overarc{} and
        // \mathbb{} put it inside their braces, at 9 and 8.
        EXPECT_EQ(form().edit()->cursorPosition(), c.caret) << c.button;
    }
    // Every face of the palette is typeset text that reads without an error.
    for (const TFormulaButtonInfo &info : formulaButtons(TFormulaMode::fmTeX, {}))
        EXPECT_FALSE(TTeX2ListFacade().analyze(info.face)) << info.name.toStdString();
}

// Without an AMS font its symbols get no button, the number sets included
// (their faces would not read); the other symbols stay.
TEST_F(FormulaDialogTest, WithoutAnAmsFontItsSymbolsLeaveThePalette)
{
    struct Case
    {
        const char *font;
        std::vector<const char *> gone;
        std::vector<const char *> kept;
    } cases[] = {
        { "msam10", { "\\therefore", "\\because", "\\backsim" },
            { "\\mathbb{R}", "\\sim", "\\angle" } },
        { "msbm10", { "\\mathbb", "\\mathbb{N}", "\\mathbb{R}", "\\mathbb{C}" },
            { "\\therefore", "\\overarc" } },
    };
    for (const Case &c : cases) {
        // The installed font catalog with the named font hidden; typesetting is set up again with
        // it so formulaButtons sees the font gone.
        const HidingCatalog without(TQtFontCatalog::instance(), { QString::fromUtf8(c.font) });
        initializeTypesetting(without);
        QStringList names;
        for (const TFormulaButtonInfo &info : formulaButtons(TFormulaMode::fmTeX, {}))
            names << info.name;
        for (const char *name : c.gone)
            EXPECT_FALSE(names.contains(QString::fromUtf8(name))) << c.font << " " << name;
        for (const char *name : c.kept)
            EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << c.font << " " << name;
    }
    // Restores the installed fonts, since the typesetting set up above would otherwise carry into
    // later tests.
    useInstalledFonts();
}
