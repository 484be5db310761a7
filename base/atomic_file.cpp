#include "base/atomic_file.h"

#include "base/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

#include <atomic>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The one fault plan of WriteFaultInjection; inactive (and free of cost) outside such tests.
struct FaultPlan {
    std::atomic<bool> active{false};
    WriteFaultInjection::Step step = WriteFaultInjection::Step::Write;
    int n = 0;
    std::atomic<int> writes{0};
    std::atomic<int> renames{0};
};
FaultPlan faults;

// Counts a step while a plan is active; true when this step is the one to fail.
bool injectedFault(WriteFaultInjection::Step step)
{
    if (!faults.active.load(std::memory_order_relaxed)) return false;
    const int seen = (step == WriteFaultInjection::Step::Write ? faults.writes : faults.renames).fetch_add(1) + 1;
    return faults.step == step && faults.n == seen;
}

constexpr qint64 kCopyChunk = 1 << 20;

#ifdef Q_OS_UNIX
// The mode of the file replaced, or the mode a new file gets under the process's umask: a library
// writing by name may have made the partial file private to its owner.
void giveFileModeOf(const QString& target, const QString& partial)
{
    struct stat existing{};
    mode_t mode;
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(QFile::encodeName(partial).constData(), mode);
}
#endif

}  // namespace

// The partial file: a plain file whose every write can be made to fail by the fault plan, which
// also covers what pictures and PDF pages write through device().
class AtomicFileWriter::PartialFile : public QFile {
public:
    using QFile::QFile;
    // A write that failed, also one a picture or PDF writer did not check: such a file is never committed.
    bool failed() const { return failed_; }

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        if (injectedFault(WriteFaultInjection::Step::Write)) {
            setErrorString(QStringLiteral("no space left on the device (injected)"));
            failed_ = true;
            return -1;
        }
        const qint64 written = QFile::writeData(data, size);
        if (written != size) failed_ = true;
        return written;
    }

private:
    bool failed_ = false;
};

AtomicFileWriter::AtomicFileWriter(const QString& target) : target_(target)
{
    // A name no other writer uses; ".part" keeps it out of every listing by extension.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = QStringLiteral("%1.%2.part").arg(target).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                           QLatin1Char('0'));
        auto file = std::make_unique<PartialFile>(name);
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file_ = std::move(file);
            return;
        }
        if (!QFile::exists(name)) fail(file->errorString());
    }
    fail(QStringLiteral("no free name for a partial file beside it"));
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (committed_ || !file_) return;
    file_->close();
    QFile::remove(file_->fileName());
}

QIODevice& AtomicFileWriter::device() { return *file_; }

QString AtomicFileWriter::partialPath() const { return file_->fileName(); }

void AtomicFileWriter::fail(const QString& reason) const
{
    throwFileError(target_, QStringLiteral("cannot be written: %1").arg(reason));
}

void AtomicFileWriter::write(const char* data, qint64 size)
{
    if (size > 0 && file_->write(data, size) != size) fail(file_->errorString());
}

void AtomicFileWriter::writePicture(const QImage& image, const char* format, int quality)
{
    if (!image.save(file_.get(), format, quality))
        fail(file_->error() != QFileDevice::NoError ? file_->errorString()
                                                     : QStringLiteral("the picture cannot be encoded"));
}

void AtomicFileWriter::commit()
{
    // A library may have replaced the partial file by name; only the handle's own data is flushed.
    if (file_->failed() || !file_->flush()) fail(file_->errorString());
#ifdef Q_OS_UNIX
    // On the disk before the rename, so that even a power cut leaves the old file or the new one.
    ::fsync(file_->handle());
#endif
    file_->close();
    if (!QFileInfo::exists(file_->fileName())) fail(QStringLiteral("the partial file has gone"));
#ifdef Q_OS_UNIX
    giveFileModeOf(target_, file_->fileName());
#endif
    if (injectedFault(WriteFaultInjection::Step::Rename)) fail(QStringLiteral("the file cannot be renamed into place (injected)"));
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(file_->fileName()).toStdString()),
                            std::filesystem::path(QFile::encodeName(target_).toStdString()), error);
    if (error)
        fail(QStringLiteral("the file cannot be renamed into place (%1)").arg(QString::fromLocal8Bit(error.message())));
    committed_ = true;
}

void WriteFileAtomically(const QString& target, const QByteArray& bytes)
{
    AtomicFileWriter out(target);
    out.write(bytes);
    out.commit();
}

void CopyFileAtomically(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) throwFileError(from, QStringLiteral("cannot be read: %1").arg(in.errorString()));
    AtomicFileWriter out(to);
    QByteArray chunk;
    while (!(chunk = in.read(kCopyChunk)).isEmpty()) out.write(chunk);
    if (in.error() != QFileDevice::NoError) throwFileError(from, QStringLiteral("cannot be read: %1").arg(in.errorString()));
    out.commit();
}

WriteFaultInjection::WriteFaultInjection(Step step, int n)
{
    faults.step = step;
    faults.n = n;
    faults.writes = 0;
    faults.renames = 0;
    faults.active = true;
}

WriteFaultInjection::~WriteFaultInjection() { faults.active = false; }

int WriteFaultInjection::writesSeen() const { return faults.writes; }
int WriteFaultInjection::renamesSeen() const { return faults.renames; }
