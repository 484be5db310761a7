// The system's file and folder dialogs behind one small interface, so that window tests choose a
// file the way a user would without a modal dialog. Paths go to the dialogs as they are: lower-
// casing a folder would break it on a case-sensitive file system.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // An existing file to open, or "" when cancelled. `filter` as Qt writes it ("Mosaic Project (*.prj)").
    virtual QString openFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) = 0;
    // Existing files to open, several at once, in the order chosen; none when cancelled.
    virtual QStringList openFiles(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& filter) = 0;
    // A file to write, or "" when cancelled; `suggested` is the start file (folder + "Untitled");
    // `defaultSuffix` is appended when the user types a name without one.
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& suggested, const QString& filter,
                             const QString& defaultSuffix) = 0;
    // A folder, or "" when cancelled.
    virtual QString folder(QWidget* parent, const QString& title, const QString& start) = 0;
};

// The toolkit's dialogs.
class DialogFileChooser final : public FileChooser {
public:
    QString openFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
    QStringList openFiles(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& suggested, const QString& filter,
                     const QString& defaultSuffix) override;
    QString folder(QWidget* parent, const QString& title, const QString& start) override;
};

// For tests: answers from a queue ("" = cancelled when the queue is empty) and records where each
// dialog would have started.
class ScriptedFileChooser final : public FileChooser {
public:
    struct Asked {
        QString title;
        QString start;   // folder or suggested file
        QString filter;
    };

    QString openFile(QWidget*, const QString& title, const QString& folder, const QString& filter) override;
    // Answers from its own queue (chooseFiles); none when it is empty.
    QStringList openFiles(QWidget*, const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(QWidget*, const QString& title, const QString& suggested, const QString& filter,
                     const QString& defaultSuffix) override;
    QString folder(QWidget*, const QString& title, const QString& start) override;

    // Queues the path the next dialog returns.
    void choose(const QString& path) { answers_.append(path); }
    // Queues the files the next several-files dialog returns.
    void chooseFiles(const QStringList& paths) { fileLists_.append(paths); }

    QList<Asked> asked;

private:
    QString next(const Asked& a);
    QList<QString> answers_;
    QList<QStringList> fileLists_;
};
