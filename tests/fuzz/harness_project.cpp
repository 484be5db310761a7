// The project reader and the quick-save reader, fed files laid over a real project's records.
#include "fuzz/fuzz_support.h"

#include "core/core_state.h"
#include "base/errors.h"
#include "core/mosaic_project.h"
#include "core/project_files.h"
#include "core/record_checks.h"

#include <QDir>

#include <memory>

namespace {

// Passed to both loaders as the library size, so a loaded TileID must be -1, 0, 1 or 2.
constexpr int kSampleTiles = 3;  // the library the sample projects were made for

// What a loaded project promises the code that draws and searches it.
void expectSound(const TMosaicProject& p, const QString& folder)
{
    const TprojectCFG& c = p.cfg;
    // RootPath must equal the folder the file was written into, whatever the input holds.
    fuzzExpect(c.RootPath.str() == folder, QStringLiteral("RootPath \"%1\" is not the file's folder").arg(c.RootPath.str()));
    // These counts bound the loops below that index Cells and addon(), so they must first fit the
    // arrays.
    fuzzExpect(c.Vcc >= 0 && c.Vcc <= kMaxGridRows && c.Hcc >= 0 && c.Hcc <= kMaxGridColumns, QStringLiteral("grid beyond the array"));
    fuzzExpect(c.AddonTilesCount >= 0 && c.AddonTilesCount <= kAddonCapacity, QStringLiteral("addon count beyond the array"));
    fuzzExpect(ProjectCfgProblem(c).isEmpty(), QStringLiteral("loaded a configuration with ") + ProjectCfgProblem(c));
    // The full size scaled by PreviewScale may exceed kMaxViewSide by at most one.
    fuzzExpect(c.FullWidthF * c.PreviewScale <= kMaxViewSide + 1 && c.FullHeightF * c.PreviewScale <= kMaxViewSide + 1,
               QStringLiteral("the view at PreviewScale exceeds the limit"));
    for (int r = 0; r < c.Vcc; ++r)
        for (int col = 0; col < c.Hcc; ++col) {
            const int id = p.Cells[r][col].TileID;
            // -1 is accepted besides the library indices 0..kSampleTiles-1.
            fuzzExpect(id >= -1 && id < kSampleTiles, QStringLiteral("cell TileID %1 beyond the library").arg(id));
        }
    for (int i = 0; i < c.AddonTilesCount; ++i) {
        const int id = p.addon(i).TileID;
        fuzzExpect(id >= -1 && id < kSampleTiles, QStringLiteral("addon TileID %1 beyond the library").arg(id));
    }
    // What the wizard and the outputs compute from a loaded project.
    (void)p.GetProjectCellCount();
    (void)p.GetProjectSizeByPattern();
}

QString harnessFolder(const char* name)
{
    // Each harness gets its own subfolder, so the project file and the quick-save file never share
    // a folder.
    const QString folder = joinPath(fuzzScratch(), QLatin1String(name));
    QDir().mkpath(folder);
    return folder;
}

} // namespace

// Overlays the input on a sample project file and loads it against a three-tile library; on
// success the project must pass expectSound.
int FuzzProject(const uint8_t* data, size_t size)
{
    // Made once per process: the sample bytes, the folder and a heap project reused for every
    // input, so each load starts from whatever the previous input left in it.
    static const QByteArray base = SampleProjectFile(false);
    static const QString folder = harnessFolder("project");
    static const QString path = joinPath(folder, kProjectFileName);
    static auto project = std::make_unique<TMosaicProject>();
    // 2 << 20 is 2097152 bytes (2 MiB), the limit handed to overlay.
    writeOverlaid(path, overlay(data, size, base, qint64(2) << 20));
    TRenderOption options = DefaultRenderOption();
    try {
        // Only CorvaneError counts as a refusal; any other exception leaves the harness.
        LoadProject(path, *project, options, kSampleTiles);
    } catch (const CorvaneError&) {
        return 0;
    }
    expectSound(*project, folder);
    return 0;
}

int FuzzQuickSave(const uint8_t* data, size_t size)
{
    static const QByteArray base = SampleQuickSaveHead();
    static const QString folder = harnessFolder("quick_save");
    static const QString path = joinPath(folder, kQuickSaveFileName);
    static auto project = std::make_unique<TMosaicProject>();
    // The limit handed to overlay is the quick-save size for the largest grid plus 8 bytes.
    writeOverlaid(path, overlay(data, size, base, QuickSaveFileSize(kMaxGridRows, kMaxGridColumns) + 8));
    TRenderOption options = DefaultRenderOption();
    try {
        // Quick saves go through LoadProjectFile rather than LoadProject, but face the same
        // checks.
        LoadProjectFile(path, *project, options, kSampleTiles);
    } catch (const CorvaneError&) {
        return 0;
    }
    expectSound(*project, folder);
    return 0;
}
