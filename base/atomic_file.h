// Files replaced whole: everything is written to a partial file beside the target, which is renamed
// over the target only when complete. A failed, cancelled or interrupted write therefore leaves the
// previous file (or none), never a half-written one. Every file the program writes goes through here.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;
class QImage;

class AtomicFileWriter {
public:
    // Creates the partial file beside `target` (the folder must exist).
    explicit AtomicFileWriter(const QString& target);
    // A writer that was not committed removes its partial file; the target stays as it was.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    const QString& target() const { return target_; }
    // For writers that take a device (pictures, PDF pages); their failures are checked by the caller.
    QIODevice& device();
    // For libraries that can only write by file name: they write (or replace) this file, which
    // commit() then renames over the target.
    QString partialPath() const;

    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // The picture encoded as `format` ("jpg", "png", "bmp"...), JPEG at `quality` (-1: the codec's default).
    void writePicture(const QImage& image, const char* format, int quality = -1);
    // Renames the complete file over the target.
    void commit();

    // "<target>: cannot be written: <reason>", the one wording of a failed write.
    [[noreturn]] void fail(const QString& reason) const;

private:
    class PartialFile;
    QString target_;
    std::unique_ptr<PartialFile> file_;
    bool committed_ = false;
};

// The whole of `bytes` as the file `target`, replaced atomically.
void WriteFileAtomically(const QString& target, const QByteArray& bytes);

// Copies the file `from` over `to` through an AtomicFileWriter. Errors name the file that failed:
// "<from>: cannot be read: ..." or "<to>: cannot be written: ...".
void CopyFileAtomically(const QString& from, const QString& to);

// For tests that prove an interrupted save loses nothing: while an object of this class lives, the
// n-th write (counting every write of every AtomicFileWriter from its creation, from 1) or the n-th
// rename fails as a full disk would. n = 0 counts without failing, so a test can first learn how
// many steps a save takes, then fail each of them in turn.
class WriteFaultInjection {
public:
    enum class Step { Write, Rename };
    WriteFaultInjection(Step step, int n);
    ~WriteFaultInjection();
    WriteFaultInjection(const WriteFaultInjection&) = delete;
    WriteFaultInjection& operator=(const WriteFaultInjection&) = delete;

    int writesSeen() const;
    int renamesSeen() const;
};
