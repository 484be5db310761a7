/*
 * Hands each chooser call to Qt's file dialogs or, in the scripted variant, records the call's
 * title, start and filter in `asked` and answers from queues filled beforehand by choose and
 * chooseFiles. The three single-path calls share one queue, so answers go out in the order they
 * were queued, whichever dialog asks. Several-files calls draw only from their own list queue.
 */
#include "app/file_chooser.h"

#include <QFileDialog>

QString DialogFileChooser::openFile(QWidget* parent, const QString& title, const QString& folder,
                                    const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QStringList DialogFileChooser::openFiles(QWidget* parent, const QString& title, const QString& folder,
                                         const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, title, folder, filter);
}

QString DialogFileChooser::saveFile(QWidget* parent, const QString& title, const QString& suggested,
                                    const QString& filter, const QString& defaultSuffix)
{
    // A dialog object rather than the static helper, because only the object takes a default
    // suffix. The suggested path is passed as the start location and is also preselected as the
    // file.
    QFileDialog dialog(parent, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(suggested);
    // A cancelled dialog and an accepted dialog without a selection both give "".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

QString DialogFileChooser::folder(QWidget* parent, const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, title, start);
}

QString ScriptedFileChooser::next(const Asked& a)
{
    asked.append(a);
    return answers_.isEmpty() ? QString() : answers_.takeFirst();
}

QString ScriptedFileChooser::openFile(QWidget*, const QString& title, const QString& folder, const QString& filter)
{
    return next({title, folder, filter});
}

QStringList ScriptedFileChooser::openFiles(QWidget*, const QString& title, const QString& folder,
                                           const QString& filter)
{
    // Records the call the same way next() does, but draws from fileLists_, so single paths queued
    // with choose are never handed out here.
    asked.append({title, folder, filter});
    return fileLists_.isEmpty() ? QStringList() : fileLists_.takeFirst();
}

QString ScriptedFileChooser::saveFile(QWidget*, const QString& title, const QString& suggested,
                                      const QString& filter, const QString&)
{
    return next({title, suggested, filter});
}

QString ScriptedFileChooser::folder(QWidget*, const QString& title, const QString& start)
{
    // The folder dialog has no filter, so its record keeps an empty one.
    return next({title, start, {}});
}
