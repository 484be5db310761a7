// Where a window puts the commands that open or drive it: the main window's pages, its top panel and
// its menus. A window adds its own commands through this when it is created and knows nothing else of
// the main window.
#pragma once

#include <QString>
#include <functional>

class QAction;
class QToolButton;

enum class CommandGate {
    None,      // runs at any time
    Rendered,  // answers "Mosaic project not rendered yet!" until a mosaic exists
    Picture,   // disabled while the mosaic picture shows nothing (saving or fitting it)
};

class CommandHost {
public:
    // Page captions, in the order of the page control.
    inline static const QString kPageProject = QStringLiteral("Project");
    inline static const QString kPageView = QStringLiteral("View");
    inline static const QString kPageEdit = QStringLiteral("Edit");
    inline static const QString kPageManualAssemble = QStringLiteral("Manual Assemble");
    inline static const QString kPageRoboticAssemble = QStringLiteral("Robotic Assemble");
    inline static const QString kPageProjectInfo = QStringLiteral("Project Info");
    // The strip of the top panel beside the pages ("Pos Card").
    inline static const QString kTopPanel = QStringLiteral("TopPanel");
    // Menus.
    inline static const QString kMenuProject = QStringLiteral("Mosaic Project");
    inline static const QString kMenuView = QStringLiteral("View");
    inline static const QString kMenuLibrary = QStringLiteral("Cap Library");
    inline static const QString kMenuHelp = QStringLiteral("Help");

    // Adds a command button with `caption` and its icon to `page` (a page caption or kTopPanel),
    // placed in the window's order of that page's commands. With CommandGate::Rendered the button
    // shows "Mosaic project not rendered yet!" before a mosaic exists instead of acting;
    // `changesProject` registers it in ctx.commands so it is disabled during long operations.
    // Errors the action raises go to the general error handler. Returns the button.
    virtual QToolButton* addPageCommand(const QString& page, const QString& objectName, const QString& caption,
                                        std::function<void()> action, CommandGate gate = CommandGate::None,
                                        bool changesProject = false) = 0;
    // The same for a menu item, appended to `menu` (kMenuProject, kMenuView, kMenuLibrary or kMenuHelp).
    virtual QAction* addMenuCommand(const QString& menu, const QString& objectName, const QString& caption,
                                    std::function<void()> action, CommandGate gate = CommandGate::None,
                                    bool changesProject = false) = 0;

protected:
    ~CommandHost() = default;
};
