// The "Save Mosaic Project" window: a project name, a folder suggested from it, and the save of
// the whole project folder with the questions about existing and missing folders.
#pragma once

#include "app/app_context.h"

#include <QDateTime>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

class SaveProjectWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Save Mosaic Project");
    inline static const QString kNoNameMessage = QStringLiteral("Please give your mosaic project a NAME!");
    inline static const QString kNoFolderMessage = QStringLiteral("Please select a folder to store your image lib!");
    inline static const QString kNotEmptyQuestion =
        QStringLiteral("The folder is not empty, using it might ERASE existing files, Continue?");
    inline static const QString kCreateQuestion = QStringLiteral("The folder does not exists, create?");

    // A tool window in front of the main window `parent`.
    SaveProjectWindow(AppContext& ctx, QWidget* parent);

    // Sets the name box to `name`, suggests a folder from it and shows the window.
    void showForProject(const QString& name);
    // The name in the name box and the folder proposed for it, without showing the window.
    void proposeProject(const QString& name);
    // ed_projectfolder := UserProjectPath joined with the name and the current date and time.
    void SuggestProjectFolder();
    // "Save Mosaic": checks the boxes, asks about an existing non-empty or a missing folder, and
    // writes the project folder. The window closes after a save or a No; it stays open on an
    // empty box, a folder that cannot be created and a failed save (the error is shown).
    void saveMosaic();

    // The clock the suggestion reads; tests fix it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    QLineEdit* ed_projectname;
    QLineEdit* ed_projectfolder;
    QPushButton* btSelectfolder;
    QPushButton* Button2;   // "Save Mosaic"
    QPushButton* Button3;   // "Cancel"

signals:
    // A project folder was written.
    void saved(const QString& folder);

protected:
    // Closing the window, saved or not, lets what waited for the save go on or drops it.
    void hideEvent(QHideEvent* event) override;

private:
    void selectFolder();
    void saveTo(const QString& folder);

    AppContext& ctx_;
};
