// Any bytes as the settings file zarno.zni, then the program's start-up to
// the idle main window and its clean end, as main() runs them (offscreen,
// settings and recovery folders in a scratch place). A bad settings file
// may cost the user their settings and get a message; it must not stop the
// program. Checked for each input:
// - start-up and shut-down raise nothing and never end the process;
// - the main window (and the welcome window when the settings ask for it)
//   has a positive size and lies on a screen that exists;
// - the settings file written at the end reads again with the program's
//   own reader.
//
// The file carries a digest, and a file whose digest does not match is
// reset before a single value is read. So the first byte of an input picks
// how the rest becomes the file: odd, the bytes as they are (damaged files,
// other encodings); even, the rest is the file's text in UTF-8, written as
// the program writes it (UTF-16 after a byte-order mark) and sealed with a
// digest that matches, so that the values themselves are what is tried.
#include "app/appli.h"
#include "app/mainwindow.h"
#include "app/splash.h"
#include "core/appinfo.h"
#include "core/exceptions.h"
#include "core/messagedialogs.h"
#include "persist/digest.h"
#include "persist/inifile.h"
#include "persist/xmlreader.h"
#include "persist/zarnofile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace zarno;

namespace {

[[noreturn]] void broken(const char *promise, const QString &detail)
{
    std::fprintf(
        stderr, "\n*** zarno promise broken: %s\n    %s\n", promise, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

// Messages at start-up (a damaged file) are the program telling the user;
// a question gets No.
class QuietMessages : public TMessageDialogs
{
public:
    void showMessage(const QString &, const QString &, TMsgDlgType) override { }
    TModalResult askMessage(const QString &, const QString &, TMsgDlgButtons, TMsgDlgType) override
    {
        return TModalResult::mrNo;
    }
};

bool gInInput = false;

// The program must never end on its own while an input runs.
void onExit()
{
    if (gInInput) {
        std::fprintf(stderr,
            "\n*** zarno promise broken: a bad setting never ends the program\n"
            "    the process exited during start-up or shut-down\n");
        std::fflush(stderr);
        std::_Exit(86);
    }
}

struct Environment
{
    QString settingsFile;
    QString dataFolder;
};

Environment &environment()
{
    static Environment *env = [] {
        static QTemporaryDir scratch;
        const QString root = scratch.path();
        for (const char *sub : { "config", "data", "runtime" })
            QDir(root).mkpath(QString::fromLatin1(sub));
        qputenv("XDG_CONFIG_HOME", QDir(root).filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", QDir(root).filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", QDir(root).filePath(QStringLiteral("runtime")).toUtf8());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        TAppInfo::setUp();
        static int argc = 1;
        static char name[] = "zarno";
        static char *argv[] = { name, nullptr };
        auto *app = new QApplication(argc, argv);
        app->setApplicationName(QStringLiteral("zarno"));
        TMessageDialogs::install(std::make_unique<QuietMessages>());
        std::atexit(onExit);
        auto *e = new Environment;
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        if (!folder.startsWith(root))
            broken("the fuzzer keeps to its scratch folder", folder);
        QDir().mkpath(folder);
        e->settingsFile = QDir(folder).filePath(QStringLiteral("zarno.zni"));
        e->dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        return e;
    }();
    return *env;
}

void checkOnScreen(const QWidget &window, const char *which)
{
    const QRect r = window.geometry();
    const QString where = QStringLiteral("%1: %2,%3 %4x%5")
                              .arg(QString::fromUtf8(which))
                              .arg(r.x())
                              .arg(r.y())
                              .arg(r.width())
                              .arg(r.height());
    if (r.width() <= 0 || r.height() <= 0)
        broken("a window has a positive size", where);
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(r))
            return;
    broken("a window comes back on a screen that exists", where);
}

// What TXmlIniFile::open does with an existing file, minus the forgiving:
// the program's own file must read without an error.
void checkSettingsReadBack(const QString &path)
{
    if (!QFileInfo::exists(path))
        broken("a clean end writes the settings", path);
    try {
        TXmlFileReader reader(path);
        TXmlNode &root = reader.checkedLoad();
        TZarnoFileInfo info;
        info.load(root.getThisTagNode(QStringLiteral("fileInfo")));
        TIniHash settings;
        settings.readFrom(root.getThisTagNode(QStringLiteral("ini")));
    } catch (const EZarnoBase &e) {
        QFile file(path);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        broken("the settings file the program writes reads again",
            e.message() + QStringLiteral("\n--- file ---\n") + QString::fromUtf8(bytes.left(3000)));
    }
}

// The settings file as the program would have sealed it, for the text.
QByteArray sealedFile(const QString &text)
{
    const QString tag = QStringLiteral("<digest>");
    QString sealed = text;
    const qsizetype at = sealed.indexOf(tag);
    qsizetype valueAt = -1;
    if (at >= 0) {
        valueAt = at + tag.size();
        sealed.replace(valueAt, std::min<qsizetype>(44, sealed.size() - valueAt),
            TMyFigProp::placeholderText() + TMyFigProp::identifierText());
    }
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(sealed.utf16()), sealed.size() * 2);
    if (valueAt >= 0)
        TMyFigProp::seal(bytes, 2 + 2 * valueAt);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Environment &env = environment();
    QDir(env.dataFolder).removeRecursively();
    {
        QFile file(env.settingsFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            broken("the fuzzer can write the settings file", env.settingsFile);
        const QByteArray rest(
            reinterpret_cast<const char *>(data) + (size > 0), qsizetype(size) - (size > 0));
        file.write(size > 0 && (data[0] & 1) == 0 ? sealedFile(QString::fromUtf8(rest)) : rest);
    }
    gInInput = true;
    try {
        TfrmMain window;
        {
            TAppli appli(window);
            window.show();
            QCoreApplication::processEvents();
            checkOnScreen(window, "main window");
            if (TfrmTutorial::shouldShowAtStart()) {
                TfrmTutorial tutorial(&window);
                tutorial.show();
                QCoreApplication::processEvents();
                checkOnScreen(tutorial, "welcome window");
                tutorial.hide();
            }
            window.hide();
        }
    } catch (const EZarnoBase &e) {
        broken("a bad setting never stops start-up or shut-down", e.message());
    } catch (const std::exception &e) {
        broken("a bad setting never stops start-up or shut-down", QString::fromUtf8(e.what()));
    }
    gInInput = false;
    checkSettingsReadBack(env.settingsFile);
    // ZARNO_SETTINGS_OUT=FILE keeps what the program wrote (for new seeds).
    const QString keep = qEnvironmentVariable("ZARNO_SETTINGS_OUT");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(env.settingsFile, keep);
    }
    return 0;
}
