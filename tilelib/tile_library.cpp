// The tile library's file "imagelib.dat", its names and counts, and the list of library folders.
#include "tilelib/tile_library.h"

#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/folder_paths.h"
#include "base/paths.h"
#include "base/memory_pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

const QString kLibFileName = QStringLiteral("imagelib.dat");
const QString kPreviewFileName = QStringLiteral("preview.jpg");
// The widest and highest ready photo a library file may ask for.
constexpr int kMaxTilePhotoSide = 8192;

// Reads exactly `size` bytes or reports why not.
void readExactly(QFile& file, void* into, qint64 size)
{
    const qint64 got = file.read(static_cast<char*>(into), size);
    if (got != size)
        throwFileError(file.fileName(), got < 0 ? QStringLiteral("cannot be read: %1").arg(file.errorString())
                                                : QStringLiteral("ended early while reading"));
}

bool labFinite(const TimgColorInfo& info)
{
    auto finite = [](const TColorInfo15& c) {
        return std::isfinite(c.Lab.X) && std::isfinite(c.Lab.Y) && std::isfinite(c.Lab.Z) && std::isfinite(c.Lab.W);
    };
    return finite(info.ci1) && std::all_of(std::begin(info.ci4), std::end(info.ci4), finite) &&
           std::all_of(std::begin(info.ci64), std::end(info.ci64), finite);
}

// Why a library block read from a file cannot be used, naming the field or tile; "" when it can.
// Tile names become paths in "source" and "ready" and, when a project is saved, in the project's
// "ready" folder: each must be one plain file name.
QString libraryProblem(const TTilelibData& lib)
{
    if (lib.Count < 0 || lib.Count > kTileSlots)
        return QStringLiteral("holds a tile count of %1, outside 0..%2").arg(lib.Count).arg(kTileSlots);
    const TtileLibCfg& c = lib.cfg;
    if (c.widthPx < 0 || c.widthPx > kMaxTilePhotoSide || c.heightPx < 0 || c.heightPx > kMaxTilePhotoSide)
        return QStringLiteral("widthPx x heightPx %1 x %2 is outside 0..%3 pixels a side")
            .arg(c.widthPx).arg(c.heightPx).arg(kMaxTilePhotoSide);
    const std::pair<const char*, float> reals[] = {{"Widthf", c.Widthf}, {"Heightf", c.Heightf}, {"DPI", c.DPI}};
    for (const auto& [field, v] : reals)
        if (!(v >= 0 && v <= 1e6f)) return QStringLiteral("%1 %2 is outside 0..1000000").arg(QLatin1String(field)).arg(v);
    for (int i = 0; i < lib.Count; ++i) {
        const TTileItem& item = lib.items[i];
        if (const QString problem = PlainNameProblem(item.FileName.str()); !problem.isEmpty())
            return QStringLiteral("tile %1: FileName %2").arg(i).arg(problem);
        for (int k = 0; k < 13; ++k)
            if (!labFinite(item.ICinfo[k]))
                return QStringLiteral("tile %1 (\"%2\"): ICinfo[%3] holds a Lab value that is not a finite number")
                    .arg(i).arg(item.FileName.str()).arg(k);
    }
    return {};
}

}  // namespace

// Every library is made by new (see operator new), so its bytes are zero already.
TTilelib::TTilelib() {}

void* TTilelib::operator new(std::size_t size)
{
    void* block = std::calloc(1, size);
    if (!block) throw std::bad_alloc();
    return block;
}

void TTilelib::operator delete(void* block) noexcept { std::free(block); }

// Both names check the id first: a cell's TileID from a foreign project file may point anywhere.
static void checkTileId(const TTilelib& lib, int id)
{
    if (id < 0 || id >= lib.Count)
        throw CorvaneError(QStringLiteral("%1: tile %2 is outside the library's %3 tiles")
                               .arg(TileLibFileName(lib.rootPath()))
                               .arg(id)
                               .arg(lib.Count));
}

// A stored name that would lead out of the folder is refused. An empty one (a slot the editor has
// counted but not yet filled) names the folder itself, where no picture is found.
static QString photoPath(const TTilelib& lib, const QString& folder, int id)
{
    const QString name = lib.items[id].FileName.str();
    const QString in = joinPath(lib.rootPath(), folder);
    return name.isEmpty() ? joinPath(in, name) : ChildPath(in, name);
}

QString TTilelib::GetsourceName(int id) const
{
    checkTileId(*this, id);
    return photoPath(*this, QStringLiteral("source"), id);
}

QString TTilelib::GetFullName(int id) const
{
    checkTileId(*this, id);
    return photoPath(*this, QStringLiteral("ready"), id);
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

// Besides sizes and counts, the reader refuses a tile of 0..Count-1 whose FileName is not one plain
// file name (empty, ".", "..", a separator, a drive letter, a control character) or whose
// signatures hold a value that is not a finite number, a photo size beyond 8192 pixels a side, a
// real size or DPI outside 0..1000000, and a folder path longer than Rootpath holds. GetFullName
// and GetsourceName refuse such a name as well.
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
    if (const QString problem = libraryProblem(*loaded); !problem.isEmpty()) throwFileError(filename, problem);
    QString folder = QFileInfo(filename).absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    // A cut path would name another folder, and the library is saved back into it.
    if (folder.toLocal8Bit().size() > static_cast<int>(sizeof cfg.Rootpath.chars))
        throwFileError(filename, QStringLiteral("its folder's path is longer than the %1 bytes a library records")
                                     .arg(sizeof cfg.Rootpath.chars));

    // The short form has no enable block: the flags keep what they were.
    CopyKeepingZeroPages(static_cast<TTilelibData*>(this), loaded.get(), static_cast<size_t>(kTileLibFileSizeNoEnable));
    if (size == kTileLibFileSize) std::memcpy(ItemEnable, loaded->ItemEnable, sizeof ItemEnable);
    cfg.Rootpath.assign(folder);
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
