// Filling a tile library: adding one photo as a tile with its 13 signatures, and the preview picture.
#include "tilelib/tile_library.h"

#include "base/paths.h"
#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/file_reading.h"
#include "imaging/bitmap_ops.h"
#include "imaging/color_signature.h"
#include "tilelib/library_editing.h"
#include "tilelib/tile_signatures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <optional>
#include <array>
#include <cstring>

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

// Turned signatures are read from the ready picture reduced to at most this side: a signature
// averages an eighth of the turned picture per grid cell, so detail finer than a few hundredths of
// the side moves it by about a level at most, while turning the full picture costs most of adding it.
constexpr int kTurnSide = 256;

// The signature of the picture turned clockwise by a quarter: grid cell (row, col) shows what cell
// (7 - col, row) showed. The turn moves whole pixels, so this is exactly what reading the turned
// picture gives; the disc weights of ci1 are the same after the turn.
TimgColorInfo quarterTurned(const TimgColorInfo& info)
{
    TimgColorInfo turned = info;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) turned.ci64[row * 8 + col] = info.ci64[(7 - col) * 8 + row];
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) turned.ci4[row * 2 + col] = info.ci4[(1 - col) * 2 + row];
    return turned;
}

// Signature 0 of the ready picture and 1 + k of it turned clockwise by k * 30 degrees. Every turn
// starts again from the unturned picture: the quarter turns rearrange signature 0, the others turn
// one reduced copy of it.
TileSignatures computeSignatures(const QImage& ready)
{
    TileSignatures sig;
    sig[0] = signatureOf(ready);
    sig[1] = sig[0];  // a turn by 0 degrees leaves the picture as it is
    for (int k = 3; k < kTurnCount; k += 3) sig[1 + k] = quarterTurned(sig[1 + k - 3]);
    const int longest = std::max(ready.width(), ready.height());
    const QImage reduced = longest <= kTurnSide ? ready
                                                : ready.scaled(std::max(1, ready.width() * kTurnSide / longest),
                                                               std::max(1, ready.height() * kTurnSide / longest),
                                                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int k = 1; k < kTurnCount; ++k) {
        if (k % 3 == 0) continue;
        QImage turned = reduced.copy();
        RotateBitmap(turned, static_cast<float>(k * 30));
        sig[1 + k] = signatureOf(turned);
    }
    return sig;
}

// The ready picture encoded in the format its file name's extension names.
QByteArray encodeReadyPicture(const QImage& ready, const QString& readyName, const QByteArray& readyFormat)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const int quality = (readyFormat == "jpg" || readyFormat == "jpeg") ? kReadyJpegQuality : -1;
    if (!ready.save(&buffer, readyFormat.constData(), quality))
        throwFileError(readyName, QStringLiteral("the picture cannot be written"));
    return bytes;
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
void writeTileFiles(const QByteArray& sourceBytes, const QByteArray& readyBytes, const QString& sourceName,
                    const QString& readyName, bool sourceIsInput)
{
    AtomicFileWriter readyFile(readyName);
    readyFile.write(readyBytes);
    std::optional<AtomicFileWriter> sourceFile;
    if (!sourceIsInput) {
        sourceFile.emplace(sourceName);
        sourceFile->write(sourceBytes);
    }
    readyFile.commit();
    if (sourceIsInput) return;
    try {
        sourceFile->commit();
    } catch (...) {
        QFile::remove(readyName);
        throw;
    }
}

// False when the library holds 399 tiles; throws when its count, tile size or folder is not fit for
// adding (a missing folder named by `photo` when the library has none).
bool canAddTile(const TTilelib& lib, const QString& photo)
{
    const QString folder = lib.rootPath();
    if (lib.Count >= kEditorTileLimit) return false;
    if (lib.Count < 0) throwFileError(TileLibFileName(folder), QStringLiteral("holds a negative tile count"));
    if (lib.cfg.widthPx <= 0 || lib.cfg.heightPx <= 0)
        throwFileError(TileLibFileName(folder), QStringLiteral("the tile size %1 x %2 pixels is not valid")
                                                    .arg(lib.cfg.widthPx).arg(lib.cfg.heightPx));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throwFileError(folder.isEmpty() ? photo : folder,
                       QStringLiteral("the library folder does not exist"));
    return true;
}

}  // namespace

std::array<TimgColorInfo, 13> TileSignaturesOf(const QImage& ready)
{
    return computeSignatures(ready);
}

NewTilePhoto PrepareTilePhoto(const TTilelib& lib, const QString& fullname)
{
    const TtileLibCfg& cfg = lib.cfg;
    const QString folder = lib.rootPath();
    if (cfg.widthPx <= 0 || cfg.heightPx <= 0)
        throwFileError(TileLibFileName(folder),
                       QStringLiteral("the tile size %1 x %2 pixels is not valid").arg(cfg.widthPx).arg(cfg.heightPx));
    NewTilePhoto photo;
    photo.fullname = fullname;
    const QString name = QFileInfo(fullname).fileName();
    if (name.toLocal8Bit().size() > 255)
        throwFileError(fullname, QStringLiteral("the file name is longer than 255 bytes"));
    const QString readyName = joinPath(joinPath(folder, QStringLiteral("ready")), name);
    const QByteArray readyFormat = pictureFormatOf(readyName);

    // The photo is read once: its bytes become the source copy unchanged and are decoded from memory.
    photo.sourceBytes = ReadWholeFile(fullname, kMaxPictureFileBytes, QStringLiteral("a cap photo"));
    QBuffer buffer(&photo.sourceBytes);
    buffer.open(QIODevice::ReadOnly);
    const QImage picture = readPicture(buffer, fullname);

    QImage ready;
    CropToFill(picture, ready, cfg.widthPx, cfg.heightPx);
    const TileSignatures signatures = computeSignatures(ready);
    std::copy(signatures.begin(), signatures.end(), photo.signatures);
    photo.readyBytes = encodeReadyPicture(ready, readyName, readyFormat);
    return photo;
}

bool AddTilePhoto(TTilelib& lib, const NewTilePhoto& photo)
{
    if (!canAddTile(lib, photo.fullname)) return false;
    const QString name = QFileInfo(photo.fullname).fileName();
    const QString folder = lib.rootPath();
    const QString sourceFolder = joinPath(folder, QStringLiteral("source"));
    const QString readyFolder = joinPath(folder, QStringLiteral("ready"));
    const QString sourceName = joinPath(sourceFolder, name);
    ensureFolder(sourceFolder);
    ensureFolder(readyFolder);
    writeTileFiles(photo.sourceBytes, photo.readyBytes, sourceName, joinPath(readyFolder, name),
                   isSameFile(photo.fullname, sourceName));

    TTileItem& item = lib.items[lib.Count];
    item.FileName.assign(name);
    std::copy(std::begin(photo.signatures), std::end(photo.signatures), item.ICinfo);
    ++lib.Count;
    return true;
}

bool TTilelib::AddImgFile2(const QString& fullname)
{
    return canAddTile(*this, fullname) && AddTilePhoto(*this, PrepareTilePhoto(*this, fullname));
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
    AtomicFileWriter readyFile(readyName);
    readyFile.write(encodeReadyPicture(ready, readyName, readyFormat));
    std::optional<AtomicFileWriter> libFile;
    if (!stored.isEmpty()) {
        libFile.emplace(libName);
        libFile->write(stored);
    }
    readyFile.commit();
    std::copy(signatures.begin(), signatures.end(), items[id].ICinfo);
    if (libFile) libFile->commit();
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
    AtomicFileWriter file(target);
    file.writePicture(preview, "jpg", kReadyJpegQuality);
    file.commit();
}
