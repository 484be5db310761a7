/*
 * Implements what the library windows do beyond the library file: adding photos in bulk, the list
 * and detail texts, thumbnails, and passing mended signatures to a second library. AddTilePhotos
 * decides up front which photos to add and lets an ordered pipeline prepare them on worker
 * threads. It then adds them one by one on the calling thread in input order, stopping on cancel
 * or on a full library. SameLibraryTile and ShareTileSignatures compare two in-memory libraries by
 * canonical folder and tile file name before copying a tile's signatures.
 */
#include "tilelib/library_editing.h"

#include "base/ordered_pipeline.h"
#include "base/parallel_for.h"
#include "base/progress.h"
#include "imaging/bitmap_ops.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <QSet>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

TilePhotoReport AddTilePhotos(TTilelib& lib, const QStringList& photos, Progress& progress, int workers)
{
    TilePhotoReport report;
    const int total = static_cast<int>(photos.size());
    progress.setRange(total, QStringLiteral("Adding photos"));
    // Photos whose name the library or an earlier photo holds are never prepared.
    std::vector<bool> wanted(size_t(total), false);
    // The name is inserted even for unwanted photos, so only the first photo of a name can be
    // wanted: a/x.jpg and b/x.jpg give wanted = true, false.
    QSet<QString> names;
    for (int i = 0; i < total; ++i) {
        const QString name = QFileInfo(photos[i]).fileName();
        wanted[size_t(i)] = !lib.ImgFileExists(name) && !names.contains(name);
        names.insert(name);
    }
    // Reading, scaling, encoding and the signatures of the next photos run on other threads while
    // this one writes files and adds tiles in the given order.
    if (workers < 0) workers = ProcessorCount();
    OrderedPipeline<std::optional<NewTilePhoto>> prepared(
        total, workers, 2 * workers + 1, [&](int i) -> std::optional<NewTilePhoto> {
            // The worker lambda reads lib only through PrepareTilePhoto, while this thread adds
            // tiles to it.
            if (!wanted[size_t(i)]) return std::nullopt;
            return PrepareTilePhoto(lib, photos[i]);
        });
    for (int i = 0; i < total; ++i) {
        progress.setValue(i);
        progress.keepAlive();
        // Checked before each photo, so on cancel the photos from i on count as notTried and the
        // tiles already added stay.
        if (progress.cancelled()) {
            report.notTried = total - i;
            break;
        }
        const QString name = QFileInfo(photos[i]).fileName();
        progress.setLabel(name);
        // The limit is checked only for wanted photos, so later duplicates in a full library are
        // still counted as skipped instead of ending the loop.
        if (wanted[size_t(i)] && lib.Count >= kEditorTileLimit) {
            report.notAddedFull = total - i;  // not read, as a full library reads nothing
            break;
        }
        // Every index up to a break is taken in order; an empty result marks a photo left out by
        // the name check.
        const std::optional<NewTilePhoto> photo = prepared.take(i);
        if (!photo) {
            ++report.skippedExisting;
            report.skippedPhotos.append(photos[i]);
            continue;
        }
        // AddTilePhoto can still refuse for a full library; the leftover count then includes this
        // photo.
        if (!AddTilePhoto(lib, *photo)) {
            report.notAddedFull = total - i;
            break;
        }
        ++report.added;
        report.addedPhotos.append(photos[i]);
    }
    // Set to total also after a break, so the bar ends full.
    progress.setValue(total);
    return report;
}

QString NotAddedText(const TilePhotoReport& report)
{
    if (report.notAddedFull <= 0) return {};
    // With notAddedFull 1 this reads "1 photo was not added: …", and with 3 it reads "3 photos
    // were not added: …".
    return QStringLiteral("%1 %2 not added: a library holds at most %3 tiles.")
        .arg(report.notAddedFull)
        .arg(report.notAddedFull == 1 ? QStringLiteral("photo was") : QStringLiteral("photos were"))
        .arg(kEditorTileLimit);
}

QString TileListText(int index, const QString& fileName)
{
    // arg(index + 1, 3) pads the number with spaces to width 3, so index 4 gives "  5:    name".
    return QStringLiteral("%1:    %2").arg(index + 1, 3).arg(fileName);
}

QImage TileListPicture(const QString& readyPath, int side)
{
    // Only a thumbnail is needed: the reader decodes JPEG photos at a fraction of their size.
    QImageReader reader(readyPath);
    const QSize full = reader.size();
    // Only pictures larger than four times the side are shrunk while reading: a 4000 × 3000 JPEG
    // at side 32 is decoded at 128 × 96, leaving FitBitmapInBox real pixels to scale down.
    if (full.isValid() && (full.width() > 4 * side || full.height() > 4 * side))
        reader.setScaledSize(full.scaled(4 * side, 4 * side, Qt::KeepAspectRatio));
    const QImage photo = reader.read();
    QImage thumb(side, side, QImage::Format_ARGB32);
    // 0xFFFFFFFF is opaque white in ARGB32, so an unreadable photo still yields a white square.
    thumb.fill(0xFFFFFFFFu);
    if (!photo.isNull()) FitBitmapInBox(photo.convertToFormat(QImage::Format_ARGB32), thumb, side, side, 0xFFFFFFFFu);
    return thumb;
}

QString TileSizeText(const TtileLibCfg& cfg, const QLocale& locale)
{
    QString text = QStringLiteral("Tile Size: %1x%2")
                       .arg(locale.toString(static_cast<double>(cfg.Widthf), 'f', 2),
                            locale.toString(static_cast<double>(cfg.Heightf), 'f', 2));
    if (cfg.SizeUnit == kLibUnitInch) text += QStringLiteral(" inch");
    else if (cfg.SizeUnit == kLibUnitMm) text += QStringLiteral(" mm");
    return text;
}

LibraryDetails ReadLibraryDetails(const QString& folder, const QLocale& locale)
{
    const QString file = TileLibFileName(folder);
    const TtileLibCfg cfg = ReadTileLibCfg(file);
    return {QStringLiteral("Tile Lib Name: ") + cfg.name.str(), QStringLiteral("Tile Lib path: ") + folder,
            QStringLiteral("Tile Count: %1").arg(ReadTileLibCount(file)), TileSizeText(cfg, locale)};
}

bool SameLibraryTile(const TTilelib& a, const TTilelib& b, int id)
{
    // An id outside either library's count is never treated as the same tile.
    if (id < 0 || id >= a.Count || id >= b.Count) return false;
    const QString folderA = QFileInfo(a.rootPath()).canonicalFilePath();
    // canonicalFilePath resolves links and relative parts and is empty for a path that does not
    // exist, so a missing folder never matches, not even itself.
    if (folderA.isEmpty() || folderA != QFileInfo(b.rootPath()).canonicalFilePath()) return false;
    // File names are compared byte for byte, so names differing only in case are different tiles.
    return a.items[id].FileName.bytes() == b.items[id].FileName.bytes();
}

bool ShareTileSignatures(const TTilelib& edited, int id, TTilelib& other)
{
    // Passing the same library as both arguments copies nothing and returns false.
    if (&edited == &other || !SameLibraryTile(edited, other, id)) return false;
    // sizeof the destination array copies every signature of the tile in one step.
    std::memcpy(other.items[id].ICinfo, edited.items[id].ICinfo, sizeof other.items[id].ICinfo);
    return true;
}
