// The number dialog on a number label: the four ways of writing a number,
// the label as it will look, and the range the label allows.
#include "dialogs/frminputnumber.h"
#include "dialogs_support.h"
#include "labels/labeldialogs.h"
#include "labels/writing.h"
#include "support/memory_document.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>

using namespace zarno;
using namespace zarno::test;

namespace {

// Close to the largest finite double, so a max of kHuge leaves the range practically unbounded
// above.
constexpr double kHuge = 1.7e308;

// Each test registers a whenModal handler that drives the form, then calls
// TNumberDialogFacade::edit, which opens the dialog on writing and returns whether OK closed it.
class NumberDialogTest : public DialogsTest
{
protected:
    NumberDialogTest()
        : writing(TWriting::createNumberWriting())
    {
        // The label starts as the fraction 1/2 at 14 pt, the exact state that
        // CancelLeavesTheLabelExactlyAsItWas expects back.
        writing->setRationalNumber(QStringLiteral("1"), QStringLiteral("2"), 14);
    }
    TFrmInputNumber &form() { return dialogs.numberForm(); }
    // Types into an edit as a user does after selecting its text.
    static void retype(QLineEdit *edit, const QString &text)
    {
        // Selecting first makes the typed text replace the old text. keyClicks sends each
        // character through the edit's own filtering, so the test sees only what a user's typing
        // would leave.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Chooses the mode and types the formula, or the numerator and the
    // denominator.
    void enter(TNumberMode mode, const char *first, const char *second)
    {
        // The mode is clicked first because it decides which edits are shown. In the formula
        // modes, second is not used.
        form().typeButton(mode)->click();
        if (mode == TNumberMode::nmReal || mode == TNumberMode::nmDegree) {
            retype(form().formulaEdit(), QString::fromUtf8(first));
        } else {
            retype(form().numeratorEdit(), QString::fromUtf8(first));
            retype(form().denominatorEdit(), QString::fromUtf8(second));
        }
    }

    // The facade edits this label in place through a reference.
    std::unique_ptr<TWriting> writing;
};

TEST_F(NumberDialogTest, EachModeGivesItsTypesetTextAndValue)
{
    // tex is the label's text after OK, and value is what writing->value(1) must give. For
    // example, degrees 30 is kept as {30}^\circ with the value 30 × π/180 = π/6. The fraction 5/1
    // collapses to "5", and 1/1 with π collapses to "\pi".
    struct Case
    {
        TNumberMode mode;
        const char *numerator;
        const char *denominator;
        const char *formula;
        const char *tex;
        double value;
    } cases[] = {
        { TNumberMode::nmRational, "3", "4", "", "\\frac{3}{4}", 0.75 },
        { TNumberMode::nmRational, "5", "1", "", "5", 5 },
        { TNumberMode::nmRationalPi, "3", "4", "", "\\frac{3}{4} \\pi", 0.75 * M_PI },
        { TNumberMode::nmRationalPi, "1", "1", "", "\\pi", M_PI },
        // The label keeps the formula's value, not the formula.
        { TNumberMode::nmReal, "", "", "pi/4", "0.785398163397448", M_PI / 4 },
        { TNumberMode::nmDegree, "", "", "30", "{30}^\\circ", M_PI / 6 },
    };
    for (const Case &c : cases) {
        // Set inside the handler, because the preview only exists while the dialog is open.
        bool previewed = false;
        whenModal([&](QWidget &) {
            form().typeButton(c.mode)->click();
            const bool fraction
                = c.mode == TNumberMode::nmRational || c.mode == TNumberMode::nmRationalPi;
            EXPECT_EQ(form().fractionGroup()->isVisible(), fraction);
            EXPECT_EQ(form().formulaEdit()->isVisible(), !fraction);
            if (fraction) {
                retype(form().numeratorEdit(), QString::fromUtf8(c.numerator));
                retype(form().denominatorEdit(), QString::fromUtf8(c.denominator));
            } else {
                retype(form().formulaEdit(), QString::fromUtf8(c.formula));
            }
            // The status text is streamed so that a failure shows the reason the form gave for
            // refusing.
            EXPECT_TRUE(form().okButton()->isEnabled())
                << form().statusLabel()->text().toStdString();
            // More than 10 black pixels means the preview actually drew the number.
            previewed = inkOf(form().previewImage()).black > 10;
            QTest::keyClick(form().okButton(), Qt::Key_Return);
        });
        // The range 0..kHuge accepts every positive value in the table.
        EXPECT_TRUE(TNumberDialogFacade::edit(0, kHuge, *writing)) << c.tex;
        EXPECT_TRUE(previewed) << c.tex;
        EXPECT_EQ(writing->numberMode(), c.mode);
        EXPECT_EQ(writing->text(), QString::fromUtf8(c.tex));
        EXPECT_NEAR(writing->value(1), c.value, 1e-12) << c.tex;
    }
}

// The range's min is exclusive: 0/5 = 0 is refused with min 0. Values just under max are refused
// too: 1999999/1000000 = 1.999999 lies 1e-6 below 2, which is within 1e-5. For degrees, the typed
// 120 is compared with max 90. In radians it would be about 2.09, which the range would accept.
TEST_F(NumberDialogTest, ValuesOutsideTheRangeAreRefusedWithTheReason)
{
    const QString range = QStringLiteral("数値が必要な範囲を外れています。");
    const QString formula = QStringLiteral("数式にエラーがあります。");
    const QString denominator = QStringLiteral("分母は0より大きくなければなりません。");
    struct Case
    {
        double min;
        double max;
        TNumberMode mode;
        const char *first; // numerator or formula
        const char *second; // denominator
        // An empty message means the input is accepted.
        QString message;
    } cases[] = {
        { 0, kHuge, TNumberMode::nmRational, "0", "5", range }, // not above min
        { 0, kHuge, TNumberMode::nmRational, "1", "0", denominator },
        { 0, 1, TNumberMode::nmRational, "3", "4", QString() },
        { 0, 1, TNumberMode::nmRationalPi, "5", "4", range }, // the range ignores π
        { 0, 2, TNumberMode::nmRational, "1999999", "1000000", range }, // within 1e-5 of max
        { 0, kHuge, TNumberMode::nmReal, "-2", "", range },
        { 0, kHuge, TNumberMode::nmReal, "1/0", "", formula },
        { 0, kHuge, TNumberMode::nmReal, "sin(", "", formula },
        { 0, 90, TNumberMode::nmDegree, "120", "", range }, // the degrees as typed
        { -kHuge, kHuge, TNumberMode::nmReal, "-2", "", QString() },
    };
    for (const Case &c : cases) {
        whenModal([&](QWidget &modal) {
            enter(c.mode, c.first, c.second);
            EXPECT_EQ(form().statusLabel()->text(), c.message) << c.first << "/" << c.second;
            // OK is enabled exactly when there is no message.
            EXPECT_EQ(form().okButton()->isEnabled(), c.message.isEmpty()) << c.first;
            // Enter never closes on unacceptable input.
            QTest::keyClick(form().okButton(), Qt::Key_Return);
            // A dialog still open after Return has refused the input. The queued mrYes answers the
            // discard question that reject may ask, so the dialog closes and edit can return.
            if (modal.isVisible()) {
                messages->answers.push_back(TModalResult::mrYes);
                form().reject();
            }
        });
        // A refused case closes only by reject, so edit returns false.
        const bool ok = TNumberDialogFacade::edit(c.min, c.max, *writing);
        EXPECT_EQ(ok, c.message.isEmpty()) << c.first;
    }
}

// What OK accepts goes into the document as it is, and the document's
// reader must take it back: 32-bit fractions, reals in its number form.
TEST_F(NumberDialogTest, WhatOkAcceptsTheDocumentReadsBack)
{
    // The limits in this message are the bounds of a 32-bit signed integer.
    const QString integers
        = QStringLiteral("分子と分母は -2147483648〜2147483647 の整数でなければなりません。");
    struct Case
    {
        TNumberMode mode;
        const char *first;
        const char *second;
        QString message;
        // Empty where the input is refused and nothing is kept.
        const char *kept; // the label's text after OK
    } cases[] = {
        { TNumberMode::nmRational, "9999999999", "1", integers, "" },
        { TNumberMode::nmRational, "1", "2147483648", integers, "" },
        { TNumberMode::nmRational, "2147483647", "1", QString(), "2147483647" },
        { TNumberMode::nmReal, "10^20", "", QString(), "1E20" },
        { TNumberMode::nmReal, "123456789*10^8", "", QString(), "1.23456789E16" },
        { TNumberMode::nmDegree, "1/3", "", QString(), "{0.333333333333333}^\\circ" },
    };
    for (const Case &c : cases) {
        whenModal([&](QWidget &modal) {
            enter(c.mode, c.first, c.second);
            EXPECT_EQ(form().statusLabel()->text(), c.message) << c.first;
            QTest::keyClick(form().okButton(), Qt::Key_Return);
            if (modal.isVisible()) {
                messages->answers.push_back(TModalResult::mrYes);
                form().reject();
            }
        });
        const bool ok = TNumberDialogFacade::edit(0, kHuge, *writing);
        // ASSERT stops the test rather than reading a label that was never set.
        ASSERT_EQ(ok, c.message.isEmpty()) << c.first;
        if (!ok)
            continue;
        // Cases in the table: 2147483648 is one past the 32-bit maximum, so it is refused. 10^20
        // is kept in the document's exponent form as "1E20", and 1/3 degrees is kept to 15
        // significant digits.
        EXPECT_EQ(writing->text(), QString::fromUtf8(c.kept));
        // Through the document and back: the reader's own checks.
        MemoryWriter saved;
        // Saves into an in-memory document and loads into a fresh label. Load must not throw, and
        // the text must come back unchanged.
        writing->save(saved);
        auto back = TWriting::createNumberWriting();
        EXPECT_NO_THROW(back->load(saved.root())) << c.first;
        EXPECT_EQ(back->text(), writing->text());
    }
}

// With min 0, the fraction edits drop the minus and the point, so "-3.5" becomes "35". Letters are
// dropped too, so "-2x" becomes "2". An edit emptied by Backspace or Delete falls back to "1",
// selected so the next typing replaces it.
TEST_F(NumberDialogTest, TheEditsTakeOnlyWhatTheirModeAllows)
{
    whenModal([&](QWidget &) {
        // Positive numbers only: no minus in the numerator, never in the
        // denominator, no point in either.
        retype(form().numeratorEdit(), QStringLiteral("-3.5"));
        EXPECT_EQ(form().numeratorEdit()->text(), QStringLiteral("35"));
        retype(form().denominatorEdit(), QStringLiteral("-2x"));
        EXPECT_EQ(form().denominatorEdit()->text(), QStringLiteral("2"));
        // Emptied, an edit gets its default back, selected.
        form().numeratorEdit()->selectAll();
        QTest::keyClick(form().numeratorEdit(), Qt::Key_Backspace);
        EXPECT_EQ(form().numeratorEdit()->text(), QStringLiteral("1"));
        EXPECT_EQ(form().numeratorEdit()->selectedText(), QStringLiteral("1"));
        form().typeButton(TNumberMode::nmReal)->click();
        form().formulaEdit()->selectAll();
        QTest::keyClick(form().formulaEdit(), Qt::Key_Delete);
        EXPECT_EQ(form().formulaEdit()->text(), QStringLiteral("1"));
        EXPECT_EQ(form().formulaEdit()->selectedText(), QStringLiteral("1"));
        form().okButton()->click();
    });
    EXPECT_TRUE(TNumberDialogFacade::edit(0, kHuge, *writing));
    // The form outlives the modal run, so its title can be read after edit returns. The title
    // depends on whether the range allows negatives.
    EXPECT_EQ(form().windowTitle(), QStringLiteral("正の実数の入力"));

    whenModal([&](QWidget &) {
        retype(form().numeratorEdit(), QStringLiteral("-3"));
        EXPECT_EQ(form().numeratorEdit()->text(), QStringLiteral("-3"));
        form().okButton()->click();
    });
    // The first run left the label in real mode. Resetting it to 1/2 makes the dialog open on the
    // fraction edits, which the handler types into.
    writing->setRationalNumber(QStringLiteral("1"), QStringLiteral("2"), 14);
    // With min -kHuge, the minus is kept, and the label becomes -3/2.
    EXPECT_TRUE(TNumberDialogFacade::edit(-kHuge, kHuge, *writing));
    EXPECT_EQ(form().windowTitle(), QStringLiteral("実数の入力"));
    EXPECT_EQ(writing->text(), QStringLiteral("\\frac{-3}{2}"));
}

TEST_F(NumberDialogTest, CancelLeavesTheLabelExactlyAsItWas)
{
    // Unchanged: no question.
    whenModal([&](QWidget &) { QTest::keyClick(form().numeratorEdit(), Qt::Key_Escape); });
    EXPECT_FALSE(TNumberDialogFacade::edit(0, kHuge, *writing));
    EXPECT_TRUE(messages->shown.isEmpty());

    bool stayed = false;
    whenModal([&](QWidget &modal) {
        form().typeButton(TNumberMode::nmDegree)->click();
        retype(form().formulaEdit(), QStringLiteral("45"));
        // Changing the mode, the formula and the size means all three must be restored on cancel.
        form().sizeBox()->setCurrentIndex(form().sizeBox()->findData(36));
        // The first answer, mrNo, keeps the dialog open after Escape. The second, mrYes, lets
        // Cancel close it, so two questions are shown.
        messages->answers.push_back(TModalResult::mrNo);
        QTest::keyClick(form().formulaEdit(), Qt::Key_Escape);
        stayed = modal.isVisible();
        messages->answers.push_back(TModalResult::mrYes);
        form().cancelButton()->click();
    });
    EXPECT_FALSE(TNumberDialogFacade::edit(0, kHuge, *writing));
    EXPECT_TRUE(stayed);
    ASSERT_EQ(messages->shown.size(), 2);
    EXPECT_EQ(messages->shown[0].text, QStringLiteral("入力を破棄してもかまいませんか？"));
    EXPECT_EQ(writing->numberMode(), TNumberMode::nmRational);
    EXPECT_EQ(writing->text(), QStringLiteral("\\frac{1}{2}"));
    EXPECT_EQ(writing->pt(), 14);
    // The saved state is gone with the dialog: the label can be edited again.
    whenModal([&](QWidget &) { form().okButton()->click(); });
    EXPECT_TRUE(TNumberDialogFacade::edit(0, kHuge, *writing));
}

TEST_F(NumberDialogTest, TheSizeListShowsOnlyForLabelsThatHaveAChoice)
{
    // A label without a size choice must hide the size list, while the fixture's label shows it.
    auto grid = TWriting::createHiddenNumberWriting();
    grid->setSizeSelectable(false);
    bool sizeShown = true;
    whenModal([&](QWidget &) {
        sizeShown = form().sizeBox()->isVisible();
        form().okButton()->click();
    });
    EXPECT_TRUE(TNumberDialogFacade::edit(0, kHuge, *grid));
    EXPECT_FALSE(sizeShown);
    whenModal([&](QWidget &) {
        sizeShown = form().sizeBox()->isVisible();
        form().okButton()->click();
    });
    EXPECT_TRUE(TNumberDialogFacade::edit(0, kHuge, *writing));
    EXPECT_TRUE(sizeShown);
}

} // namespace

namespace {

// Focus starts on OK, so a focus change can only come from the accelerator. An empty field means
// the key reached none of the four controls, as with C in a fraction mode, where the formula edit
// is hidden.
TEST_F(NumberDialogTest, AltAndALetterReachesEachField)
{
    struct Case
    {
        TNumberMode mode;
        Qt::Key key;
        const char *field; // which edit takes the focus, if any
    } cases[] = {
        { TNumberMode::nmRational, Qt::Key_D, "denominator" },
        { TNumberMode::nmRational, Qt::Key_N, "numerator" },
        { TNumberMode::nmRationalPi, Qt::Key_C, "" }, // no formula in the fraction types
        { TNumberMode::nmReal, Qt::Key_C, "formula" },
        { TNumberMode::nmDegree, Qt::Key_F, "size" },
    };
    for (const Case &c : cases) {
        // "?" matches no expected field, so a handler that never runs fails every case, including
        // those that expect an empty field.
        QString focused = QStringLiteral("?");
        whenModal([&](QWidget &modal) {
            form().typeButton(c.mode)->click();
            // Accelerators work in the active window.
            modal.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&modal));
            form().okButton()->setFocus();
            QTest::keyClick(&modal, c.key, Qt::AltModifier);
            QWidget *f = QApplication::focusWidget();
            focused = f == form().numeratorEdit() ? QStringLiteral("numerator")
                : f == form().denominatorEdit()   ? QStringLiteral("denominator")
                : f == form().formulaEdit()       ? QStringLiteral("formula")
                : f == form().sizeBox()           ? QStringLiteral("size")
                                                  : QString();
            // Queued in case reject asks about discarding the changed mode.
            messages->answers.push_back(TModalResult::mrYes);
            form().reject();
        });
        // The result is not checked, since the dialog always closes by reject.
        TNumberDialogFacade::edit(0, kHuge, *writing);
        EXPECT_EQ(focused, QString::fromUtf8(c.field)) << c.key;
    }
}

} // namespace
