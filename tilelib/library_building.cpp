// Filling a tile library: adding one photo as a tile with its 13 signatures, and the preview picture.
#include "tilelib/tile_library.h"

#include "core/core_state.h"
#include "core/errors.h"
#include "imaging/bitmap_ops.h"
#include "imaging/color_signature.h"
#include "tilelib/tile_signatures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

namespace {

constexpr int kTurnCount = 12;          // signatures 1..12: turns of k * 30 degrees
constexpr int kReadyJpegQuality = 90;
constexpr int kPreviewSide = 1000;      // 10 x 10 thumbnails of 100 pixels
constexpr int kPreviewCell = 100;
constexpr int kPreviewMargin = 5;

using TileSignatures = std::array<TimgColorInfo, 1 + kTurnCount>;

QImage readPicture(QIODevice& device, const QString& path)
{
    QImageReader reader(&device);
    QImage image = reader.read();
    if (image.isNull()) throwFileError(path, QStringLiteral("the picture cannot be read: %1").arg(reader.errorString()));
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage readPictureFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throwFileError(path, QStringLiteral("cannot be opened: %1").arg(file.errorString()));
    return readPicture(file, path);
}

// The writer's format for a file name: its extension, lower case ("JPG" -> "jpg").
QByteArray pictureFormatOf(const QString& path)
{
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        throwFileError(path, QStringLiteral("pictures of type \"%1\" cannot be written").arg(QString::fromLatin1(format)));
    return format;
}

// Opens a save beside `path`; nothing replaces the file before commit().
void openSave(QSaveFile& file, const QString& path)
{
    if (!file.open(QIODevice::WriteOnly))
        throwFileError(path, QStringLiteral("cannot be written: %1").arg(file.errorString()));
}

void commitSave(QSaveFile& file, const QString& path)
{
    if (!file.commit()) throwFileError(path, QStringLiteral("cannot be written: %1").arg(file.errorString()));
}

void ensureFolder(const QString& path)
{
    if (!QDir().mkpath(path)) throwFileError(path, QStringLiteral("the folder cannot be created"));
}

bool isSameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

TimgColorInfo signatureOf(const QImage& picture)
{
    TimgColorInfo info;
    // A new tile's signatures start from zeros, so the bytes the reader leaves alone are defined.
    std::memset(&info, 0, sizeof info);
    ReadImgColorInfo(picture, TRectF{0, 0, static_cast<float>(picture.width()), static_cast<float>(picture.height())}, info);
    return info;
}

// Signature 0 of the ready picture and 1 + k of it turned clockwise by k * 30 degrees. Every turn
// starts again from the unturned picture. The turns are independent, so they are shared out over
// the machine's cores: they are most of the cost of adding a photo.
TileSignatures computeSignatures(const QImage& ready)
{
    TileSignatures sig;
    sig[0] = signatureOf(ready);
    sig[1] = sig[0];  // a turn by 0 degrees leaves the picture as it is
    auto turn = [&](int k) {
        QImage turned = ready.copy();
        RotateBitmap(turned, static_cast<float>(k * 30));
        sig[1 + k] = signatureOf(turned);
    };
    const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kTurnCount - 1);
    if (workers == 1) {
        for (int k = 1; k < kTurnCount; ++k) turn(k);
        return sig;
    }
    std::vector<std::thread> threads;
    std::vector<std::exception_ptr> failures(static_cast<size_t>(workers));
    for (int w = 1; w < workers; ++w)
        threads.emplace_back([&, w] {
            try {
                for (int k = 1 + w; k < kTurnCount; k += workers) turn(k);
            } catch (...) {
                failures[static_cast<size_t>(w)] = std::current_exception();
            }
        });
    try {
        for (int k = 1; k < kTurnCount; k += workers) turn(k);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    return sig;
}

// Writes the ready picture into a save of readyName, in the format its extension names.
void saveReadyPicture(QSaveFile& file, const QImage& ready, const QString& readyName, const QByteArray& readyFormat)
{
    openSave(file, readyName);
    const int quality = (readyFormat == "jpg" || readyFormat == "jpeg") ? kReadyJpegQuality : -1;
    if (!ready.save(&file, readyFormat.constData(), quality))
        throwFileError(readyName, QStringLiteral("the picture cannot be written"));
}

// The bytes of the stored library `libName` with tile id's signatures replaced, or nothing when
// the file does not store that tile under `fileName` (missing, foreign, shorter or older file):
// then only the library in memory carries the new signatures, as it does for a tile not saved yet.
QByteArray storedWithSignatures(const QString& libName, int id, const ShortString<255>& fileName,
                                const TileSignatures& signatures)
{
    QFile file(libName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    if (file.size() != kTileLibFileSize && file.size() != kTileLibFileSizeNoEnable) return {};
    QByteArray bytes = file.readAll();
    if (bytes.size() != file.size()) throwFileError(libName, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    int32_t count = 0;
    std::memcpy(&count, bytes.constData() + offsetof(TTilelibData, Count), sizeof count);
    if (id >= count) return {};
    const qint64 slot = static_cast<qint64>(offsetof(TTilelibData, items)) + static_cast<qint64>(id) * sizeof(TTileItem);
    const char* storedName = bytes.constData() + slot + offsetof(TTileItem, FileName);
    if (std::memcmp(storedName, &fileName, 1 + size_t{fileName.length}) != 0) return {};
    std::memcpy(bytes.data() + slot + offsetof(TTileItem, ICinfo), signatures.data(), sizeof(TileSignatures));
    return bytes;
}

// Writes the ready picture and the unchanged source bytes. Both are written beside their targets
// and only then renamed into place, so a failure before the renames leaves nothing behind in
// "source" or "ready". When the photo added is the library's own source copy it is not rewritten.
void writeTileFiles(const QByteArray& sourceBytes, const QImage& ready, const QString& sourceName,
                    const QString& readyName, const QByteArray& readyFormat, bool sourceIsInput)
{
    QSaveFile readyFile(readyName);
    saveReadyPicture(readyFile, ready, readyName, readyFormat);
    QSaveFile sourceFile(sourceName);
    if (!sourceIsInput) {
        openSave(sourceFile, sourceName);
        if (sourceFile.write(sourceBytes) != sourceBytes.size())
            throwFileError(sourceName, QStringLiteral("cannot be written: %1").arg(sourceFile.errorString()));
    }
    commitSave(readyFile, readyName);
    if (sourceIsInput) return;
    try {
        commitSave(sourceFile, sourceName);
    } catch (...) {
        QFile::remove(readyName);
        throw;
    }
}

}  // namespace

std::array<TimgColorInfo, 13> TileSignaturesOf(const QImage& ready)
{
    return computeSignatures(ready);
}

bool TTilelib::AddImgFile2(const QString& fullname)
{
    if (Count >= kEditorTileLimit) return false;
    if (Count < 0) throwFileError(TileLibFileName(rootPath()), QStringLiteral("holds a negative tile count"));
    if (cfg.widthPx <= 0 || cfg.heightPx <= 0)
        throwFileError(TileLibFileName(rootPath()),
                       QStringLiteral("the tile size %1 x %2 pixels is not valid").arg(cfg.widthPx).arg(cfg.heightPx));
    const QString name = QFileInfo(fullname).fileName();
    if (name.toLocal8Bit().size() > 255)
        throwFileError(fullname, QStringLiteral("the file name is longer than 255 bytes"));
    const QString folder = rootPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throwFileError(folder.isEmpty() ? fullname : folder, QStringLiteral("the library folder does not exist"));
    const QString sourceFolder = joinPath(folder, QStringLiteral("source"));
    const QString readyFolder = joinPath(folder, QStringLiteral("ready"));
    const QString sourceName = joinPath(sourceFolder, name);
    const QString readyName = joinPath(readyFolder, name);
    const QByteArray readyFormat = pictureFormatOf(readyName);

    // The photo is read once: its bytes become the source copy unchanged and are decoded from memory.
    QFile input(fullname);
    if (!input.open(QIODevice::ReadOnly))
        throwFileError(fullname, QStringLiteral("cannot be opened: %1").arg(input.errorString()));
    QByteArray bytes = input.readAll();
    input.close();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QImage photo = readPicture(buffer, fullname);

    QImage ready;
    CropToFill(photo, ready, cfg.widthPx, cfg.heightPx);
    const TileSignatures signatures = computeSignatures(ready);

    ensureFolder(sourceFolder);
    ensureFolder(readyFolder);
    writeTileFiles(bytes, ready, sourceName, readyName, readyFormat, isSameFile(fullname, sourceName));

    TTileItem& item = items[Count];
    item.FileName.assign(name);
    std::copy(signatures.begin(), signatures.end(), item.ICinfo);
    ++Count;
    return true;
}

void TTilelib::ReplaceReadyPhoto(int id, const QImage& picture)
{
    const QString readyName = GetFullName(id);  // checks id
    if (picture.isNull()) throwFileError(readyName, QStringLiteral("the new picture is empty"));
    if (cfg.widthPx <= 0 || cfg.heightPx <= 0)
        throwFileError(TileLibFileName(rootPath()),
                       QStringLiteral("the tile size %1 x %2 pixels is not valid").arg(cfg.widthPx).arg(cfg.heightPx));
    const QByteArray readyFormat = pictureFormatOf(readyName);
    QImage ready = picture.convertToFormat(QImage::Format_ARGB32);
    if (ready.width() != cfg.widthPx || ready.height() != cfg.heightPx) CropToFill(ready, ready, cfg.widthPx, cfg.heightPx);
    const TileSignatures signatures = computeSignatures(ready);

    // Both files are written aside first; the photo and the stored signatures are then renamed into
    // place one right after the other, so neither is replaced when writing the other fails.
    const QString libName = TileLibFileName(rootPath());
    const QByteArray stored = storedWithSignatures(libName, id, items[id].FileName, signatures);
    ensureFolder(QFileInfo(readyName).absolutePath());
    QSaveFile readyFile(readyName);
    saveReadyPicture(readyFile, ready, readyName, readyFormat);
    QSaveFile libFile(libName);
    if (!stored.isEmpty()) {
        openSave(libFile, libName);
        if (libFile.write(stored) != stored.size())
            throwFileError(libName, QStringLiteral("cannot be written: %1").arg(libFile.errorString()));
    }
    commitSave(readyFile, readyName);
    std::copy(signatures.begin(), signatures.end(), items[id].ICinfo);
    if (!stored.isEmpty()) commitSave(libFile, libName);
}

void TTilelib::BuildPreview() const
{
    QImage preview(kPreviewSide, kPreviewSide, QImage::Format_ARGB32);
    preview.fill(0xFFFFFFFFu);
    {
        QPainter canvas(&preview);
        canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        const int shown = std::min(Count, (kPreviewSide / kPreviewCell) * (kPreviewSide / kPreviewCell));
        const int perRow = kPreviewSide / kPreviewCell;
        const int thumbSide = kPreviewCell - 2 * kPreviewMargin;
        for (int i = 0; i < shown; ++i) {
            const QString path = GetFullName(i);
            if (!QFileInfo::exists(path)) continue;  // a missing photo leaves its cell white
            QImage thumb;
            FitBitmapInBox(readPictureFile(path), thumb, thumbSide, thumbSide, 0xFFFFFFFFu);
            canvas.drawImage(QRect((i % perRow) * kPreviewCell + kPreviewMargin,
                                   (i / perRow) * kPreviewCell + kPreviewMargin, thumbSide, thumbSide),
                             thumb);
        }
    }
    const QString target = TileLibPreviewName(rootPath());
    QSaveFile file(target);
    openSave(file, target);
    if (!preview.save(&file, "jpg", kReadyJpegQuality)) throwFileError(target, QStringLiteral("the picture cannot be written"));
    commitSave(file, target);
}
