/*
 * Shows the progress of unpacking an archive and repaints while it runs. The free function
 * ::ExtractPackage drives it through the ExtractionDisplay calls: setRange announces the entry
 * count and restarts counting, setLabel passes each entry name to OnZipProgressEvent, and
 * keepAlive processes pending events once. OnZipProgressEvent counts each new entry name, moves
 * the bar, updates the label and emits progressShown. finish, reached through end() or the member
 * ExtractPackage's guard, puts the bar back to 0 and the label to "-/-".
 */
#include "content/package_extract_window.h"

#include "app/app_context.h"
#include "content/archive_extract.h"
#include "content/first_run.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ExtractWindow::ExtractWindow(AppContext& /*ctx*/, QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("funzipper"));
    setWindowTitle(kCaption);
    resize(420, 110);

    Label_file = new QLabel(QStringLiteral("name"));
    Label_file->setObjectName(QStringLiteral("Label_file"));
    lb_progress = new QLabel(QStringLiteral("0"));
    lb_progress->setObjectName(QStringLiteral("lb_progress"));
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);

    auto* column = new QVBoxLayout(this);
    column->addWidget(Label_file);
    column->addWidget(lb_progress);
    column->addWidget(ProgressBar1);
}

bool ExtractWindow::ExtractPackage(const QString& archivePath, const QString& targetFolder)
{
    // A missing archive returns before the guard exists, so no text is reset.
    if (!QFileInfo(archivePath).isFile()) return false;
    // The guard resets the display in its destructor, so the reset happens whether the unpacking
    // returns or throws.
    struct Finish {
        ExtractWindow* w;
        ~Finish() { w->finish(); }
    } finish{this};
    // The :: qualifier calls the free function; without it this member would call itself.
    return ::ExtractPackage(archivePath, targetFolder, *this);
}

void ExtractWindow::begin(const QString& caption)
{
    Label_file->setText(caption);
    show();
    raise();
    // Processing events right after show() lets the window paint before unpacking starts.
    keepAlive();
}

void ExtractWindow::end()
{
    finish();
    hide();
}

void ExtractWindow::finish()
{
    ProgressBar1->setValue(0);
    lb_progress->setText(QStringLiteral("-/-"));
    emit progressShown(lb_progress->text());
}

void ExtractWindow::setRange(int maximum, const QString&)
{
    // A new archive: the counting starts again.
    started_ = 0;
    lastEntry_.clear();
    entryCount_ = maximum;
    // A negative maximum gives the range 0..0.
    ProgressBar1->setRange(0, qMax(0, maximum));
    ProgressBar1->setValue(0);
}

void ExtractWindow::setLabel(const QString& text)
{
    OnZipProgressEvent(text);
}

void ExtractWindow::keepAlive()
{
    WindowProgress::processEventsOnce();
}

void ExtractWindow::OnZipProgressEvent(const QString& fileName)
{
    // Repeated reports of the same name count once: "a", "a", "b" gives a count of 2.
    if (fileName != lastEntry_) {
        lastEntry_ = fileName;
        ++started_;
    }
    // If an archive holds more entries than announced, the bar stops at its maximum while the
    // label keeps counting.
    ProgressBar1->setValue(qMin(started_, ProgressBar1->maximum()));
    const QString shortName = QFileInfo(fileName).fileName();
    lb_progress->setText(QStringLiteral("%1/%2   %3").arg(started_).arg(entryCount_).arg(shortName));
    emit progressShown(lb_progress->text());
    keepAlive();
}

void ExtractWindow::prepareForPictures()
{
    Label_file->setText(kDefaultLibraryFolder);
    // Announces 670 entries and then reports three names, leaving the label at "3/670
    // cap_001.jpg".
    setRange(670);
    for (const char* entry : {"imagelib.dat", "preview.jpg", "source/cap_001.jpg"}) OnZipProgressEvent(QString::fromLatin1(entry));
}
