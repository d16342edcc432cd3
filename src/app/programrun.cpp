/*
 * Runs the program's main window from the splash to shutdown. runProgramWindow installs the
 * message, file and graphic-save dialog services and shows a splash while the main window and
 * TAppli are built. It wires the single-instance hand-over so that a later start's document opens
 * here, and queues the first-turn tasks on zero-delay timers before running the event loop. After
 * the loop it clears the hooks it set and destroys TAppli before the dialog services and the
 * window go away.
 */
#include "app/programrun.h"

#include "app/appli.h"
#include "app/logic/controller.h"
#include "app/mainwindow.h"
#include "app/qtfiledialogs.h"
#include "app/savegraphicfiledialog.h"
#include "app/singleinstance.h"
#include "app/splash.h"
#include "app/zarnoapplication.h"
#include "core/messagedialogs.h"
#include "platform/widgets/qtmessagedialogs.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

namespace zarno {

int runProgramWindow(TZarnoApplication &app, const TProgramRun &run, TSingleInstance *instance)
{
    if (run.installQtMessages)
        TMessageDialogs::install(std::make_unique<TQtMessageDialogs>());
    int rc = 0;
    {
        // The splash is shown and events are processed once, so it is painted before the main
        // window and the application are built.
        auto splash = std::make_unique<TfrmSplash>();
        splash->setWindowFlag(Qt::SplashScreen);
        splash->show();
        app.processEvents();

        TfrmMain window;
        // Both services are parented to the main window and are uninstalled again at the end of
        // this block, while the window still exists.
        TFileDialogs::install(std::make_unique<TQtFileDialogs>(&window));
        TSaveGraphicfileDialog::install(std::make_unique<TQtSaveGraphicfileDialog>(&window));
        std::unique_ptr<TAppli> appli;
        try {
            // A failure while building the application is reported and ends the run with exit code
            // 1, before any event loop starts.
            appli = std::make_unique<TAppli>(window);
        } catch (...) {
            TZarnoApplication::handleCurrentException();
            return 1;
        }
        // The hook asks appli to keep unsaved work and does nothing once appli has been reset.
        TZarnoApplication::setKeepWork([&appli] {
            if (appli)
                appli->keepUnsavedWork();
        });
        // A document handed over while a dialog is open (or the document
        // is being saved) waits until the window takes input again.
        std::function<void(const QString &)> openWhenFree = [&](const QString &file) {
            if (QApplication::activeModalWidget() || !appli->controller().acceptsInput()) {
                // Retries every 250 ms until no modal dialog is open and the controller accepts
                // input. The file is copied into the retry so it outlives the caller's string.
                QTimer::singleShot(250, &window, [&openWhenFree, file] { openWhenFree(file); });
                return;
            }
            appli->controller().openNamedFile(file);
        };
        if (instance)
            instance->onActivate = [&window, &openWhenFree](const QString &file) {
                // Clears only the minimized flag, so a maximized state is kept, before bringing
                // the window forward.
                window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
                window.show();
                window.raise();
                window.activateWindow();
                if (!file.isEmpty())
                    openWhenFree(file);
            };
        window.show();
        // The splash goes away once the main window is visible.
        splash.reset();
        if (run.measureStartup) {
            // With measureStartup, this zero-delay timer fires on the loop's first idle turn,
            // prints the elapsed milliseconds and quits, so no tutorial or recovery is offered.
            QTimer::singleShot(0, &app, [&run] {
                std::printf("startup_ms %.1f\n", run.startTime.nsecsElapsed() / 1e6);
                QCoreApplication::quit();
            });
        } else if (TfrmTutorial::shouldShowAtStart()) {
            auto *tutorial = new TfrmTutorial(&window);
            tutorial->setAttribute(Qt::WA_DeleteOnClose);
            // Shown from the event loop and deleted by Qt when closed, because WA_DeleteOnClose is
            // set.
            QTimer::singleShot(0, tutorial, [tutorial] { tutorial->show(); });
        }
        // After the welcome window, so that the question shows above it.
        if (!run.measureStartup)
            QTimer::singleShot(0, &window, [&appli] { appli->controller().offerRecovery(); });
        // After the welcome window, so that a message about the document
        // shows above it.
        if (!run.document.isEmpty())
            QTimer::singleShot(0, &window, [&openWhenFree, &run] { openWhenFree(run.document); });
        // Queued last among the zero-delay calls and given the application and window it works on.
        if (run.started)
            QTimer::singleShot(
                0, &window, [&run, &appli, &window] { run.started(*appli, window); });
        rc = app.exec();
        // Hooks that capture appli or openWhenFree are cleared before those locals end, so a late
        // call cannot reach them.
        TZarnoApplication::setKeepWork(nullptr);
        if (instance)
            instance->onActivate = nullptr;
        appli.reset();
        TFileDialogs::install(nullptr);
        TSaveGraphicfileDialog::install(nullptr);
    }
    // Uninstalled only when this run installed them, so a caller's own message boxes are kept.
    if (run.installQtMessages)
        TMessageDialogs::install(nullptr);
    return rc;
}

} // namespace zarno
