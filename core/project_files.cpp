// Project files: raw copies of the project's records, checked against their own counts on load.
#include "core/project_files.h"

#include "core/core_state.h"
#include "base/atomic_file.h"
#include "base/errors.h"
#include "core/record_checks.h"
#include "patterns/pattern_checks.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

#pragma pack(push, 1)
// The records at the start of both formats, in file order.
struct ProjectHeader {
    TprojectCFG cfg;
    TpatternCfg pattern;
    TRenderOption options;
};
#pragma pack(pop)
static_assert(sizeof(ProjectHeader) == 3424);

constexpr qint64 kHeaderSize = sizeof(ProjectHeader);
constexpr qint64 kCellSize = sizeof(TCell);
// Addon cells moved per read or write when streaming the quick-save file (about 680 KB).
constexpr int kStreamCells = 256;

qint64 gridBlockSize(int vcc, int hcc)
{
    return hcc > 0 ? static_cast<qint64>(vcc + 1) * hcc * kCellSize : 0;
}

// Every count is checked before it indexes an array: the files carry no other means of validation.
void checkCounts(const QString& path, int vcc, int hcc, int addonCount)
{
    if (vcc < 0) throwFileError(path, QStringLiteral("grid of %1 rows is negative").arg(vcc));
    if (vcc > kMaxGridRows)
        throwFileError(path, QStringLiteral("grid of %1 rows exceeds the %2-row capacity").arg(vcc).arg(kMaxGridRows));
    if (hcc < 0) throwFileError(path, QStringLiteral("grid of %1 columns is negative").arg(hcc));
    if (hcc > kMaxGridColumns)
        throwFileError(path,
                       QStringLiteral("grid of %1 columns exceeds the %2-column capacity").arg(hcc).arg(kMaxGridColumns));
    if (addonCount < 0 || addonCount > kAddonCapacity)
        throwFileError(path, QStringLiteral("addon cell count %1 is outside 0..%2").arg(addonCount).arg(kAddonCapacity));
}

void writeBytes(AtomicFileWriter& file, const void* data, qint64 size)
{
    file.write(static_cast<const char*>(data), size);
}

void readBytes(QFile& file, void* into, qint64 size)
{
    if (size <= 0) return;
    const qint64 got = file.read(static_cast<char*>(into), size);
    if (got != size)
        throwFileError(file.fileName(), got < 0 ? QStringLiteral("cannot be read: %1").arg(file.errorString())
                                                : QStringLiteral("ended early while reading"));
}

// The records and the grid block, common to both formats. The grid rows are written straight
// from the grid: one row's Hcc cells lie together in memory.
void writeHeaderAndGrid(AtomicFileWriter& file, const TMosaicProject& project, const TRenderOption& options)
{
    const TprojectCFG& cfg = project.cfg;
    checkCounts(file.target(), cfg.Vcc, cfg.Hcc, cfg.AddonTilesCount);
    writeBytes(file, &cfg, sizeof cfg);
    writeBytes(file, &project.patterncfg, sizeof project.patterncfg);
    writeBytes(file, &options, sizeof options);
    if (cfg.Hcc > 0)
        for (int r = 0; r <= cfg.Vcc; ++r) writeBytes(file, project.Cells[r].first(cfg.Hcc).data(), cfg.Hcc * kCellSize);
}

// Addon entries 0..count-1: those allocated as they lie, the rest as blank cells, in chunks.
void writeAddons(AtomicFileWriter& file, const TMosaicProject& project, int count)
{
    const int stored = std::min(count, project.addonAllocated());
    writeBytes(file, project.AddonTiles.data(), stored * kCellSize);
    int blanks = count - stored;
    if (blanks <= 0) return;
    const std::vector<TCell> chunk(static_cast<size_t>(std::min(blanks, kStreamCells)), project.blankAddonCell());
    while (blanks > 0) {
        const int n = std::min(blanks, kStreamCells);
        writeBytes(file, chunk.data(), n * kCellSize);
        blanks -= n;
    }
}

// Writes either format beside `path`, then renames it into place. The project file carries the
// addon entries in use; the quick-save file every entry of the array, used or not (allocated ones
// as they are, never-allocated ones blank), then a second copy of the count.
void writeProjectFile(const QString& path, const TMosaicProject& project, const TRenderOption& options, bool quickSave)
{
    AtomicFileWriter file(path);
    writeHeaderAndGrid(file, project, options);
    const int32_t count = project.cfg.AddonTilesCount;
    writeAddons(file, project, quickSave ? kAddonCapacity : count);
    if (quickSave) writeBytes(file, &count, sizeof count);
    file.commit();
}

// A file read and checked but not yet copied into the project.
struct LoadedProject {
    ProjectHeader header;
    std::vector<TCell> grid;    // (Vcc + 1) x Hcc, row by row
    std::vector<TCell> addons;  // the entries to keep
};

// Opens the file and reads and checks the records at its start; nothing is copied yet.
void readHeader(QFile& file, LoadedProject& loaded)
{
    // The project's folder is the one the file is read from, whatever the file says: a stored
    // RootPath would send guide cards and pictures wherever the file's author chose.
    const QString folder = QFileInfo(file.fileName()).absolutePath();
    if (folder.toLocal8Bit().size() > static_cast<int>(sizeof loaded.header.cfg.RootPath.chars))
        throwFileError(file.fileName(), QStringLiteral("its folder's path is longer than the %1 bytes a project records")
                                            .arg(sizeof loaded.header.cfg.RootPath.chars));
    const QString path = file.fileName();
    if (!file.open(QIODevice::ReadOnly))
        throwFileError(path, QStringLiteral("cannot be opened: %1").arg(file.errorString()));
    if (file.size() < kHeaderSize)
        throwFileError(path, QStringLiteral("is %1 bytes long, shorter than the %2 bytes of a project's records")
                                 .arg(file.size())
                                 .arg(kHeaderSize));
    readBytes(file, &loaded.header, kHeaderSize);
    const TprojectCFG& cfg = loaded.header.cfg;
    checkCounts(path, cfg.Vcc, cfg.Hcc, cfg.AddonTilesCount);
    if (const QString problem = ProjectCfgProblem(cfg); !problem.isEmpty()) throwFileError(path, problem);
    if (const QString problem = PatternProblem(loaded.header.pattern); !problem.isEmpty())
        throwFileError(path, QStringLiteral("pattern: ") + problem);
    if (const QString problem = RenderOptionProblem(loaded.header.options); !problem.isEmpty())
        throwFileError(path, QStringLiteral("render options: ") + problem);
    loaded.header.cfg.RootPath.assign(folder);
}

// Reads the grid block and checks the cells of the grid; the row after the last is never used
// and keeps what the file holds.
void readGrid(QFile& file, LoadedProject& loaded, int tileCount)
{
    const TprojectCFG& cfg = loaded.header.cfg;
    loaded.grid.resize(static_cast<size_t>(gridBlockSize(cfg.Vcc, cfg.Hcc) / kCellSize));
    readBytes(file, loaded.grid.data(), gridBlockSize(cfg.Vcc, cfg.Hcc));
    for (int r = 0; r < cfg.Vcc && cfg.Hcc > 0; ++r)
        for (int c = 0; c < cfg.Hcc; ++c)
            if (const QString problem = CellProblem(loaded.grid[static_cast<size_t>(r) * cfg.Hcc + c], tileCount, true);
                !problem.isEmpty())
                throwFileError(file.fileName(), QStringLiteral("cell (%1, %2): ").arg(c).arg(r) + problem);
}

void checkAddon(const QString& path, const TCell& cell, int index, int tileCount)
{
    if (const QString problem = CellProblem(cell, tileCount, false); !problem.isEmpty())
        throwFileError(path, QStringLiteral("addon cell %1: ").arg(index) + problem);
}

void refuseLength(const QString& path, qint64 size, qint64 expected)
{
    throwFileError(path, QStringLiteral("is %1 bytes long, %2 than the %3 bytes its counts call for")
                             .arg(size)
                             .arg(size < expected ? QStringLiteral("shorter") : QStringLiteral("longer"))
                             .arg(expected));
}

// Only now does the project change: everything was read and checked before.
void commitLoaded(LoadedProject& loaded, TMosaicProject& project, TRenderOption& options, bool replaceAllAddons)
{
    project.cfg = loaded.header.cfg;
    project.patterncfg = loaded.header.pattern;
    options = loaded.header.options;
    const int hcc = project.cfg.Hcc;
    if (hcc > 0)
        for (int r = 0; r <= project.cfg.Vcc; ++r)
            std::memcpy(static_cast<void*>(project.Cells[r].first(hcc).data()), &loaded.grid[static_cast<size_t>(r) * hcc],
                        static_cast<size_t>(hcc * kCellSize));
    // A project file replaces only the entries it carries; leftovers beyond them stay, as the grid's do.
    if (replaceAllAddons || project.AddonTiles.size() <= loaded.addons.size())
        project.AddonTiles = std::move(loaded.addons);
    else
        std::copy(loaded.addons.begin(), loaded.addons.end(), project.AddonTiles.begin());
}

}  // namespace

qint64 ProjectFileSize(int vcc, int hcc, int addonCount)
{
    return kHeaderSize + gridBlockSize(vcc, hcc) + static_cast<qint64>(addonCount) * kCellSize;
}

qint64 QuickSaveFileSize(int vcc, int hcc)
{
    return ProjectFileSize(vcc, hcc, kAddonCapacity) + static_cast<qint64>(sizeof(int32_t));
}

void SaveProject(const TMosaicProject& project, const TRenderOption& options)
{
    const QString folder = project.cfg.RootPath.str();
    if (folder.isEmpty()) throwFileError(kProjectFileName, QStringLiteral("the project has no folder to be saved in"));
    if (!QFileInfo(folder).isDir()) throwFileError(folder, QStringLiteral("the project folder does not exist"));
    writeProjectFile(joinPath(folder, kProjectFileName), project, options, false);
}

void LoadProject(const QString& fileName, TMosaicProject& project, TRenderOption& options, int tileCount)
{
    QFile file(fileName);
    LoadedProject loaded;
    readHeader(file, loaded);
    const TprojectCFG& cfg = loaded.header.cfg;
    // A quick-save file is a project file with more addon entries after the used ones; it is read
    // the same way and the rest is skipped.
    const qint64 expected = ProjectFileSize(cfg.Vcc, cfg.Hcc, cfg.AddonTilesCount);
    if (file.size() != expected && file.size() != QuickSaveFileSize(cfg.Vcc, cfg.Hcc))
        refuseLength(fileName, file.size(), expected);
    readGrid(file, loaded, tileCount);
    loaded.addons.resize(static_cast<size_t>(cfg.AddonTilesCount));
    readBytes(file, loaded.addons.data(), cfg.AddonTilesCount * kCellSize);
    for (int i = 0; i < cfg.AddonTilesCount; ++i) checkAddon(fileName, loaded.addons[static_cast<size_t>(i)], i, tileCount);
    commitLoaded(loaded, project, options, false);
}

void SaveProjectFile(const QString& fileName, const TMosaicProject& project, const TRenderOption& options)
{
    writeProjectFile(fileName, project, options, true);
}

void LoadProjectFile(const QString& fileName, TMosaicProject& project, TRenderOption& options, int tileCount)
{
    QFile file(fileName);
    LoadedProject loaded;
    readHeader(file, loaded);
    const TprojectCFG& cfg = loaded.header.cfg;
    const qint64 expected = QuickSaveFileSize(cfg.Vcc, cfg.Hcc);
    if (file.size() < expected) refuseLength(fileName, file.size(), expected);

    // The count after the entries is read first: a file whose two counts disagree is refused
    // before the 254 MiB of entries are read.
    int32_t trailingCount = 0;
    if (!file.seek(expected - static_cast<qint64>(sizeof trailingCount)))
        throwFileError(fileName, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    readBytes(file, &trailingCount, sizeof trailingCount);
    if (trailingCount != cfg.AddonTilesCount)
        throwFileError(fileName, QStringLiteral("its two addon cell counts disagree (%1 and %2)")
                                     .arg(cfg.AddonTilesCount)
                                     .arg(trailingCount));
    if (!file.seek(kHeaderSize))
        throwFileError(fileName, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    readGrid(file, loaded, tileCount);

    // Entries in use are all kept; beyond them only those that differ from a blank cell, with the
    // blanks between them, so memory holds what the file says rather than 100001 entries.
    const TCell& blank = project.blankAddonCell();
    std::vector<TCell> chunk(kStreamCells);
    loaded.addons.reserve(static_cast<size_t>(cfg.AddonTilesCount));
    size_t pendingBlanks = 0;
    for (int first = 0; first < kAddonCapacity; first += kStreamCells) {
        const int n = std::min(kStreamCells, kAddonCapacity - first);
        readBytes(file, chunk.data(), n * kCellSize);
        for (int j = 0; j < n; ++j) {
            const TCell& entry = chunk[static_cast<size_t>(j)];
            if (first + j < cfg.AddonTilesCount) checkAddon(fileName, entry, first + j, tileCount);
            if (first + j >= cfg.AddonTilesCount && std::memcmp(&entry, &blank, sizeof entry) == 0) {
                ++pendingBlanks;
                continue;
            }
            loaded.addons.insert(loaded.addons.end(), pendingBlanks, blank);
            pendingBlanks = 0;
            loaded.addons.push_back(entry);
        }
    }
    commitLoaded(loaded, project, options, true);
}
