/*
 * Tests the settings store reached through static TXmlIniFile calls. A test opens the store for an
 * owner and a path, asks for root sections by owner, class name and key, and reads and writes
 * typed values in TIniHash sections. It then saves, reopens and checks the bytes on disk and any
 * dialogs the scripted dialogs recorded. The store is one state shared across calls, so each test
 * opens it before use and the fixture closes it afterwards. The last test checks TWindowPlacement,
 * which turns a saved section and a list of monitor rectangles into window bounds.
 */
#include "core/exceptions.h"
#include "persist/inifile.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace zarno;

namespace {

// Holds a temporary folder, a settings path inside it, scripted dialogs that record messages
// instead of showing them, and a second address that acts as a different owner.
class SettingsTest : public ::testing::Test
{
protected:
    // Closes the store if a test left it open, so the next test's open does not meet an open
    // store; a second open throws, as the ownership test shows.
    ~SettingsTest() override
    {
        if (TXmlIniFile::isOpen())
            TXmlIniFile::close(this);
    }
    // A failed open is a non-fatal expectation failure, so the test goes on with whatever readAll
    // returns and its own comparisons then fail.
    QByteArray readAll(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Closing and opening again with the same owner and path makes the store read back what the
    // last save wrote.
    void reopen()
    {
        TXmlIniFile::close(this);
        TXmlIniFile::open(this, path);
    }

    QTemporaryDir dir;
    // Given without an extension; the first test expects the store to add .zni to it.
    QString path = dir.filePath(QStringLiteral("zarno"));
    // Tests read dialogs->shown to count the recorded messages and check their type and text.
    test::ScopedScriptedDialogs dialogs;
    // Only its address is used, as an owner other than the fixture.
    int otherOwner = 0;
};

// A fresh path has no file, so each read returns the default passed to it, and after save and
// reopen the file is found, with no dialog recorded along the way.
TEST_F(SettingsTest, WithoutAFileEveryReadGivesItsDefaultAndACompleteFileIsWritten)
{
    TXmlIniFile::open(this, path);
    EXPECT_EQ(TXmlIniFile::fileName(), path + QStringLiteral(".zni"));
    EXPECT_FALSE(TXmlIniFile::settingsFileExisted());
    TIniHash &tutorial = TXmlIniFile::getMyRootHash(
        this, QStringLiteral("TfrmTutorial"), QStringLiteral("formTutorial"));
    EXPECT_TRUE(tutorial.readBool(QStringLiteral("view"), true));
    EXPECT_EQ(tutorial.readInteger(QStringLiteral("fontPt"), 14), 14);
    EXPECT_EQ(tutorial.readString(QStringLiteral("dir"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(tutorial.readWindowState(QStringLiteral("windowState"), TWindowState::wsMaximized),
        TWindowState::wsMaximized);
    // Saves although nothing was written; after reopening, settingsFileExisted turns true.
    TXmlIniFile::save();
    reopen();
    EXPECT_TRUE(TXmlIniFile::settingsFileExisted());
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

// Writes strings, integers, a window state and a bool under two owners and nested sections, then
// reads them back under names in other cases. It also checks element order, and that a save after
// a reload reproduces itself byte for byte.
TEST_F(SettingsTest, EveryKindOfValueAndNestedSectionsComeBackInTheirOrderWhateverTheCase)
{
    TXmlIniFile::open(this, path);
    TIniHash &loadSave
        = TXmlIniFile::getMyRootHash(this, QStringLiteral("TLoadSave"), QStringLiteral("loadSave"));
    loadSave.writeString(
        QStringLiteral("zarnofileCurrentDir"), QStringLiteral("/home/先生/図 <1> & 2"));
    // An empty string is stored and read back as empty, not as the default x.
    loadSave.writeString(QStringLiteral("graphicfileCurrentDir"), QString());
    TIniHash &forms = TXmlIniFile::getMyRootHash(
        &otherOwner, QStringLiteral("TXmlIniFile"), QStringLiteral("formPositionAndSize"));
    TIniHash &main = forms.section(QStringLiteral("main"));
    main.writeWindowState(QStringLiteral("windowState"), TWindowState::wsMaximized);
    // The false third argument keeps the next value on the same line; height, written without it,
    // ends the line, as the check below expects.
    main.writeInteger(QStringLiteral("left"), -8, false);
    main.writeInteger(QStringLiteral("top"), 20, false);
    main.writeInteger(QStringLiteral("width"), 1600, false);
    main.writeInteger(QStringLiteral("height"), 900);
    forms.section(QStringLiteral("inputNumber"))
        .section(QStringLiteral("deeper"))
        .writeBool(QStringLiteral("flag"), false);
    TXmlIniFile::save();
    // The file holds UTF-16 text after a two-byte mark, so the decode skips 2 bytes and halves the
    // rest: a 202-byte file gives 100 characters.
    const QByteArray first = readAll(TXmlIniFile::fileName());
    // The four bounds share one line, as written.
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(first.constData() + 2), (first.size() - 2) / 2);
    EXPECT_TRUE(text.contains(
        QStringLiteral("<left>-8</left><top>20</top><width>1600</width><height>900</height>\r\n")));

    reopen();
    // Class name and key differ in case from the first call yet reach the same section, so root
    // keys are matched without regard to case.
    TIniHash &again = TXmlIniFile::getMyRootHash(
        &otherOwner, QStringLiteral("TXmlIniFile"), QStringLiteral("FORMPOSITIONANDSIZE"));
    // Section and value names are matched case-insensitively too.
    TIniHash &m = again.section(QStringLiteral("Main"));
    EXPECT_EQ(m.readWindowState(QStringLiteral("windowstate"), TWindowState::wsNormal),
        TWindowState::wsMaximized);
    EXPECT_EQ(m.readInteger(QStringLiteral("LEFT"), 0), -8);
    EXPECT_EQ(m.readInteger(QStringLiteral("height"), 0), 900);
    EXPECT_FALSE(again.section(QStringLiteral("inputNumber"))
                     .section(QStringLiteral("deeper"))
                     .readBool(QStringLiteral("flag"), true));
    TIniHash &ls
        = TXmlIniFile::getMyRootHash(this, QStringLiteral("TLoadSave"), QStringLiteral("loadSave"));
    EXPECT_EQ(ls.readString(QStringLiteral("zarnofileCurrentDir"), QString()),
        QStringLiteral("/home/先生/図 <1> & 2"));
    EXPECT_EQ(
        ls.readString(QStringLiteral("graphicfileCurrentDir"), QStringLiteral("x")), QString());
    // Nothing set again: the same file, except that values read back stand
    // on lines of their own.
    TXmlIniFile::save();
    const QByteArray second = readAll(TXmlIniFile::fileName());
    const QString text2 = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(second.constData() + 2), (second.size() - 2) / 2);
    EXPECT_TRUE(text2.contains(QStringLiteral("<left>-8</left>\r\n")));
    // Order follows first creation, not the alphabet: alphabetically formPositionAndSize,
    // inputNumber and graphicfileCurrentDir would each come first, and every check expects the
    // other one first.
    EXPECT_LT(text2.indexOf(QStringLiteral("<loadSave>")),
        text2.indexOf(QStringLiteral("<formPositionAndSize>")));
    EXPECT_LT(
        text2.indexOf(QStringLiteral("<main>")), text2.indexOf(QStringLiteral("<inputNumber>")));
    EXPECT_LT(text2.indexOf(QStringLiteral("<zarnofileCurrentDir>")),
        text2.indexOf(QStringLiteral("<graphicfileCurrentDir>")));
    // A reload and save with nothing changed must give the second file byte for byte, so the
    // layout is stable from here on.
    reopen();
    TXmlIniFile::save();
    EXPECT_EQ(readAll(TXmlIniFile::fileName()), second);
}

// A hand-edited settings file must never stop the program from starting:
// a value that does not convert, or lies outside its range, reads as its
// default and is gone from the file written back.
TEST_F(SettingsTest, BadValuesReadAsTheirDefaultsAndAreNotWrittenBack)
{
    TXmlIniFile::open(this, path);
    TIniHash &s = TXmlIniFile::getMyRootHash(this, QStringLiteral("T"), QStringLiteral("s"));
    // Each name is paired with text its typed read below must reject. True and yes are not
    // accepted as bools, 12a and 1200px carry trailing text, 99999999999 exceeds 2147483647, -5
    // lies outside the range given, and wsHidden is no accepted window state.
    struct Case
    {
        const char *name;
        const char *text;
    } cases[] = { { "b", "True" }, { "yes", "yes" }, { "i", "12a" }, { "px", "1200px" },
        { "big", "99999999999" }, { "range", "-5" }, { "w", "wsHidden" } };
    for (const Case &c : cases)
        s.writeString(QString::fromLatin1(c.name), QString::fromLatin1(c.text));
    // A valid value among them shows that only the bad ones are dropped.
    s.writeString(QStringLiteral("good"), QStringLiteral("17"));
    EXPECT_EQ(s.readBool(QStringLiteral("b"), false), false);
    EXPECT_EQ(s.readBool(QStringLiteral("yes"), true), true);
    EXPECT_EQ(s.readInteger(QStringLiteral("i"), 3), 3);
    EXPECT_EQ(s.readInteger(QStringLiteral("px"), 640), 640);
    EXPECT_EQ(s.readInteger(QStringLiteral("big"), 1), 1);
    // The arguments 0 and 100 bound the value: -5 lies below, so the default 8 comes back, while
    // 17 from good lies inside and is returned.
    EXPECT_EQ(s.readInteger(QStringLiteral("range"), 8, 0, 100), 8);
    EXPECT_EQ(s.readInteger(QStringLiteral("good"), 8, 0, 100), 17);
    EXPECT_EQ(s.readWindowState(QStringLiteral("w"), TWindowState::wsMaximized),
        TWindowState::wsMaximized);
    // Bad values are dropped silently: no dialog is recorded.
    EXPECT_TRUE(dialogs->shown.isEmpty());
    TXmlIniFile::save();
    reopen();
    TIniHash &back = TXmlIniFile::getMyRootHash(this, QStringLiteral("T"), QStringLiteral("s"));
    // After save and reopen none of the rejected names is in the file, so the plain string read
    // gives its default.
    for (const Case &c : cases)
        EXPECT_EQ(back.readString(QString::fromLatin1(c.name), QStringLiteral("gone")),
            QStringLiteral("gone"))
            << c.name;
    EXPECT_EQ(back.readInteger(QStringLiteral("good"), 0), 17);
}

// Saves a file, changes one byte so that its last false reads False, and writes it back. On reopen
// the test expects exactly one error dialog and the default in each section, and after the next
// save a file that reopens without a dialog.
TEST_F(SettingsTest, ADamagedFileIsReportedStartsWithDefaultsAndIsRewritten)
{
    TXmlIniFile::open(this, path);
    TXmlIniFile::getMyRootHash(this, QStringLiteral("T"), QStringLiteral("formTutorial"))
        .writeBool(QStringLiteral("view"), false);
    TXmlIniFile::save();
    const QString file = TXmlIniFile::fileName();
    QByteArray bytes = readAll(file);
    // Each ASCII letter is followed by a zero byte in the file, and the explicit length 9 (five
    // letters, four zeros) keeps the embedded zeros that a plain literal would end at.
    const qsizetype at = bytes.lastIndexOf(QByteArray("f\0a\0l\0s\0e", 9));
    ASSERT_GT(at, 0);
    // Unlike the bad values of the previous test, which were dropped one by one, this change is
    // expected to make the whole file count as damaged.
    bytes[at] = 'F';
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    reopen();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown.first().type, TMsgDlgType::mtError);
    // The message embeds the full file name as returned by fileName.
    EXPECT_EQ(dialogs->shown.first().text,
        QStringLiteral("設定ファイル(") + file
            + QStringLiteral(")が破損しています。\r\n設定を初期化してzarnoの実行を開始します。"));
    TIniHash &t
        = TXmlIniFile::getMyRootHash(this, QStringLiteral("T"), QStringLiteral("formTutorial"));
    EXPECT_TRUE(t.readBool(QStringLiteral("view"), true)); // the default
    TXmlIniFile::save();
    reopen();
    EXPECT_EQ(dialogs->shown.size(), 1); // sound again
}

// Points the store at a path whose folder is actually a file, so writing fails; the test expects
// save to record one error dialog naming the path rather than throw.
TEST_F(SettingsTest, AFolderThatCannotBeWrittenIsReportedOnceAtTheEnd)
{
    // A file where the folder should be: nothing can be created inside it.
    QFile blocker(dir.filePath(QStringLiteral("nofolder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Opening such a path does not throw; the failure first shows at save.
    TXmlIniFile::open(this, dir.filePath(QStringLiteral("nofolder/zarno.zni")));
    TXmlIniFile::getMyRootHash(this, QStringLiteral("T"), QStringLiteral("s"))
        .writeInteger(QStringLiteral("n"), 1);
    TXmlIniFile::save();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown.first().type, TMsgDlgType::mtError);
    EXPECT_TRUE(dialogs->shown.first().text.contains(QStringLiteral("nofolder/zarno.zni")))
        << dialogs->shown.first().text.toStdString();
}

// Checks the store's rules. It must be open before root sections are asked for, an empty path is
// refused and a second open throws. A root key belongs to the class that took it first, a null
// owner is refused, and only the owner that opened it may close it.
TEST_F(SettingsTest, OwnershipOfRootSectionsAndOfTheFile)
{
    EXPECT_THROW(TXmlIniFile::getMyRootHash(this, QStringLiteral("T"), QStringLiteral("s")),
        ESouteigai); // not open
    EXPECT_THROW(TXmlIniFile::open(this, QString()), ESouteigai);
    TXmlIniFile::open(this, path);
    EXPECT_THROW(TXmlIniFile::open(this, path), ESouteigai);
    TIniHash &a
        = TXmlIniFile::getMyRootHash(this, QStringLiteral("TLoadSave"), QStringLiteral("s"));
    // Asking again with the same owner, class name and key gives the same object.
    EXPECT_EQ(
        &TXmlIniFile::getMyRootHash(this, QStringLiteral("TLoadSave"), QStringLiteral("s")), &a);
    // Root sections have no parent.
    EXPECT_EQ(a.parent(), nullptr);
    try {
        // Another owner and class name asking for key s, already held by TLoadSave, must throw;
        // the message names both class names and the key.
        TXmlIniFile::getMyRootHash(&otherOwner, QStringLiteral("TfrmMain"), QStringLiteral("s"));
        ADD_FAILURE() << "shared";
    } catch (const ESouteigai &e) {
        EXPECT_TRUE(
            e.message().contains(QStringLiteral("TfrmMainがアクセスしようとしたiniFileのキー(s)"
                                                "は既にオブジェクト(TLoadSave)で使われています。")))
            << e.message().toStdString();
    }
    EXPECT_THROW(
        TXmlIniFile::getMyRootHash(nullptr, QStringLiteral("T"), QStringLiteral("n")), ESouteigai);
    // Closing with an owner other than the opener throws and leaves the store open.
    EXPECT_THROW(TXmlIniFile::close(&otherOwner), ESouteigai);
    EXPECT_TRUE(TXmlIniFile::isOpen());
    TXmlIniFile::close(this);
    EXPECT_FALSE(TXmlIniFile::isOpen());
}

} // namespace

namespace zarno {

// Where a saved window comes back: on the monitors there are now, no
// larger than the largest of them.
TEST(WindowPlacement, ASavedWindowComesBackOnAMonitorThatExists)
{
    // Two monitors side by side: the right one starts at x 1920 and is shorter.
    const QRect primary(0, 0, 1920, 1040), right(1920, 0, 1280, 984);
    struct Case
    {
        const char *what;
        QRect saved;
        QList<QRect> monitors;
        QRect expected;
    };
    // A window no monitor can show moves to the top-left corner of the first monitor listed,
    // keeping its size. A window whose caption's right end lies on a monitor stays: -700 + 800 =
    // 100. A size over every monitor is cut to the largest one less 10, so 5000 wide gives 1920 -
    // 10 = 1910 and 3000 tall gives 1040 - 10 = 1030.
    const Case cases[] = {
        { "where it was", { 100, 50, 800, 600 }, { primary }, { 100, 50, 800, 600 } },
        { "on the second monitor", { 2000, 100, 800, 600 }, { primary, right },
            { 2000, 100, 800, 600 } },
        { "the second monitor is gone", { 2000, 100, 800, 600 }, { primary }, { 0, 0, 800, 600 } },
        { "reachable by its caption's right end", { -700, 10, 800, 600 }, { primary },
            { -700, 10, 800, 600 } },
        { "caption above the screen", { 100, -200, 800, 600 }, { primary }, { 0, 0, 800, 600 } },
        { "wider than any monitor", { 0, 0, 5000, 600 }, { primary, right }, { 0, 0, 1910, 600 } },
        { "taller than any monitor", { 0, 0, 800, 3000 }, { primary }, { 0, 0, 800, 1030 } },
        { "primary not at the origin", { 5000, 5000, 800, 600 }, { QRect(0, 30, 1920, 1010) },
            { 0, 30, 800, 600 } },
    };
    for (const Case &c : cases) {
        TIniHash key;
        // Writes the rectangle and state into a fresh section, then reads them back through bounds
        // and state; the state must come back unchanged in every case.
        TWindowPlacement::writeMainWindow(key, TWindowState::wsMaximized, c.saved);
        EXPECT_EQ(TWindowPlacement::bounds(key, c.monitors, 30), c.expected) << c.what;
        EXPECT_EQ(TWindowPlacement::state(key), TWindowState::wsMaximized);
    }
    // Values no window can have: the default in their place, and never a
    // rectangle whose right edge overflows.
    struct Bad
    {
        const char *what;
        const char *left, *top, *width, *height;
        QRect expected;
    };
    // With 2147483600 as left, adding a width of 800 would pass the int limit of 2147483647, and
    // the expected left is 0. Zero or negative sizes give 640 by 480 with left and top kept, and
    // texts that are no plain integer, including 1e3 and the empty string, give their defaults.
    const Bad bad[] = {
        { "far right", "2147483600", "10", "800", "600", { 0, 10, 800, 600 } },
        { "far left and up", "-2147483600", "-2147483600", "800", "600", { 0, 0, 800, 600 } },
        { "negative sizes", "100", "50", "-480", "-500", { 100, 50, 640, 480 } },
        { "zero sizes", "100", "50", "0", "0", { 100, 50, 640, 480 } },
        { "not numbers", "left", "1e3", "1200px", "", { 0, 0, 640, 480 } },
    };
    // Values go in as raw strings so that text writeMainWindow would never produce can reach
    // bounds.
    for (const Bad &c : bad) {
        TIniHash key;
        key.writeString(QStringLiteral("left"), QString::fromLatin1(c.left));
        key.writeString(QStringLiteral("top"), QString::fromLatin1(c.top));
        key.writeString(QStringLiteral("width"), QString::fromLatin1(c.width));
        key.writeString(QStringLiteral("height"), QString::fromLatin1(c.height));
        EXPECT_EQ(TWindowPlacement::bounds(key, { primary }, 30), c.expected) << c.what;
    }
    // Nothing saved: the default size at the primary monitor's corner.
    EXPECT_EQ(TWindowPlacement::bounds(TIniHash(), { primary }, 30), QRect(0, 0, 640, 480));
}

} // namespace zarno
