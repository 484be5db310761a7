/*
 * Stores each decoded base as a file named by the SHA-1 of its key text, holding a fixed head, the
 * key text and raw ARGB32 rows. read rejects a file whose head, key length or total size disagrees
 * with the key asked for, then compares the stored key. write builds the same layout in memory and
 * writes it atomically, ignoring failures. The constructor makes the folder and trims it. An empty
 * folder_ turns every read and write into a no-op.
 */
#include "core/tile_base_store.h"

#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/paths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// read compares the first eight bytes of every file with these.
constexpr char kMagic[8] = {'C', 'V', 'T', 'B', 'A', 'S', 'E', '1'};
// A partial file this old is left over from a writer that died; younger ones may still be written.
constexpr qint64 kStalePartialSecs = 3600;

}  // namespace

TileBaseStore::TileBaseStore(QString folder, qint64 budgetBytes)
{
    // If the folder is empty or cannot be made, folder_ stays empty and the store does nothing.
    if (folder.isEmpty() || !QDir().mkpath(folder)) return;
    folder_ = std::move(folder);
    trim(budgetBytes);
}

QString TileBaseStore::fileOf(const TileBaseKey& key) const
{
    // The hex digest gives a fixed-length name whatever characters or length the photo path has.
    const QByteArray hash = QCryptographicHash::hash(key.text().toUtf8(), QCryptographicHash::Sha1).toHex();
    return joinPath(folder_, QString::fromLatin1(hash) + QStringLiteral(".tile"));
}

TileBase TileBaseStore::read(const TileBaseKey& key) const
{
    // Non-positive sizes are refused before they reach the size check or QImage.
    if (folder_.isEmpty() || key.width <= 0 || key.height <= 0) return {};
    QFile file(fileOf(key));
    if (!file.open(QIODevice::ReadOnly)) return {};
    TileBaseFileHead head;
    if (file.read(reinterpret_cast<char*>(&head), sizeof head) != qint64(sizeof head)) return {};
    const QByteArray keyText = key.text().toUtf8();
    // Everything is checked against what the key asks before anything is allocated.
    const qint64 pixelBytes = qint64(key.width) * key.height * 4;
    // The size must match exactly. A 40x40 base with a 60-byte key is 24 + 60 + 6400 = 6484 bytes,
    // so a truncated or padded file fails here. The gap bytes must be zero, as write leaves them.
    if (std::memcmp(head.magic, kMagic, sizeof kMagic) != 0 || head.width != uint32_t(key.width) ||
        head.height != uint32_t(key.height) || head.opaque > 1 || head.gap17[0] || head.gap17[1] || head.gap17[2] ||
        head.keyBytes != uint32_t(keyText.size()) ||
        file.size() != qint64(sizeof head) + head.keyBytes + pixelBytes)
        return {};
    if (file.read(head.keyBytes) != keyText) return {};  // another key with the same hash
    QImage image(key.width, key.height, QImage::Format_ARGB32);
    if (image.isNull()) return {};
    // Each row is read straight into its scan line, and a short read of any row rejects the whole
    // file.
    for (int y = 0; y < key.height; ++y)
        if (file.read(reinterpret_cast<char*>(image.scanLine(y)), qint64(key.width) * 4) != qint64(key.width) * 4) return {};
    return {image, head.opaque == 1};
}

void TileBaseStore::write(const TileBaseKey& key, const TileBase& base) const
{
    const QImage& image = base.image;
    // Only ARGB32 bases of exactly the key's size are written, which is what read accepts.
    if (folder_.isEmpty() || image.isNull() || image.format() != QImage::Format_ARGB32 || image.width() != key.width ||
        image.height() != key.height)
        return;
    const QByteArray keyText = key.text().toUtf8();
    // Keys longer than kMaxKeyBytes are not stored at all.
    if (keyText.size() > qsizetype(kMaxKeyBytes)) return;
    // Value-initialised so the three gap bytes are zero.
    TileBaseFileHead head{};
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    head.width = uint32_t(image.width());
    head.height = uint32_t(image.height());
    head.opaque = base.opaque ? 1 : 0;
    head.keyBytes = uint32_t(keyText.size());
    QByteArray bytes;
    bytes.reserve(qsizetype(sizeof head) + keyText.size() + qsizetype(image.width()) * image.height() * 4);
    bytes.append(reinterpret_cast<const char*>(&head), sizeof head);
    bytes.append(keyText);
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 4);
    try {
        WriteFileAtomically(fileOf(key), bytes);
    } catch (const CorvaneError&) {
        // A full disk or a read-only folder: the photo is decoded again next time.
    }
}

std::unique_ptr<TileBaseCache> TileBaseCacheWithStore(const QString& userPath)
{
    // The memory cache and the disk store keep their own default budgets of 64 MB and 256 MB.
    return std::make_unique<TileBaseCache>(TileBaseCache::kDefaultBudget,
                                           std::make_shared<TileBaseStore>(joinPath(userPath, kTileBaseStoreFolder)));
}

void TileBaseStore::trim(qint64 budgetBytes) const
{
    QDir dir(folder_);
    const QDateTime now = QDateTime::currentDateTime();
    for (const QFileInfo& partial : dir.entryInfoList({QStringLiteral("*.part")}, QDir::Files))
        if (partial.lastModified().secsTo(now) > kStalePartialSecs) QFile::remove(partial.filePath());
    QFileInfoList files = dir.entryInfoList({QStringLiteral("*.tile")}, QDir::Files);
    qint64 total = 0;
    for (const QFileInfo& f : files) total += f.size();
    if (total <= budgetBytes) return;
    // Down to three quarters, so that the next sessions do not trim again at once.
    std::sort(files.begin(), files.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
    for (const QFileInfo& f : files) {
        // With a 256 MB budget, removal stops at 192 MB. A file that cannot be removed is skipped
        // and its size stays in the total.
        if (total <= budgetBytes / 4 * 3) break;
        if (QFile::remove(f.filePath())) total -= f.size();
    }
}
