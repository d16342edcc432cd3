/*
 * Exercises the shared string and number helpers of TCommonProcs, the manual lookup of
 * TSystemConst and the enum converters, each with good and bad input. Failed conversions raise
 * exceptions; raisedMessage runs a callable and returns the raised text, so the checks match the
 * message text or a fragment of it rather than an exception type. The file tests build real files
 * and folders inside a QTemporaryDir, which removes them when it goes out of scope, so the helpers
 * meet the real file system rather than names alone.
 */
#include "core/commonprocs.h"
#include "core/enums.h"
#include "core/exceptions.h"
#include "support/raised_message.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarno;
using zarno::test::raisedMessage;

// Only the exact lowercase words convert; "True" raises instead of falling back to false.
TEST(CommonProcs, Str2boolIsExactAndCaseSensitive)
{
    EXPECT_TRUE(TCommonProcs::str2bool(QStringLiteral("true")));
    EXPECT_FALSE(TCommonProcs::str2bool(QStringLiteral("false")));
    // The message starts with the class and method joined by a dot, then a CRLF, then the reason
    // with the offending text in parentheses.
    EXPECT_EQ(raisedMessage([] { TCommonProcs::str2bool(QStringLiteral("True")); }),
        QStringLiteral(
            "TCommonProcs.str2boolで以下のエラーが発生しました。\r\n論理値に変換できない文字列("
            "True)です。"));
}

TEST(CommonProcs, Str2dintLimits)
{
    EXPECT_EQ(TCommonProcs::str2dint(QStringLiteral("2147483647")), 2147483647);
    // Written as -2147483647 - 1 because 2147483648 alone does not fit an int, so negating that
    // literal would not give the int minimum.
    EXPECT_EQ(TCommonProcs::str2dint(QStringLiteral("-2147483648")), -2147483647 - 1);
    EXPECT_EQ(TCommonProcs::str2dint(QStringLiteral("+12")), 12);
    // One past each end of the 32-bit range, empty text, a lone sign, a fraction, a leading space,
    // exponent notation and a 20-digit overflow all raise the same error.
    for (const char *bad :
        { "2147483648", "-2147483649", "", "-", "1.5", " 1", "1e3", "99999999999999999999" }) {
        const QString m = raisedMessage([&] { TCommonProcs::str2dint(QString::fromUtf8(bad)); });
        EXPECT_TRUE(m.contains(QStringLiteral("整数に変換できない文字列"))) << bad;
    }
    // isIntegerString accepts a leading minus and rejects trailing letters, without raising.
    EXPECT_TRUE(TCommonProcs::isIntegerString(QStringLiteral("-7")));
    EXPECT_FALSE(TCommonProcs::isIntegerString(QStringLiteral("7x")));
}

TEST(CommonProcs, Str2double)
{
    EXPECT_DOUBLE_EQ(TCommonProcs::str2double(QStringLiteral("1.5e-3")), 1.5e-3);
    EXPECT_DOUBLE_EQ(TCommonProcs::str2double(QStringLiteral("-20")), -20.0);
    // A comma as decimal point, the text forms of NaN and infinity and a value that overflows a
    // double all raise instead of returning a special value.
    for (const char *bad : { "", "abc", "1,5", "nan", "inf", "1e999" })
        EXPECT_TRUE(raisedMessage([&] {
            TCommonProcs::str2double(QString::fromUtf8(bad));
        }).contains(QStringLiteral("実数に変換できない文字列")))
            << bad;
}

TEST(CommonProcs, GetAccelerator)
{
    // getAccelerator returns the parenthesised suffix of a menu caption, ampersand included.
    EXPECT_EQ(TCommonProcs::getAccelerator(QStringLiteral("保存(&S)")), QStringLiteral("(&S)"));
    // A caption with no accelerator raises an error that quotes the caption.
    const QString m = raisedMessage([] { TCommonProcs::getAccelerator(QStringLiteral("保存")); });
    EXPECT_TRUE(m.contains(QStringLiteral("TCommonProcs.getAcceleratorで作者の想定外")));
    EXPECT_TRUE(
        m.endsWith(QStringLiteral("キャプション(保存)はアクセラレータキーをもっていません。")));
}

TEST(CommonProcs, StringHelpers)
{
    // Positions are 1-based: midStr from 3 of "abcdef" starts at 'c'.
    EXPECT_EQ(TCommonProcs::leftStr(QStringLiteral("abcdef"), 2), QStringLiteral("ab"));
    EXPECT_EQ(TCommonProcs::rightStr(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
    EXPECT_EQ(TCommonProcs::midStr(QStringLiteral("abcdef"), 3), QStringLiteral("cdef"));
    // Given no count, midStr yields at most 1000 characters, so 2000 characters from position 1
    // give 1000.
    EXPECT_EQ(TCommonProcs::midStr(QString(2000, QLatin1Char('a')), 1).size(), 1000);
    EXPECT_EQ(TCommonProcs::repeatStr(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
    // firstPosOfAny gives the 1-based place in "abcx" of the first character found in "xc", here
    // 'c' at 3, and 0 when none occurs.
    EXPECT_EQ(TCommonProcs::firstPosOfAny(QStringLiteral("xc"), QStringLiteral("abcx")), 3);
    EXPECT_EQ(TCommonProcs::firstPosOfAny(QStringLiteral("z"), QStringLiteral("abc")), 0);
    // lastPos finds the last start of "ab" in "abxab", at 4; 0 means not found.
    EXPECT_EQ(TCommonProcs::lastPos(QStringLiteral("ab"), QStringLiteral("abxab")), 4);
    EXPECT_EQ(TCommonProcs::lastPos(QStringLiteral("q"), QStringLiteral("abxab")), 0);
    EXPECT_EQ(TCommonProcs::countOf(QStringLiteral("a,b,c"), QStringLiteral(",")), 2);
    // The comma is character 1001 and is not counted, so countOf looks only within the first 1000
    // characters.
    EXPECT_EQ(TCommonProcs::countOf(
                  QString(1000, QLatin1Char('x')) + QStringLiteral(","), QStringLiteral(",")),
        0);
    // A null string counts as all spaces, like a string of blanks.
    EXPECT_TRUE(TCommonProcs::isAllSpaces(QString()));
    EXPECT_TRUE(TCommonProcs::isAllSpaces(QStringLiteral("   ")));
    EXPECT_FALSE(TCommonProcs::isAllSpaces(QStringLiteral(" a ")));
    EXPECT_EQ(TCommonProcs::gcd(12, 18), 6);
    // gcd(a, 0) returns a rather than dividing by zero.
    EXPECT_EQ(TCommonProcs::gcd(7, 0), 7);
    const QRect r(QPoint(1, 2), QPoint(5, 6));
    // Both corners count as inside: the QRect from (1, 2) to (5, 6) has right 5 and bottom 6, and
    // x = 6 falls outside.
    EXPECT_TRUE(TCommonProcs::pointInRect(r, 1, 2));
    EXPECT_TRUE(TCommonProcs::pointInRect(r, 5, 6));
    EXPECT_FALSE(TCommonProcs::pointInRect(r, 6, 6));
}

TEST(CommonProcs, OneMatchedFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("a.znt"));
    const QString b = dir.filePath(QStringLiteral("b.znt"));
    const QString upper = dir.filePath(QStringLiteral("c.ZNT"));
    const QString folder = dir.filePath(QStringLiteral("d.znt"));
    for (const QString &f : { a, b, upper }) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir().mkdir(folder));
    // Of a, c.ZNT and the folder d.znt only a matches: the extension comparison is case-sensitive
    // and a folder is no file.
    auto one = TCommonProcs::oneMatchedFile(QStringLiteral(".znt"), { a, upper, folder });
    EXPECT_EQ(one.state, TMatchedFileState::One);
    EXPECT_EQ(one.fileName, a);
    // Two matches give Several rather than picking one of them.
    EXPECT_EQ(TCommonProcs::oneMatchedFile(QStringLiteral(".znt"), { a, b }).state,
        TMatchedFileState::Several);
    EXPECT_EQ(TCommonProcs::oneMatchedFile(QStringLiteral(".znt"), { upper, folder }).state,
        TMatchedFileState::None);
}

// The help command finds the manual beside the program in a build tree and
// in the documentation folder of an installed package, the first before the
// second.
TEST(SystemConst, ManualBesideTheProgramOrInstalled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("usr/bin"));
    const QString doc = dir.filePath(QStringLiteral("usr/share/doc/zarno"));
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(doc));
    // With no manual present the path is empty, while manualPlaces still lists both candidates,
    // the program folder first, then share/doc/zarno beside the bin folder's parent.
    EXPECT_EQ(TSystemConst::manualPath(bin), QString());
    EXPECT_EQ(TSystemConst::manualPlaces(bin),
        QStringList({ bin + QStringLiteral("/zarno_manual.pdf"),
            doc + QStringLiteral("/zarno_manual.pdf") }));

    // A folder of that name is no manual.
    ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/zarno_manual.pdf")));
    // A folder at the place beside the program is skipped, and the installed place is still empty.
    EXPECT_EQ(TSystemConst::manualPath(bin), QString());
    QFile installed(doc + QStringLiteral("/zarno_manual.pdf"));
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.close();
    EXPECT_EQ(TSystemConst::manualPath(bin), installed.fileName());

    // The folder is removed first, since a file cannot be created where a folder of that name
    // stands.
    ASSERT_TRUE(QDir(bin).rmdir(QStringLiteral("zarno_manual.pdf")));
    QFile beside(bin + QStringLiteral("/zarno_manual.pdf"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    // With both places filled, the one beside the program wins.
    EXPECT_EQ(TSystemConst::manualPath(bin), beside.fileName());
}

TEST(Enums, IdentifiersTagNamesAndShapeTypeStrings)
{
    // Each tag name equals the type name without its leading T and with the next letter lowered;
    // an underscore stays as it is.
    EXPECT_EQ(TEnumConverter<TViewOnOff>::tagName(), QStringLiteral("viewOnOff"));
    EXPECT_EQ(TEnumConverter<TShapetype>::tagName(), QStringLiteral("shapetype"));
    EXPECT_EQ(TEnumConverter<T_Direction>::tagName(), QStringLiteral("_Direction"));
    // shapetypeString drops the SHAPE_ prefix of the enumerator.
    EXPECT_EQ(
        TConverter::shapetypeString(TShapetype::SHAPE_arrowLine), QStringLiteral("arrowLine"));
    EXPECT_EQ(TConverter::shapetypeString(TShapetype::SHAPE_tracer), QStringLiteral("tracer"));
    EXPECT_EQ(
        TEnumConverter<TMyTokentype>::name(TMyTokentype::mt_invalid), QStringLiteral("mt_invalid"));
    EXPECT_EQ(enumCount<TMyTokentype>(), 24u);
    // The marks' and the polygon's shape types came after the first
    // release's fourteen, in that order.
    EXPECT_EQ(enumCount<TShapetype>(), 16u);
    EXPECT_EQ(TConverter::shapetypeString(TShapetype::SHAPE_mark), QStringLiteral("mark"));
    // SHAPE_mark at ordinal 14 directly follows the fourteen types numbered 0 to 13.
    EXPECT_EQ(int(TShapetype::SHAPE_mark), 14);
    EXPECT_EQ(TConverter::shapetypeString(TShapetype::SHAPE_polygon), QStringLiteral("polygon"));
    EXPECT_EQ(
        TEnumConverter<TBrushStyle>::name(TBrushStyle::bsDiagCross), QStringLiteral("bsDiagCross"));
}

TEST(Enums, ToTRoundTripsAndRejectsUnknownText)
{
    // Every ordinal of T_Direction goes to its name and back to the same value.
    for (std::size_t i = 0; i < enumCount<T_Direction>(); ++i) {
        const auto d = static_cast<T_Direction>(i);
        EXPECT_EQ(TEnumConverter<T_Direction>::to_T(TEnumConverter<T_Direction>::name(d)), d);
    }
    const QString m
        = raisedMessage([] { TEnumConverter<TViewOnOff>::to_T(QStringLiteral("voMaybe")); });
    EXPECT_TRUE(m.contains(QStringLiteral(".to_T<T>で作者の想定外"))) << m.toStdString();
    EXPECT_TRUE(m.endsWith(QStringLiteral("列挙型(T)には, voMaybe はありません。")));
}
