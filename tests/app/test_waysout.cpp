// Every way out of the program, run as the program runs (its own event
// loop, main window and error handler, in a process of its own): after it,
// a recovery copy is there exactly when unsaved work is that the user did
// not give up, and it holds the newest of that work.
//
// The test binary plays both parts: started with --child WAY it is the
// program, doing what the user does and ending as WAY says.
#include "app/appli.h"
#include "app/logic/autosave.h"
#include "app/logic/controller.h"
#include "app/mainwindow.h"
#include "app/programrun.h"
#include "app/zarnoapplication.h"
#include "core/appinfo.h"
#include "core/exceptions.h"
#include "persist/zarnofile.h"
#include "support/scripted_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>

using namespace zarno;

namespace {

// ------------------------------------------------------------ the program

QString recoveryRoot()
{
    return TAutosave::defaultRoot();
}

QString ownCopy()
{
    QDirIterator it(recoveryRoot(), { QStringLiteral("document.znt") }, QDir::Files,
        QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Runs then() once the check holds, looking every 20 ms.
void when(std::function<bool()> check, std::function<void()> then)
{
    if (check()) {
        then();
        return;
    }
    QTimer::singleShot(20, qApp, [check, then] { when(check, then); });
}

class Faulty : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw ESouteigai(QStringLiteral("TFaulty"), QStringLiteral("event"));
        return QObject::event(e);
    }
};

void click(TController &c, int x, int y, unsigned shift)
{
    c.mouse(TMouseKind::mkPress, TMouseButton::mbLeft, shift, x, y);
    c.mouse(TMouseKind::mkRelease, TMouseButton::mbLeft, shift, x, y);
}

void drag(TController &c, int x0, int y0, int x1, int y1)
{
    c.mouse(TMouseKind::mkPress, TMouseButton::mbLeft, 0, x0, y0);
    c.mouse(TMouseKind::mkMove, TMouseButton::mbLeft, 0, (x0 + x1) / 2, (y0 + y1) / 2);
    c.mouse(TMouseKind::mkMove, TMouseButton::mbLeft, 0, x1, y1);
    c.mouse(TMouseKind::mkRelease, TMouseButton::mbLeft, 0, x1, y1);
}

// WAY is "<ending>" or "<ending>-saved": a point made (a construction, so a
// copy is written at once), then saved or edited once more, then the ending:
// "close" (nothing to ask after a save), "close-gives-up" (the question
// answered No), "close-cancelled", "internal-error", "killed".
int childMain(int argc, char **argv, const QString &way, const QString &expectedFile)
{
    TAppInfo::setUp();
    TZarnoApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zarno"));
    test::ScopedScriptedDialogs dialogs;
    Faulty faulty;
    const bool saved = way.endsWith(QStringLiteral("-saved"));
    const QString ending = saved ? way.chopped(6) : way;
    TProgramRun run;
    run.installQtMessages = false;
    run.started = [&](TAppli &appli, TfrmMain &window) {
        TController &c = appli.controller();
        click(c, 100, 100, ssCtrl);
        when([] { return !ownCopy().isEmpty(); },
            [&, saved, ending] {
                if (saved) {
                    c.document().setDocumentName(
                        QFileInfo(expectedFile).absoluteDir().filePath(QStringLiteral("kept.znt")));
                    if (c.saveFile(false) != TLoadSave::Saved::Written)
                        say("save failed");
                } else {
                    // An edit after the last copy: only a copy taken at the
                    // end has it.
                    drag(c, 100, 100, 160, 130);
                    TDocumentWriter::write(c.document(), expectedFile);
                }
                if (ending == QStringLiteral("close-gives-up")
                    || ending == QStringLiteral("close")) {
                    dialogs->answers.push_back(TModalResult::mrNo);
                    window.close();
                } else if (ending == QStringLiteral("close-cancelled")) {
                    dialogs->answers.push_back(TModalResult::mrCancel);
                    window.close();
                    say("ready");
                } else if (ending == QStringLiteral("internal-error")) {
                    QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
                } else if (ending == QStringLiteral("killed")) {
                    say("ready");
                }
            });
    };
    const int rc = runProgramWindow(app, run);
    TAppInfo::clear();
    return rc;
}

// ------------------------------------------------------------ the test

struct Way
{
    const char *name;
    bool unsavedWorkKept; // a copy is offered at the next start
    int exitCode; // -1: killed by the test
    // The copy holds the very last edit, not only the one before it: taken
    // at the end, not when its interval was over.
    bool newest;
};

class WaysOut : public ::testing::TestWithParam<Way>
{
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_P(WaysOut, TheCopyIsThereExactlyWhenUnsavedWorkIs)
{
    const Way way = GetParam();
    QTemporaryDir home;
    // The program's folders and this test's are the same.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    const QString expected = home.filePath(QStringLiteral("expected.znt"));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--child"), QString::fromLatin1(way.name), expected });
    ASSERT_TRUE(program.waitForStarted(10000));
    if (way.exitCode < 0) {
        QByteArray out;
        while (!out.contains("ready") && program.waitForReadyRead(60000))
            out += program.readAllStandardOutput();
        ASSERT_TRUE(out.contains("ready")) << out.constData();
        // The program runs on, its copy in place and held by it.
        {
            TAutosave look(recoveryRoot());
            EXPECT_TRUE(look.orphans().isEmpty());
        }
        EXPECT_EQ(ownCopy().isEmpty(), !way.unsavedWorkKept);
        program.kill();
        ASSERT_TRUE(program.waitForFinished(10000));
    } else {
        ASSERT_TRUE(program.waitForFinished(120000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), way.exitCode) << program.readAllStandardOutput().constData();
    }

    TAutosave next(recoveryRoot());
    ASSERT_TRUE(next.start());
    const QList<TRecoveryCopy> offered = next.orphans();
    ASSERT_EQ(offered.size(), way.unsavedWorkKept ? 1 : 0);
    if (way.newest) {
        EXPECT_EQ(readAll(offered.first().documentPath), readAll(expected));
    }
}

const Way kWays[] = {
    { "close-gives-up", false, 0, false },
    { "close-saved", false, 0, false },
    { "close-cancelled", true, -1, false },
    { "internal-error", true, 1, true },
    { "internal-error-saved", false, 1, false },
    { "killed", true, -1, false },
    { "killed-saved", false, -1, false },
};

INSTANTIATE_TEST_SUITE_P(
    Program, WaysOut, ::testing::ValuesIn(kWays), [](const ::testing::TestParamInfo<Way> &info) {
        QString name = QString::fromLatin1(info.param.name);
        name.remove(QLatin1Char('-'));
        return name.toStdString();
    });

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i + 2 < argc; ++i)
        if (QByteArray(argv[i]) == "--child")
            return childMain(argc, argv, QString::fromLocal8Bit(argv[i + 1]),
                QString::fromLocal8Bit(argv[i + 2]));
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zarno"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
