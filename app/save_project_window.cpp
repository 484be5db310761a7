/*
 * Shows a tool window with a project name, a folder box and Save/Cancel buttons, the folder
 * suggested from the user project path, the name and the clock held in `now`. Save checks the
 * boxes, asks about a non-empty or missing folder, writes the project under the command lock with
 * the main progress bar, and marks the document saved before emitting saved. When the document
 * asks for a save before losing work, the window is shown application-modal; each non-spontaneous
 * hide then clears the modality and tells the document the window closed, so the waiting action
 * runs or is dropped.
 */
#include "app/save_project_window.h"

#include "app/window_placement.h"
#include "base/errors.h"
#include "core/project_folder.h"
#include "core/render_view.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

SaveProjectWindow::SaveProjectWindow(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Tool), ctx_(ctx)
{
    setObjectName(QStringLiteral("fSaveProject"));
    setWindowTitle(kCaption);
    resize(489, 160);

    ed_projectname = new QLineEdit(QStringLiteral("New Mosaic Project"));
    ed_projectname->setObjectName(QStringLiteral("ed_projectname"));
    ed_projectfolder = new QLineEdit;
    ed_projectfolder->setObjectName(QStringLiteral("ed_projectfolder"));
    btSelectfolder = new QPushButton(QStringLiteral("Select..."));
    btSelectfolder->setObjectName(QStringLiteral("btSelectfolder"));
    Button2 = new QPushButton(QStringLiteral("Save Mosaic"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("Cancel"));
    Button3->setObjectName(QStringLiteral("Button3"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Project Name")), 0, 0);
    grid->addWidget(ed_projectname, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Folder")), 1, 0);
    grid->addWidget(ed_projectfolder, 1, 1);
    grid->addWidget(btSelectfolder, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    ctx_.commands.add(Button2);
    // Typing a name replaces the folder, also one chosen with "Select...", by a new suggestion.
    connect(ed_projectname, &QLineEdit::textEdited, this, [this] { SuggestProjectFolder(); });
    connect(btSelectfolder, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { selectFolder(); }); });
    // runCommand hands a thrown error to the messages. Such an error leaves saveMosaic before its
    // hide(), so the window stays open.
    connect(Button2, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { saveMosaic(); }); });
    connect(Button3, &QPushButton::clicked, this, &QWidget::hide);
    // "Save" in the question about unsaved work: the save comes first, then what was asked for.
    connect(&ctx_.document, &ProjectDocument::saveRequested, this, [this] {
        // Qt applies a changed modality only to a window that is hidden and shown again, so the
        // window is hidden first.
        hide();
        setWindowModality(Qt::ApplicationModal);
        showForProject(QStringLiteral("Tile Mosaic"));
    });
}

void SaveProjectWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hides the window system reports, such as minimising, are spontaneous and are not a close of
    // the window.
    if (event->spontaneous()) return;
    setWindowModality(Qt::NonModal);
    // Modality is cleared so that a later plain Save opens the window non-modal again.
    ctx_.document.saveWindowClosed();
}

void SaveProjectWindow::showForProject(const QString& name)
{
    proposeProject(name);
    showInFront(this);
}

void SaveProjectWindow::proposeProject(const QString& name)
{
    ed_projectname->setText(name);
    SuggestProjectFolder();
}

void SaveProjectWindow::SuggestProjectFolder()
{
    ed_projectfolder->setText(
        QDir::toNativeSeparators(::SuggestProjectFolder(ctx_.state.paths.UserProjectPath, ed_projectname->text(), now())));
}

void SaveProjectWindow::selectFolder()
{
    const QString folder = ctx_.files.folder(this, QStringLiteral("Choose a folder"), ctx_.state.paths.UserProjectPath);
    // An empty result, a cancelled chooser, leaves the box unchanged.
    if (!folder.isEmpty()) ed_projectfolder->setText(QDir::toNativeSeparators(folder));
}

void SaveProjectWindow::saveMosaic()
{
    if (ed_projectname->text().isEmpty()) {
        // Returns without hiding: the window stays open for the name.
        ctx_.messages.errorOkCancel(kNoNameMessage);
        return;
    }
    // The box shows native separators; they are turned back before the path is used.
    const QString folder = QDir::fromNativeSeparators(ed_projectfolder->text());
    if (folder.isEmpty()) {
        ctx_.messages.errorOkCancel(kNoFolderMessage);
        return;
    }
    const QFileInfo info(folder);
    if (info.isDir()) {
        // Hidden and system entries count too, so a folder holding only a hidden file still brings
        // the question.
        if (!QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
            && !ctx_.messages.confirm(kNotEmptyQuestion)) {
            // No closes the window without saving; the hide reports the close to the document,
            // which drops an action waiting for the save.
            hide();
            return;
        }
    } else {
        if (!ctx_.messages.confirm(kCreateQuestion)) {
            hide();
            return;
        }
        // A path that exists but is no folder, such as a file, is an error, as is a failed mkpath.
        if (info.exists() || !QDir().mkpath(folder))
            throwFileError(folder, QStringLiteral("the folder cannot be created"));
    }
    // The save comes before hide, so a throwing save leaves the window open and the document not
    // marked saved.
    saveTo(folder);
    hide();
}

void SaveProjectWindow::saveTo(const QString& folder)
{
    if (!ctx_.mainPicture) throw CorvaneError(QStringLiteral("%1: there is no mosaic picture to save").arg(folder));
    // The lock is held for the whole save and released on leaving scope, also when SaveProjectTo
    // throws.
    CommandLock::Hold hold(ctx_.commands);
    WindowProgress progress(ctx_.mainProgressBar);
    SaveProjectTo(ctx_.state, folder, ctx_.mainPicture->bitmap(), progress);
    progress.setValue(0);
    // Both receive the absolute path, so a relative folder typed in the box is recorded absolute.
    ctx_.document.projectSaved(QDir(folder).absolutePath());
    emit saved(QDir(folder).absolutePath());
}
