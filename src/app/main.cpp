#include "app/commandlineexport.h"
#include "app/logic/commandline.h"
#include "app/programrun.h"
#include "app/singleinstance.h"
#include "app/zarnoapplication.h"
#include "core/appinfo.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    using namespace zarno;
    QElapsedTimer startTime;
    startTime.start();
    TAppInfo::setUp();
    // Before anything else: a script asking how to call the program must
    // never get a window.
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        if (TCommandLine::isHelpRequested(arguments)) {
            std::printf("%s\n", TCommandLine::usage().toLocal8Bit().constData());
            return 0;
        }
    }
    bool measureStartup = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", TAppInfo::productName().toUtf8().constData(),
                TAppInfo::versionString().toUtf8().constData());
            return 0;
        }
        // Prints the time from launch until the window is shown and the event
        // loop is idle, then ends.
        if (std::strcmp(argv[i], "--measure-startup") == 0)
            measureStartup = true;
    }

    // An export from the command line needs fonts but no display and no
    // window, and never meets a running program.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--export") == 0) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            QGuiApplication app(argc, argv);
            const int rc = runCommandLineExport(QCoreApplication::arguments());
            TAppInfo::clear();
            return rc;
        }
    }

    TZarnoApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zarno"));
    TZarnoApplication::installQtTranslations();
    const QString document = TCommandLine::documentPath(QCoreApplication::arguments());
    TSingleInstance instance(QStringLiteral("zarno_mutex"));
    if (!instance.claim(document))
        return 0; // the running program opens it and comes forward instead
    if (!instance.problem().isEmpty())
        std::fprintf(stderr, "zarno: %s\n", instance.problem().toLocal8Bit().constData());

    TProgramRun run;
    run.document = document;
    run.measureStartup = measureStartup;
    run.startTime = startTime;
    const int rc = runProgramWindow(app, run, &instance);
    TAppInfo::clear();
    return rc;
}
