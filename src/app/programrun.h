#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>

namespace zarno {

class TAppli;
class TSingleInstance;
class TZarnoApplication;
class TfrmMain;

// The program with its main window, from the splash to the last clean-up:
// what `zarno` does once it knows it is the running instance.
struct TProgramRun
{
    QString document; // opened once the window is up; empty for none
    // Prints the time since startTime once the window is idle, then ends.
    bool measureStartup = false;
    QElapsedTimer startTime;
    // The Qt message boxes; a caller that installed its own keeps them.
    bool installQtMessages = true;
    // Called once the window is shown and the event loop runs.
    std::function<void(TAppli &, TfrmMain &)> started;
};

// The exit code of the event loop: 0 after a clean end, 1 after an internal
// error (reported, the unsaved work copied for the next start). A later
// start hands its documents over through instance, when there is one.
int runProgramWindow(
    TZarnoApplication &app, const TProgramRun &run, TSingleInstance *instance = nullptr);

} // namespace zarno
