// Marks as the user makes them: from the selection, set in their dialog,
// undone, following a dragged point and exported at 300 dpi.
#include "app/logic/commands.h"
#include "interaction_fixture.h"
#include "labels/shapewriting.h"
#include "labels/writing.h"
#include "marks/markdialog.h"
#include "marks/markmeasure.h"
#include "marks/shapemark.h"
#include "platform/qtfontcatalog.h"
#include "render/graphicfilefacade.h"
#include "render/printarea.h"
#include "typeset/typesetting.h"

#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace zarno::test {
namespace {

// Answers the mark dialog from the test. Each call records the figure kind it was opened for. An
// empty answer acts as a cancel and leaves the caller's settings untouched. A set answer is copied
// into the settings and the call reports acceptance.
class ScriptedMarkDialog : public TMarkDialogFacade
{
public:
    bool editMark(TFiguretype kind, TMarkSettings &settings) override
    {
        // This is recorded before the cancel check, so a cancelled call still shows which kind the
        // dialog was opened for.
        shownKind = kind;
        if (!answer)
            return false;
        settings = *answer;
        return true;
    }
    std::optional<TMarkSettings> answer;
    TFiguretype shownKind = TFiguretype::FIG_null;
};

// Never cancels. It hands back the chosen file name and always asks for in-box scaling at boxMm
// millimetres. The trailing int argument is ignored.
class ScriptedExportDialog : public TSaveGraphicfileDialog
{
public:
    bool execute(QString &fileName, TGraphicfileProperty &property, int) override
    {
        fileName = answer;
        // The exported width follows the box. The tests expect about box * 300 / 25.4 pixels, so
        // 100 mm gives about 1181 pixels and 200 mm about 2362.
        property.scaleType = TGraphicFileScaletype::gstInBox;
        property.boxSizeMm = boxMm;
        return true;
    }
    QString answer;
    int boxMm = 100;
};

class MarkInteractionTest : public InteractionTest
{
protected:
    // Ownership of both dialogs moves into their facades, and only raw pointers stay here. They
    // are valid only while the dialogs stay installed, which is why the destructor uninstalls
    // them.
    MarkInteractionTest()
        : InteractionTest(true)
    {
        // Measures are typeset labels.
        initializeTypesetting(TQtFontCatalog::instance());
        registerMarkRelationClasses(factory);
        auto d = std::make_unique<ScriptedMarkDialog>();
        dialog = d.get();
        TMarkDialogFacade::install(std::move(d));
        auto e = std::make_unique<ScriptedExportDialog>();
        exportDialog = e.get();
        // install returns the export dialog it replaces. That dialog is kept so the destructor can
        // put it back, whereas the mark dialog facade is simply cleared.
        fPreviousExport = TSaveGraphicfileDialog::install(std::move(e));
    }
    ~MarkInteractionTest() override
    {
        TMarkDialogFacade::install(nullptr);
        TSaveGraphicfileDialog::install(std::move(fPreviousExport));
    }

    ScriptedMarkDialog *dialog = nullptr;
    ScriptedExportDialog *exportDialog = nullptr;

private:
    std::unique_ptr<TSaveGraphicfileDialog> fPreviousExport;
};

TEST_F(MarkInteractionTest, AMarkIsSetInItsDialogAndTheChangeIsUndone)
{
    TShapeDot *a = clickPoint(2, 0);
    clickPoint(0, 0, true);
    clickPoint(0, 2, true);
    auto *mark = dynamic_cast<TShapeMark *>(construct(TFiguretype::FIG_angleMark));
    ASSERT_TRUE(mark);
    // The vertex is the second point chosen.
    EXPECT_EQ(mark->parents().item(0), a);
    EXPECT_EQ(mark->settings(), TMarkSettings::initialFor(TFiguretype::FIG_angleMark));

    controller->addToSelection(mark);
    // The property command opens the installed mark dialog for the selected mark, and the settings
    // it returns become the mark's settings.
    dialog->answer = TMarkSettings { 3, 4.5, true };
    controller->executeAction(TCommandId::cmdFigureProperty, true);
    EXPECT_EQ(dialog->shownKind, TFiguretype::FIG_angleMark);
    EXPECT_EQ(mark->settings(), (TMarkSettings { 3, 4.5, true }));

    // A cancelled dialog changes nothing.
    dialog->answer.reset();
    controller->executeAction(TCommandId::cmdFigureProperty, true);
    EXPECT_EQ(mark->settings(), (TMarkSettings { 3, 4.5, true }));

    // A single undo brings back the initial settings, so the cancelled call above left no undo
    // step of its own. The mark is read back from the end of the field rather than through the old
    // pointer.
    controller->undo();
    auto *back = dynamic_cast<TShapeMark *>(field().last());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->settings(), TMarkSettings::initialFor(TFiguretype::FIG_angleMark));
}

TEST_F(MarkInteractionTest, ADragOnAMarkMovesNothing)
{
    TShapeDot *a = clickPoint(2, 0);
    TShapeDot *v = clickPoint(0, 0, true);
    TShapeDot *b = clickPoint(0, 2, true);
    construct(TFiguretype::FIG_angleMark);
    // A point on the arc, 3 mm from the vertex at 45°.
    const double r = 3 / field().getMmPerModel1().x;
    const double x = r * std::cos(M_PI / 4), y = r * std::sin(M_PI / 4);
    model.clearSelection();
    const QList<TModelPoint> before { a->getXY(), v->getXY(), b->getXY() };
    // The drag starts on the arc and moves by (1, 0.5) units. The expectations below require it to
    // select the mark alone and leave all three points where they were.
    drag(x, y, x + 1, y + 0.5);
    EXPECT_EQ(selection().count(), 1);
    EXPECT_TRUE(dynamic_cast<TShapeMark *>(selection().first()));
    EXPECT_EQ((QList<TModelPoint> { a->getXY(), v->getXY(), b->getXY() }), before);
}

class ScriptedMeasureDialog : public TAngleMeasureDialogFacade
{
public:
    // Works like the mark dialog: an empty answer cancels. Otherwise both the measure and the
    // point size answerPt are written back.
    bool editMeasure(TAngleMeasure &measure, int &pt) override
    {
        if (!answer)
            return false;
        measure = *answer;
        pt = answerPt;
        return true;
    }
    std::optional<TAngleMeasure> answer;
    int answerPt = 11;
};

TEST_F(MarkInteractionTest, TheMeasureIsALabelThatDragsAndIsSetInItsDialog)
{
    auto d = std::make_unique<ScriptedMeasureDialog>();
    ScriptedMeasureDialog *measureDialog = d.get();
    // This dialog is installed only for this test and cleared at its end.
    TAngleMeasureDialogFacade::install(std::move(d));
    TShapeDot *a = clickPoint(2, 0);
    TShapeDot *v = clickPoint(0, 0, true);
    TShapeDot *b = clickPoint(0, 2, true);
    TShape *mark = construct(TFiguretype::FIG_angleMark);
    model.clearSelection();
    controller->addToSelection(mark);
    // The measure tool becomes available once an angle mark is selected.
    EXPECT_TRUE(window.enabledTools.contains(TFiguretype::FIG_angleMark2measure));
    auto *label = dynamic_cast<TShapeWriting *>(construct(TFiguretype::FIG_angleMark2measure));
    ASSERT_TRUE(label);
    // The arms (2, 0) and (0, 2) meet at the origin at a right angle, so the label holds the
    // typeset source for 90 degrees.
    EXPECT_EQ(label->writing().text(), QStringLiteral("90^{\\circ}"));

    // Dragged like every label: the offset moves, nothing it hangs on does.
    const QList<TModelPoint> points { a->getXY(), v->getXY(), b->getXY() };
    const TModelPoint anchor = label->anchor();
    model.clearSelection();
    controller->addToSelection(label);
    // The grab is 0.1 units off the anchor and the move is 0.5 units to the right. The offset
    // check below requires this move to exceed 5 mm.
    drag(anchor.x + 0.1, anchor.y + 0.1, anchor.x + 0.6, anchor.y + 0.1);
    EXPECT_GT(label->writing().getOffsetMmXy().x, 5);
    EXPECT_EQ((QList<TModelPoint> { a->getXY(), v->getXY(), b->getXY() }), points);

    // Its dialog, and undo.
    model.clearSelection();
    controller->addToSelection(label);
    // With this scale type the right angle reads as the multiple of pi checked below, and the
    // point size becomes 16.
    measureDialog->answer = TAngleMeasure { TZahyouScaletype::zstDoublePi, 1 };
    measureDialog->answerPt = 16;
    controller->executeAction(TCommandId::cmdFigureProperty, true);
    EXPECT_EQ(label->writing().text(), QStringLiteral("0.5\\pi"));
    EXPECT_EQ(label->writing().pt(), 16);
    controller->undo();
    auto *back = dynamic_cast<TShapeWriting *>(field().last());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->writing().text(), QStringLiteral("90^{\\circ}"));
    TAngleMeasureDialogFacade::install(nullptr);
}

// The ink of the marks in an exported image: its extent from the vertex.
QRect inkOf(const QImage &image)
{
    // This is the bounding box of every pixel darker than grey 128. Uniting with an empty QRect
    // yields the other rectangle, so the first dark pixel starts the box. An image with no dark
    // pixels gives an empty rectangle.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST_F(MarkInteractionTest, AMarkIsItsSizeInMillimetresInEveryExportAndFollowsADrag)
{
    controller->executeAction(TCommandId::cmdPrintAreaToggle, true);
    TShapeDot *a = clickPoint(1.5, -0.5);
    TShapeDot *v = clickPoint(-0.5, -0.5, true);
    TShapeDot *b = clickPoint(-0.5, 1.5, true);
    auto *mark = construct(TFiguretype::FIG_rightAngleMark);
    ASSERT_TRUE(dynamic_cast<TShapeMark *>(mark));
    // Only the mark is drawn: the points would blot it.
    for (TShapeDot *d : { a, v, b })
        d->setViewOnOff(TViewOnOff::voOff);
    QTemporaryDir dir;
    // The right-angle mark's side is 2.5 mm, which is about 29.5 pixels at 300 dpi.
    const double side = 2.5 * 300 / 25.4; // pixels at 300 dpi
    QList<QRect> inks;
    // The same figure is exported into a 100 mm box and then a 200 mm box. The image width
    // doubles, but the mark's ink must stay about 29.5 pixels both times.
    for (const int box : { 100, 200 }) {
        SCOPED_TRACE(box);
        exportDialog->answer = dir.filePath(QStringLiteral("mark.jpg"));
        exportDialog->boxMm = box;
        ASSERT_TRUE(controller->saveGraphicfile());
        const QImage image(exportDialog->answer);
        ASSERT_FALSE(image.isNull());
        EXPECT_NEAR(image.width(), box * 300 / 25.4, 2);
        inks << inkOf(image);
        // The side and the pen's width.
        EXPECT_GE(inks.last().width(), side - 1);
        // The extra 5 pixels allow for the pen's width, which the side alone does not include.
        EXPECT_LE(inks.last().width(), side + 5);
        EXPECT_NEAR(inks.last().height(), inks.last().width(), 1);
    }
    // The same pixels in an image twice as large.
    EXPECT_NEAR(inks[0].width(), inks[1].width(), 1);

    // The vertex dragged along the first side: the mark follows, as large
    // (the angle is a little over a right angle now).
    v->setViewOnOff(TViewOnOff::voOn);
    // The vertex moves from (-0.5, -0.5) to (-0.2, -0.5) along the side towards a. Because b stays
    // at (-0.5, 1.5), the angle opens a little past 90 degrees. The vertex is shown only for the
    // drag and hidden again before export.
    drag(-0.5, -0.5, -0.2, -0.5);
    v->setViewOnOff(TViewOnOff::voOff);
    ASSERT_NEAR(v->getX(), -0.2, 0.05);
    // The export dialog still answers with the 200 mm box from the loop's last pass, which is why
    // the results are compared with inks[1].
    ASSERT_TRUE(controller->saveGraphicfile());
    const QRect after = inkOf(QImage(exportDialog->answer));
    EXPECT_NEAR(after.height(), inks[1].height(), 2);
    // The ink moves right by more than 20 pixels, while its bottom edge and its height stay put.
    EXPECT_GT(after.left(), inks[1].left() + 20);
    EXPECT_NEAR(after.bottom(), inks[1].bottom(), 2);
}

TEST_F(MarkInteractionTest, AnAngleMarksArcIsItsRadiusInA300DpiImage)
{
    controller->executeAction(TCommandId::cmdPrintAreaToggle, true);
    TShapeDot *a = clickPoint(1.5, -0.5);
    TShapeDot *v = clickPoint(-0.5, -0.5, true);
    TShapeDot *b = clickPoint(-0.5, 1.5, true);
    auto *mark = dynamic_cast<TShapeMark *>(construct(TFiguretype::FIG_angleMark));
    ASSERT_TRUE(mark);
    // The second value is the one the checks below measure as a 4 mm arc radius.
    mark->setSettings({ 1, 4, false });
    for (TShapeDot *d : { a, v, b })
        d->setViewOnOff(TViewOnOff::voOff);
    QTemporaryDir dir;
    exportDialog->answer = dir.filePath(QStringLiteral("arc.jpg"));
    exportDialog->boxMm = 150;
    ASSERT_TRUE(controller->saveGraphicfile());
    const QImage image(exportDialog->answer);
    ASSERT_FALSE(image.isNull());
    // A quarter arc of 4 mm, 47 pixels: as far across as up, with nothing
    // drawn at the vertex (bottom left) nor beyond the arc (top right).
    const double radius = 4 * 300 / 25.4;
    const QRect ink = inkOf(image);
    EXPECT_GE(ink.width(), radius - 1);
    EXPECT_LE(ink.width(), radius + 4);
    EXPECT_NEAR(ink.height(), ink.width(), 1);
    EXPECT_GT(qGray(image.pixel(ink.left() + 4, ink.bottom() - 4)), 200);
    EXPECT_GT(qGray(image.pixel(ink.right() - 4, ink.top() + 4)), 200);
    // Along the bisector from the vertex, the arc is met at its radius.
    int met = -1;
    // The walk starts one pixel inside the ink's bottom-left corner and steps one pixel right and
    // one up per turn, stopping at the first dark pixel or after 2 * radius steps. A hit at d =
    // 33, for example, lies 33 * 1.414 = 46.7 pixels along the diagonal, within 3 of the radius.
    // If nothing is found, met stays -1 and the final check fails.
    for (int d = 0; d < 2 * radius && met < 0; ++d)
        if (qGray(image.pixel(ink.left() + 1 + d, ink.bottom() - 1 - d)) < 128)
            met = d;
    EXPECT_NEAR(met * std::sqrt(2.0), radius, 3);
}

} // namespace
} // namespace zarno::test
