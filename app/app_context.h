// What every window receives: the process-wide objects, the message, file- and colour-dialog
// interfaces, the `--advanced` flag, where it adds its commands, the main window's mosaic picture
// and display scale, and the gate of the commands that change the project. A window knows no other window:
// what it asks of others it emits as a signal, which the shell (app/startup.cpp) connects.
#pragma once

#include "app/color_chooser.h"
#include "app/file_chooser.h"
#include "app/messages.h"
#include "app/project_document.h"
#include "app/window_progress.h"
#include "core/core_state.h"
#include "core/render_context.h"

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <functional>

class CommandHost;
class PictureTarget;
class QProgressBar;

// Hands a folder, file or web address to the desktop (the shell's "open"). A relative path is
// taken from the program's folder. Returns false when the desktop has nothing to open it with.
struct TMisc {
    static bool Open(const QString& sCommand);
    // What Open hands on: a web address as it is, a path made full.
    static QString Target(const QString& sCommand);
};

// The product's web site and user forum. Until the project has a site of its own both open the
// user guide installed beside the program.
inline const QString kWebsiteAddress = QStringLiteral("docs/index.html");
inline const QString kForumAddress = QStringLiteral("docs/index.html");

struct AppContext {
    AppContext(CoreState& state, Messages& messages, FileChooser& files, ColorChooser& colors, bool advanced)
        : state(state), messages(messages), files(files), colors(colors), advanced(advanced), document(messages) {}
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    CoreState& state;
    Messages& messages;
    FileChooser& files;
    ColorChooser& colors;
    // `corvane --advanced`: every control the layout hides is shown.
    const bool advanced;
    // The main window's pages and menus, where each window adds its commands; set when the main
    // window is created.
    CommandHost* commandHost = nullptr;
    // The commands that change the project or its library; held while a long operation runs.
    CommandLock commands;
    // The mosaic as the user's document: unsaved work, undo steps, its folder.
    ProjectDocument document;
    // Image1 of the main window, where the mosaic is drawn, and the progress bar of its status
    // line, where operations on the mosaic report; set when the main window is created.
    PictureTarget* mainPicture = nullptr;
    QProgressBar* mainProgressBar = nullptr;
    // The main window's display scale (device pixels per window unit), taken from its screen by the
    // main window; pictures shown in windows are sized by it.
    float mainformScreenScale = 1.0f;
    // TMisc::Open by default; tests record what would be opened.
    std::function<bool(const QString&)> openInShell = &TMisc::Open;
};

// What the windows draw from: the process-wide objects at the main window's display scale.
inline RenderContext renderContextOf(const AppContext& ctx) { return renderContextOf(ctx.state, ctx.mainformScreenScale); }

inline const QString kNotRenderedMessage = QStringLiteral("Mosaic project not rendered yet!");

// The application's general error handler around one command: runs `command`; an error it raises
// (CorvaneError or any std::exception) ends the command and is shown as one error message with its
// text. Returns false when the command ended with an error.
bool runCommand(Messages& messages, const std::function<void()>& command);

inline const QString kOpenByHandMessage = QStringLiteral("The desktop could not open it. Open this by hand:\n%1");

// Hands `target` to the desktop; when the desktop cannot open it, tells the user the full path or
// address to open by hand.
void openForUser(AppContext& ctx, const QString& target);

// The gate of the editing and output commands: true when a mosaic has been made or opened;
// otherwise shows "Mosaic project not rendered yet!" and returns false.
bool renderedGate(AppContext& ctx);
