// The program's start: the command line, the windows created in their fixed order, and the
// steps that run on the first show of the main window (first-run content, start screen, the
// wizard's lists, a project from the command line or a default picture).
#pragma once

#include "app/app_context.h"
#include "app/app_windows.h"
#include "content/first_run.h"

#include <QObject>
#include <QSettings>
#include <QStringList>
#include <functional>
#include <memory>

class MainWindow;
class RecoveryCopy;

struct StartupOptions {
    QString startFile;      // a project file named by the first argument; "" when none
    bool advanced = false;  // --advanced: show the controls the layout hides
    QString screenshotFolder;  // --screenshots DIR: write pictures of the windows after start-up, then end
    // The INI file that keeps the main window's zoom and place between starts; "" for the user's
    // own settings store. Not an argument: window tests set it to a file of their own.
    QString settingsFile;
};

// Reads the arguments after the program name: "--advanced" and "--screenshots DIR" anywhere; the
// first other argument, when it names an existing file, is the project to open (a project folder
// stands for its "Mosaic.Prj"). Anything else is ignored, so a missing file starts the program normally.
StartupOptions parseStartupArguments(const QStringList& arguments);

// The shell: the windows of one run and the state they share. The main window is created first;
// the others follow in the order of AppWindows and live until the program ends. The shell connects
// the signals by which a window asks something of another.
class Program : public QObject {
    Q_OBJECT
public:
    Program(CoreState& state, Messages& messages, FileChooser& files, ColorChooser& colors,
            const StartupOptions& options);
    ~Program() override;

    AppContext& context() { return ctx_; }
    MainWindow& mainWindow() { return *main_; }
    // Every window of the run; only the shell and the tests that stand in for the user hold them.
    const AppWindows& windows() const { return windows_; }
    // The copy of unsaved work kept in case the program does not end properly.
    RecoveryCopy& recovery() { return *recovery_; }

    // Start-up steps 5 to 9, run once when the main window is first shown (queued after the show):
    // InstallFirstRunContent through the "Package Extract" window, the start screen in front,
    // the wizard's lists, then the command-line project or a random embedded picture for the wizard.
    // Each step's error is shown by the general error handler and the next step runs.
    void runFirstShow();
    // True once the first-show steps have all run.
    bool firstShowDone() const { return firstShowDone_; }
    // Called when the first-show steps are done (the unattended picture-taking starts here).
    std::function<void()> afterFirstShow;

    // Where the embedded content is read from; tests may hand in their own.
    ResourceReader resources = &ReadEmbeddedResource;
    // What the first-run installation did at the last start (for tests and the measurements).
    FirstRunResult firstRun;

signals:
    // Start-up step 9: an embedded picture (PNG bytes) chosen as the wizard's main picture.
    void defaultPictureChosen(const QByteArray& picture);

private:
    void createWindows();
    void connectWindows();
    // The Tile count window's "Render Mosaic": the mosaic searched again as it was made
    // (SearchMosaicAgain) into the main window's picture; a stock shortfall never answered for this
    // mosaic asks the wizard's fill question.
    void searchMosaicAgain();

    AppContext ctx_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<RecoveryCopy> recovery_;
    std::unique_ptr<QSettings> viewSettings_;
    AppWindows windows_;
    StartupOptions options_;
    bool firstShowStarted_ = false;
    bool firstShowDone_ = false;
    bool openAtFirstShow_ = false;
    bool defaultPictureDone_ = false;
};
