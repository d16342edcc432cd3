/*
 * Runs the built program as a child process with no display and checks its command-line export and
 * help: the image files it writes for each format and size, the exit code and message for each
 * kind of failure, and that it refuses any output path that would overwrite a figure document.
 * runZarno is the only way the tests start the program. Each test builds an argument list, runs
 * it, and then checks the exit code, the captured output and the files left in a QTemporaryDir.
 * Two tests also call TCommandLine::isHelpRequested and TExportRequest::parse directly, to check
 * how arguments are read without starting a process.
 */
#include "app/logic/commandline.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zarno::test {
namespace {

// Result of one run; exitCode stays -1 when the program did not finish in time, so any exit-code
// assertion then fails.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The program itself, as a teacher's script runs it: no display.
ProgramRun runZarno(const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With DISPLAY and QT_QPA_PLATFORM removed the child has no display to open, so any path that
    // tried to show a window would end in an error.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZARNO_EXE), arguments);
    // Waits up to 60000 ms; a hang returns the default ProgramRun, with exit code -1 and empty
    // output.
    if (!p.waitForFinished(60000))
        return {};
    return { p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
        QString::fromLocal8Bit(p.readAllStandardError()) };
}

// Every test reads this document and none writes to it; the overwrite test works on a copy.
const QString kDocument = QStringLiteral(ZARNO_TEST_DATA "/every-kind-0.1.znt");

TEST(CommandLineExport, WritesEachFormatAtTheAskedSize)
{
    QTemporaryDir dir;
    const QString jpg = dir.filePath(QStringLiteral("figure.jpg"));
    // 100 mm at 300 dpi is 100 / 25.4 × 300 ≈ 1181.1, so 1181 pixels, which both the printed
    // summary and the image width must show.
    ProgramRun r
        = runZarno({ QStringLiteral("--export"), kDocument, jpg, QStringLiteral("--width-mm"),
            QStringLiteral("100"), QStringLiteral("--text"), QStringLiteral("display") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("100.00 ×"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("1181 ×"))) << r.out.toStdString();
    const QImage image(jpg);
    EXPECT_EQ(image.width(), 1181);
    // 300 dpi per meter is 300 / 0.0254 ≈ 11811 dots, checked to within one dot.
    EXPECT_NEAR(image.dotsPerMeterX(), 300 / 0.0254, 1);

    const QString emf = dir.filePath(QStringLiteral("figure.emf"));
    r = runZarno({ QStringLiteral("--export"), kDocument, emf, QStringLiteral("--unit-mm"),
        QStringLiteral("12") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(emf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An EMF header carries the signature " EMF" at byte offset 40, so the first 44 bytes are
    // enough to identify the format.
    EXPECT_EQ(f.read(44).mid(40, 4), QByteArray(" EMF"));

    // SVG and PDF are judged by their first 400 bytes: the SVG must state width="100mm", and the
    // PDF must start with its %PDF- header.
    for (const char *name : { "figure.svg", "figure.pdf" }) {
        const QString out = dir.filePath(QString::fromLatin1(name));
        r = runZarno({ QStringLiteral("--export"), kDocument, out, QStringLiteral("--width-mm"),
            QStringLiteral("100") });
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("100.00 ×"))) << r.out.toStdString();
        QFile v(out);
        ASSERT_TRUE(v.open(QIODevice::ReadOnly));
        const QByteArray head = v.read(400);
        EXPECT_TRUE(out.endsWith(QStringLiteral(".svg")) ? head.contains("width=\"100mm\"")
                                                         : head.startsWith("%PDF-"))
            << head.constData();
    }
}

TEST(CommandLineExport, FailsWithItsReasonAndExitCode)
{
    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("damaged.znt"));
    {
        QFile source(kDocument);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        // Flipping bit 0x20 of the middle byte damages the copy without changing its size or its
        // name.
        bytes[bytes.size() / 2] = bytes[bytes.size() / 2] ^ 0x20;
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    const QString jpg = dir.filePath(QStringLiteral("x.jpg"));
    struct Case
    {
        QStringList arguments;
        int exitCode;
        QString says;
    };
    // Exit code 1 is for a document that cannot be read or an image that cannot be saved; exit
    // code 2 is for arguments refused before any work, such as a 20 mm width outside the 30–500 mm
    // the message names, or a missing output name.
    const Case cases[] = {
        { { QStringLiteral("--export"), damaged, jpg }, 1, QStringLiteral("damaged.znt") },
        { { QStringLiteral("--export"), dir.filePath(QStringLiteral("none.znt")), jpg }, 1,
            QStringLiteral("none.znt") },
        { { QStringLiteral("--export"), kDocument,
              dir.filePath(QStringLiteral("no/such/folder/x.jpg")) },
            1, QStringLiteral("画像ファイルを保存できませんでした。") },
        { { QStringLiteral("--export"), kDocument, jpg, QStringLiteral("--width-mm"),
              QStringLiteral("20") },
            2, QStringLiteral("正方形の1辺は30〜500mmでなければなりません。") },
        { { QStringLiteral("--export"), kDocument }, 2, QStringLiteral("使い方") },
    };
    for (const Case &c : cases) {
        const ProgramRun r = runZarno(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        // No case may leave x.jpg behind, not even those whose input fails.
        EXPECT_FALSE(QFile::exists(jpg));
    }
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A batch script with a slip in it (the names swapped, a wrong extension, a
// link) must never turn a figure into an image.
TEST(CommandLineExport, NeverWritesOverADocument)
{
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("a.znt"));
    ASSERT_TRUE(QFile::copy(kDocument, document));
    // The document's bytes before any run; each case must leave them exactly as they were.
    const QByteArray original = contents(document);
    const QString linked = dir.filePath(QStringLiteral("link.jpg"));
    // A symbolic link with an image extension still resolves to the document itself.
    ASSERT_TRUE(QFile::link(document, linked));
    const QString renamedCopy = dir.filePath(QStringLiteral("copy.png"));
    // A document copied under a .png name: an allowed extension alone must not let it be
    // overwritten.
    ASSERT_TRUE(QFile::copy(kDocument, renamedCopy));
    struct Case
    {
        QString output;
        QString says;
    };
    const Case cases[] = {
        { document, QStringLiteral("使える拡張子: .jpg .jpeg .emf .svg .pdf .png") },
        { dir.filePath(QStringLiteral("a.txt")),
            QStringLiteral("画像ファイルの種類が分かりません") },
        { dir.filePath(QStringLiteral("noextension")), QStringLiteral("画像ファイルの種類") },
        { linked, QStringLiteral("図のファイルそのもの") },
        { renamedCopy, QStringLiteral("zarnoの図のファイル") },
    };
    for (const Case &c : cases) {
        const ProgramRun r = runZarno({ QStringLiteral("--export"), document, c.output });
        // Every refusal here is an argument error, exit code 2, found before anything is written.
        EXPECT_EQ(r.exitCode, 2) << c.output.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_EQ(contents(document), original) << c.output.toStdString();
    }
    // The refused .png copy still holds the document's contents.
    EXPECT_EQ(contents(renamedCopy), contents(kDocument));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.txt"))));

    // A batch re-export replaces the image it wrote before.
    const QString image = dir.filePath(QStringLiteral("figure.JPG"));
    {
        QFile old(image);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older image");
    }
    const ProgramRun again = runZarno({ QStringLiteral("--export"), document, image });
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    // QImage loads only if the old text was replaced by a real image.
    EXPECT_FALSE(QImage(image).isNull());
}

// A script asking how to call the program gets the usage on standard output
// and no window, wherever the request stands; there is no display here, so a
// window would end the program with an error.
TEST(CommandLineHelp, PrintsTheUsageAndEnds)
{
    // Help is found on its own, after a file name, and even after a complete export request, which
    // then must not run.
    const QStringList asks[] = {
        { QStringLiteral("--help") },
        { QStringLiteral("-h") },
        { QStringLiteral("lesson.znt"), QStringLiteral("--help") },
        { QStringLiteral("--export"), kDocument, QStringLiteral("out.png"), QStringLiteral("-h") },
    };
    for (const QStringList &arguments : asks) {
        const ProgramRun run = runZarno(arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString() << run.err.toStdString();
        for (const char *option : { "--export", "--width-mm", "--unit-mm", "--text resize",
                 "--text display", "--version", "--help", "man zarno" })
            EXPECT_TRUE(run.out.contains(QString::fromLatin1(option)))
                << arguments.join(' ').toStdString() << " lacks " << option;
    }
    // The relative out.png would land in the working directory; its absence shows that the export
    // in the fourth request was skipped.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("out.png")));
    // After "--" every argument is a file name, "--help" too.
    EXPECT_FALSE(TCommandLine::isHelpRequested(
        { QStringLiteral("zarno"), QStringLiteral("--"), QStringLiteral("--help") }));
    // Only the exact option counts, not an argument that merely starts with --help.
    EXPECT_FALSE(TCommandLine::isHelpRequested(
        { QStringLiteral("zarno"), QStringLiteral("--helpful.znt") }));
}

TEST(CommandLineExport, ArgumentsAreReadStrictly)
{
    QString error;
    // The list starts with the program name, as argv does; on refusal parse returns an empty
    // result and fills error.
    const auto ok = TExportRequest::parse(
        { QStringLiteral("zarno"), QStringLiteral("--export"), QStringLiteral("a.znt"),
            QStringLiteral("b.emf"), QStringLiteral("--unit-mm"), QStringLiteral("15"),
            QStringLiteral("--text"), QStringLiteral("resize") },
        error);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->input, QStringLiteral("a.znt"));
    EXPECT_EQ(ok->output, QStringLiteral("b.emf"));
    EXPECT_EQ(ok->unitMm, 15);
    EXPECT_EQ(ok->textResizes, true);
    // Refused in order: no output name, a width that is not a number, width and unit given
    // together, an unknown --text value, and an unknown option.
    const QStringList refused[] = {
        { QStringLiteral("zarno"), QStringLiteral("--export"), QStringLiteral("a.znt") },
        { QStringLiteral("zarno"), QStringLiteral("--export"), QStringLiteral("a"),
            QStringLiteral("b"), QStringLiteral("--width-mm"), QStringLiteral("x") },
        { QStringLiteral("zarno"), QStringLiteral("--export"), QStringLiteral("a"),
            QStringLiteral("b"), QStringLiteral("--width-mm"), QStringLiteral("50"),
            QStringLiteral("--unit-mm"), QStringLiteral("5") },
        { QStringLiteral("zarno"), QStringLiteral("--export"), QStringLiteral("a"),
            QStringLiteral("b"), QStringLiteral("--text"), QStringLiteral("big") },
        { QStringLiteral("zarno"), QStringLiteral("--export"), QStringLiteral("a"),
            QStringLiteral("b"), QStringLiteral("--dpi") },
    };
    for (const QStringList &args : refused) {
        // Cleared so that each case must write its own message.
        error.clear();
        EXPECT_FALSE(TExportRequest::parse(args, error)) << args.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
} // namespace zarno::test
