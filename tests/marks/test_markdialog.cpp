// The mark dialog: what each kind of mark shows in it, what OK gives back,
// and the settings a mark keeps whatever the dialog is given.
#include "app/markdialog.h"
#include "marks/shapemark.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zarno;

namespace {

// editMark runs the dialog modally, so the zero-delay single-shot timer queued just before it
// fires from inside that call while the form is open; the lambda checks and fills the form, then
// clicks the first button of the box, which the test takes as OK because editMark must then return
// true.
TEST(MarkDialog, EachKindShowsWhatItHasAndOkGivesItBack)
{
    // count and side are which of the two boxes the kind shows; side is also what otherSide must
    // come back as, since a box the kind hides is set but not kept.
    struct Case
    {
        TFiguretype kind;
        bool count;
        bool side;
    } cases[] = {
        { TFiguretype::FIG_angleMark, true, true },
        { TFiguretype::FIG_rightAngleMark, false, false },
        { TFiguretype::FIG_equalLengthMark, true, false },
        { TFiguretype::FIG_parallelMark, true, false },
    };
    // One form serves every case and the cancel check, so each check starts from the values the
    // last OK left in it.
    TMarkFacade facade(nullptr);
    TfrmMark &form = facade.form();
    for (const Case &c : cases) {
        SCOPED_TRACE(TEnumConverter<TFiguretype>::name(c.kind).toStdString());
        // The dialog is filled from these settings: the size box must show their sizeMm.
        TMarkSettings settings = TMarkSettings::initialFor(c.kind);
        // Typed into the dialog once it shows, then OK.
        QTimer::singleShot(0, &form, [&] {
            EXPECT_EQ(form.countBox()->isVisible(), c.count);
            EXPECT_EQ(form.otherSideBox()->isVisible(), c.side);
            EXPECT_EQ(form.sizeBox()->value(), settings.sizeMm);
            form.countBox()->setValue(9); // beyond the range: 3
            form.sizeBox()->setValue(4.24);
            form.otherSideBox()->setChecked(true);
            form.findChild<QDialogButtonBox *>()->buttons().first()->click();
        });
        ASSERT_TRUE(facade.editMark(c.kind, settings));
        // The count comes back as 3 for every kind, the right-angle mark included, whose count box
        // is hidden.
        EXPECT_EQ(settings.count, 3);
        EXPECT_NEAR(settings.sizeMm, 4.2, 0.051); // one decimal
        // The other-side box is ticked for every kind, yet only the angle mark, the one kind that
        // shows it, keeps it.
        EXPECT_EQ(settings.otherSide, c.side);
    }
    // Cancel leaves the settings alone.
    TMarkSettings settings = TMarkSettings::initialFor(TFiguretype::FIG_angleMark);
    // reject closes the dialog without OK: editMark returns false and the 2 typed into the count
    // must not reach the settings.
    QTimer::singleShot(0, &form, [&] {
        form.countBox()->setValue(2);
        form.reject();
    });
    EXPECT_FALSE(facade.editMark(TFiguretype::FIG_angleMark, settings));
    EXPECT_EQ(settings, TMarkSettings::initialFor(TFiguretype::FIG_angleMark));
}

TEST(MarkDialog, TheMeasureDialogGivesBackEachWayOfWriting)
{
    TAngleMeasureFacade facade(nullptr);
    TfrmAngleMeasure &form = facade.form();
    using Z = TZahyouScaletype;
    // Each scale type is handed in and comes back unchanged, since the lambda clicks no radio
    // button.
    for (const Z kind : { Z::zstDegree, Z::zstDouble, Z::zstDoublePi }) {
        TAngleMeasure measure { kind, 2 };
        int pt = 11;
        QTimer::singleShot(0, &form, [&] {
            EXPECT_EQ(form.ptBox()->value(), 11);
            form.ptBox()->setValue(24);
            // Shown as it is; the digits raised to their limit.
            EXPECT_EQ(form.degreeRadio()->isChecked(), kind == Z::zstDegree);
            EXPECT_EQ(form.radianRadio()->isChecked(), kind == Z::zstDouble);
            EXPECT_EQ(form.piRadio()->isChecked(), kind == Z::zstDoublePi);
            form.digitsBox()->setValue(99);
            form.accept();
        });
        ASSERT_TRUE(facade.editMeasure(measure, pt));
        // 99 digits come back as kMaxDigits; only pt is returned through its own argument, from 11
        // to 24.
        EXPECT_EQ(measure, (TAngleMeasure { kind, TAngleMeasure::kMaxDigits }));
        EXPECT_EQ(pt, 24);
    }
}

// setSettings clamps, per kind: count 0 becomes 1 and 1e9 mm becomes kMaxSizeMm on the tick mark,
// which also drops otherSide; on the angle mark 7 becomes 3, a NaN size becomes kAngleRadiusMm and
// otherSide stays.
TEST(MarkDialog, AMarkKeepsItsSettingsWithinTheirRange)
{
    TShapeMark ticks(TFiguretype::FIG_equalLengthMark);
    ticks.setSettings({ 0, 1e9, true });
    EXPECT_EQ(ticks.settings(), (TMarkSettings { 1, TMarkGeometry::kMaxSizeMm, false }));
    TShapeMark angle(TFiguretype::FIG_angleMark);
    angle.setSettings({ 7, std::nan(""), true });
    EXPECT_EQ(angle.settings(), (TMarkSettings { 3, TMarkGeometry::kAngleRadiusMm, true }));
}

} // namespace
