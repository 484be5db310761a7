// The "Package Extract" window: shows which entry of an archive is being unpacked ("1/3   cap1.jpg",
// ..., then "-/-") and repaints while it unpacks. It is the display the first-run installation
// and the content packs unpack through.
#pragma once

#include "content/first_run.h"

#include <QWidget>

class QLabel;
class QProgressBar;
struct AppContext;

class ExtractWindow : public QWidget, public ExtractionDisplay {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Package Extract");

    // A tool window in front of the main window `parent`.
    ExtractWindow(AppContext& ctx, QWidget* parent);

    // Unpacks the whole archive into `targetFolder`, showing each entry. A missing archive is
    // skipped at once and changes no text (returns false). Throws CorvaneError naming the archive
    // when it is damaged or an entry cannot be written; entries written before stay.
    bool ExtractPackage(const QString& archivePath, const QString& targetFolder);

    // ExtractionDisplay: begin shows the window with the title line, end hides it.
    void begin(const QString& caption) override;
    void end() override;
    void setRange(int maximum, const QString& label = {}) override;
    void setLabel(const QString& text) override;
    void keepAlive() override;

    // The zip reader's report of the entry being written: counts a new entry once, shows
    // "count/total   name" with the entry's folder part left out, and repaints.
    void OnZipProgressEvent(const QString& fileName);
    // For pictures of the window: the first-run library three entries into its unpacking. Nothing
    // is shown.
    void prepareForPictures();

    QLabel* Label_file;
    QLabel* lb_progress;
    QProgressBar* ProgressBar1;

signals:
    // lb_progress changed to `text` (for tests and anyone following the unpacking).
    void progressShown(const QString& text);

private:
    void finish();

    int started_ = 0;     // entries started so far
    QString lastEntry_;
    int entryCount_ = 0;  // entries in the archive being unpacked
};
