// The main window "Corvane v19.11": the mosaic picture with its zoom, the command pages along the
// top, the menu, and opening a saved project. Windows built apart from the shell add their
// commands with addPageCommand / addMenuCommand when they are created (app/startup.cpp).
#pragma once

#include "app/app_context.h"
#include "app/command_host.h"
#include "app/picture_view.h"

#include <QIcon>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QScrollArea;
class QSlider;
class QTabWidget;
class QToolButton;
class QHBoxLayout;
class QSettings;

class MainWindow : public QMainWindow, public CommandHost {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Corvane v19.11");
    // Builds the window and takes mainformScreenScale from the mosaic picture's screen; sets
    // ctx.commandHost and ctx.mainPicture.
    explicit MainWindow(AppContext& ctx);
    ~MainWindow() override;

    inline static const QString kNoProjectFolderMessage =
        QStringLiteral("This mosaic has not been saved yet, so it has no project folder. Your Corvane folder opens "
                       "instead:\n%1");

    QToolButton* addPageCommand(const QString& page, const QString& objectName, const QString& caption,
                                std::function<void()> action, CommandGate gate = CommandGate::None,
                                bool changesProject = false) override;
    QAction* addMenuCommand(const QString& menu, const QString& objectName, const QString& caption,
                            std::function<void()> action, CommandGate gate = CommandGate::None,
                            bool changesProject = false) override;

    // Opens the project file `file` ("Mosaic.Prj" of a project folder): reads and checks the project,
    // its library and main picture before anything changes, shows the "Monitor" window, draws the
    // photo mosaic into Image1 and the overview, and sets Rendered. Throws CorvaneError naming a
    // missing, truncated or foreign file; the project in memory and the picture shown stay as they were.
    void OpenProject(const QString& file);
    // The bar that shows the drawing of an opened project (the "Monitor" window's, shown on
    // projectOpening); the status line's bar when none is set.
    void setOpeningProgressBar(QProgressBar* bar) { openingProgressBar_ = bar; }
    // Redraws Image1 in `drawMode` (10, 20, 30, 31 or 50) at the preview-canvas scale. Throws what
    // the drawing throws.
    // The heat map (draw mode 60) shades the cells by `cellErrors` (forEachCell order).
    void SetMainViewMode(int drawMode, const std::vector<double>* cellErrors = nullptr);
    // The folder whose name the title shows ("" for none): the project document's folder, set by
    // opening and saving a project and cleared by a new mosaic.
    void setProjectFolder(const QString& folder);
    QString projectFolder() const { return projectFolder_; }
    // The zoom track bar's value, 10..100 ("Scale: 0.10" .. "Scale: 1.00").
    void setZoomValue(int value);
    // "Fit to Window": the largest zoom at which the whole mosaic fits the scroll box without
    // scroll bars (at most 1.00, at least 0.10). Runs after every creation and every opening.
    void fitToWindow();
    // One turn of the wheel with Ctrl held, at `at` in the scroll box's viewport: the zoom steps
    // in (positive `wheelDelta`) or out, and the scroll box moves so that the point of the mosaic
    // under `at` stays under it.
    void zoomAbout(QPointF at, int wheelDelta);
    // The zoom and the window's place, as a later start takes them back.
    void restoreView(const QSettings& settings);
    void rememberView(QSettings& settings) const;

    AppContext& context() { return ctx_; }
    PictureTarget& mainPicture() { return mainPicture_; }
    QTabWidget* pageControl() const { return PageControl1; }
    QMenu* menu(const QString& caption) const { return menus_.value(caption); }

    // The tile picker's and the tile pen's modes: a press on the mosaic serves the picker first.
    bool PickMode = false;
    bool PenMode = false;

    // Controls by their design names.
    PictureView* Image1;
    QScrollArea* ScrollBox1;
    QSlider* TrackBar1;
    QLabel* Label_mainscale;
    QProgressBar* ProgressBar_mainform;
    QLineEdit* Edit_IDheight;
    QTabWidget* PageControl1;

signals:
    // The main window was closed (after the question about unsaved work): the program ends.
    void closed();
    // The window was shown for the first time (start-up steps 5 to 9 follow, queued).
    void firstShown();
    // "New" / "New Mosaic": the wizard is asked for.
    void newMosaicRequested();
    // "About", and "Save" with the name the project is proposed under.
    void aboutRequested();
    void saveProjectRequested(const QString& name);
    // A project was read and is about to be drawn (the "Monitor" shows, and shows the progress).
    void projectOpening();
    // A picture file was dropped on the window (it becomes the wizard's main picture).
    void pictureDropped(const QString& file);
    // A press on the mosaic at picture coordinates while PickMode (tile picker) or PenMode (tile
    // pen) is set.
    void pickPressed(QPointF position);
    void penPressed(QPointF position);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildPages();
    void buildMenu();
    void buildShortcuts();
    QWidget* addPage(const QString& caption);
    std::function<void()> guarded(std::function<void()> action, CommandGate gate);
    // A command of CommandGate::Picture: enabled only while the mosaic picture shows something.
    void needsPicture(QObject* command);
    void updateTitle();
    void onZoomChanged(int value);
    void onPicturePressed(QPointF position);

    // The shell's own commands.
    void newMosaic();
    void openProjectCommand();
    void chooseAndOpenProject();
    void saveProjectCommand();
    void savePictureCommand();
    void showTileIds(int drawMode);
    void showProjectFolder();

    AppContext& ctx_;
    PictureViewTarget mainPicture_;
    QString projectFolder_;
    QProgressBar* openingProgressBar_ = nullptr;
    bool firstShowDone_ = false;

    struct PageButtons {
        QHBoxLayout* row = nullptr;
        QList<QPair<int, QToolButton*>> buttons;   // design position, button
    };
    QMap<QString, PageButtons> pageButtons_;
    QMap<QString, QMenu*> menus_;
    QList<QPointer<QObject>> pictureCommands_;
};
