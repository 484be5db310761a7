// The tile library's file "imagelib.dat", its names and counts, and the list of library folders.
#include "tilelib/tile_library.h"

#include "base/paths.h"
#include "base/atomic_file.h"
#include "base/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

const QString kLibFileName = QStringLiteral("imagelib.dat");
const QString kPreviewFileName = QStringLiteral("preview.jpg");

// Reads exactly `size` bytes or reports why not.
void readExactly(QFile& file, void* into, qint64 size)
{
    const qint64 got = file.read(static_cast<char*>(into), size);
    if (got != size)
        throwFileError(file.fileName(), got < 0 ? QStringLiteral("cannot be read: %1").arg(file.errorString())
                                                : QStringLiteral("ended early while reading"));
}

}  // namespace

TTilelib::TTilelib()
{
    std::memset(static_cast<TTilelibData*>(this), 0, sizeof(TTilelibData));
}

// Both names check the id first: a cell's TileID from a foreign project file may point anywhere.
static void checkTileId(const TTilelib& lib, int id)
{
    if (id < 0 || id >= lib.Count)
        throw CorvaneError(QStringLiteral("%1: tile %2 is outside the library's %3 tiles")
                               .arg(TileLibFileName(lib.rootPath()))
                               .arg(id)
                               .arg(lib.Count));
}

QString TTilelib::GetsourceName(int id) const
{
    checkTileId(*this, id);
    return joinPath(joinPath(rootPath(), QStringLiteral("source")), items[id].FileName.str());
}

QString TTilelib::GetFullName(int id) const
{
    checkTileId(*this, id);
    return joinPath(joinPath(rootPath(), QStringLiteral("ready")), items[id].FileName.str());
}

void TTilelib::emptytilelib()
{
    cfg = DefaultTileLibCfg(cfg);
    Count = 0;
    for (TTileItem& item : items) item.FileName.length = 0;
}

void TTilelib::SaveTilelib() const
{
    const QString folder = rootPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throwFileError(folder.isEmpty() ? kLibFileName : folder, QStringLiteral("the library folder does not exist"));
    const QString target = TileLibFileName(folder);
    // A failed save leaves the previous "imagelib.dat" (or none) rather than a half-written one.
    AtomicFileWriter file(target);
    const auto& block = static_cast<const TTilelibData&>(*this);
    file.write(reinterpret_cast<const char*>(&block), kTileLibFileSize);
    file.commit();
}

void TTilelib::LoadTilelib(const QString& filename)
{
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly))
        throwFileError(filename, QStringLiteral("cannot be opened: %1").arg(file.errorString()));
    const qint64 size = file.size();
    if (size != kTileLibFileSize && size != kTileLibFileSizeNoEnable)
        throwFileError(filename, QStringLiteral("is %1 bytes long; a tile library file has %2 or %3 bytes")
                                     .arg(size)
                                     .arg(kTileLibFileSizeNoEnable)
                                     .arg(kTileLibFileSize));

    // Everything is read into a separate block and checked there, so a refused or unreadable file
    // leaves this library exactly as it was.
    auto loaded = std::make_unique<TTilelibData>();
    readExactly(file, loaded.get(), size);
    if (loaded->Count < 0 || loaded->Count > kTileSlots)
        throwFileError(filename, QStringLiteral("holds a tile count of %1, outside 0..%2").arg(loaded->Count).arg(kTileSlots));

    // The short form has no enable block: the flags keep what they were.
    std::memcpy(static_cast<TTilelibData*>(this), loaded.get(), static_cast<size_t>(kTileLibFileSizeNoEnable));
    if (size == kTileLibFileSize) std::memcpy(ItemEnable, loaded->ItemEnable, sizeof ItemEnable);

    QString folder = QFileInfo(filename).absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    cfg.Rootpath.assign(folder);  // cut to 255 bytes by the string's capacity
}

bool TTilelib::ImgFileExists(const QString& name) const
{
    // Byte comparison of the stored form: ordinal and case-sensitive.
    const std::string wanted = name.toLocal8Bit().toStdString();
    const int n = std::clamp(Count, 0, kTileSlots);
    for (int i = 0; i < n; ++i)
        if (items[i].FileName.bytes() == wanted) return true;
    return false;
}

void TTilelib::ZeroUsecount()
{
    const int n = std::clamp(Count, 0, kTileSlots);
    for (int i = 0; i < n; ++i) items[i].UseCount = 0;
}

void TTilelib::enableAll()
{
    for (int i = 0; i < kTileSlots; ++i) ItemEnable[i] = i < Count ? 1 : 0;
}

TtileLibCfg DefaultTileLibCfg(const TtileLibCfg& base)
{
    TtileLibCfg c = base;
    c.brand.assign(QStringLiteral("N/A"));
    c.name.assign(QStringLiteral("N/A"));
    c.widthPx = 400;
    c.heightPx = 300;
    c.shape = 0;
    return c;
}

QString TileLibFileName(const QString& folder)
{
    return joinPath(folder, kLibFileName);
}

QString TileLibPreviewName(const QString& folder)
{
    return joinPath(folder, kPreviewFileName);
}

bool IsTileLibFolder(const QString& folder)
{
    return QFileInfo(TileLibFileName(folder)).isFile();
}

TtileLibCfg ReadTileLibCfg(const QString& fileName)
{
    TtileLibCfg header;
    std::memset(&header, 0, sizeof header);
    header = DefaultTileLibCfg(header);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return header;
    // A header cut short is no header: keep the defaults rather than mixing in a part.
    TtileLibCfg stored;
    if (file.read(reinterpret_cast<char*>(&stored), sizeof stored) == static_cast<qint64>(sizeof stored)) header = stored;
    return header;
}

int ReadTileLibCount(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offsetof(TTilelibData, Count))) return 0;
    int32_t count = 0;
    if (file.read(reinterpret_cast<char*>(&count), sizeof count) != static_cast<qint64>(sizeof count)) return 0;
    return count >= 0 && count <= kTileSlots ? count : 0;
}

void ListTileLibs(const QString& appTilelibPath, const QString& userTilelibPath,
                  QStringList& names, QStringList& fullNames)
{
    names.clear();
    fullNames.clear();
    for (const QString& root : {appTilelibPath, userTilelibPath}) {
        if (root.isEmpty()) continue;
        // Sorted by folder name so the lists (and the library chosen first) do not depend on the
        // order the file system happens to return.
        const QFileInfoList folders = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& folder : folders) {
            const QString path = folder.absoluteFilePath();
            if (!IsTileLibFolder(path)) continue;
            names << ReadTileLibCfg(TileLibFileName(path)).name.str();
            fullNames << path;
        }
    }
}
