// Saving a project folder over a previous save: whenever the save stops (a full disk, a crash
// between two writes), the previous folder still opens and every file in it is whole, either as
// the previous save left it or as the new one wrote it.
#include "support/engine_world.h"
#include "support/file_fixtures.h"
#include "support/photo_fixtures.h"

#include "base/atomic_file.h"
#include "base/errors.h"
#include "core/core_state.h"
#include "core/project_files.h"
#include "core/project_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every file below `folder` (hidden ones included, so a partial file left behind shows) and its bytes.
QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readWholeFile(path));
    }
    return files;
}

void restore(const QString& folder, const QMap<QString, QByteArray>& contents)
{
    QDir(folder).removeRecursively();
    for (auto it = contents.begin(); it != contents.end(); ++it) {
        QDir().mkpath(QFileInfo(joinPath(folder, it.key())).path());
        writeWholeFile(joinPath(folder, it.key()), it.value());
    }
}

struct SavedWorld {
    QTemporaryDir root;
    CoreState state{root.filePath("app"), root.filePath("user")};
    QImage picture{60, 40, QImage::Format_ARGB32};

    SavedWorld()
    {
        auto lib = makeFilledLibrary(root.filePath("lib"), 4, 40, 48);
        static_cast<TTilelibData&>(*state.mtilelib) = static_cast<const TTilelibData&>(*lib);
        layoutSyntheticGrid(*state.mproject, 3, 2, 5, 8);
        for (int c = 0; c < 3; ++c) state.mproject->Cells[0][c].TileID = c;
        state.mi_crop = QImage(30, 20, QImage::Format_ARGB32);
        state.mi_crop.fill(Qt::darkCyan);
        picture.fill(Qt::darkRed);
    }
    // The mosaic edited after its first save: another tile, other options, another picture.
    void edit()
    {
        state.mproject->Cells[1][2].TileID = 3;
        state.RenderOption.RandomLevel = 3;
        picture.fill(Qt::darkBlue);
    }
};

} // namespace

TEST(ProjectSaving, AnInterruptedSaveLeavesThePreviousFolderWholeAndReadable)
{
    SavedWorld w;
    const QString folder = w.root.filePath("project");
    SaveProjectTo(w.state, folder, w.picture);
    const QMap<QString, QByteArray> previous = folderContents(folder);
    ASSERT_TRUE(previous.contains("Mosaic.Prj") && previous.contains("imagelib.dat") && previous.contains("mainimage.jpg") &&
                previous.contains("MosaicPicture.jpg") && previous.contains("ready/cap_003.png"));

    // The edited save once in full, counting its writes and renames: what each file becomes.
    w.edit();
    int writes = 0, renames = 0;
    {
        WriteFaultInjection counting(WriteFaultInjection::Step::Write, 0);
        SaveProjectTo(w.state, folder, w.picture);
        writes = counting.writesSeen();
        renames = counting.renamesSeen();
    }
    const QMap<QString, QByteArray> next = folderContents(folder);
    ASSERT_NE(next["Mosaic.Prj"], previous["Mosaic.Prj"]);
    ASSERT_GT(writes, 4);
    ASSERT_GE(renames, 4);

    for (const auto step : {WriteFaultInjection::Step::Write, WriteFaultInjection::Step::Rename}) {
        const int steps = step == WriteFaultInjection::Step::Write ? writes : renames;
        for (int n = 1; n <= steps; ++n) {
            SCOPED_TRACE((step == WriteFaultInjection::Step::Write ? "write " : "rename ") + std::to_string(n));
            restore(folder, previous);
            {
                WriteFaultInjection fault(step, n);
                EXPECT_THROW(SaveProjectTo(w.state, folder, w.picture), CorvaneError);
            }
            // The same files, each whole: as before, or as the full save wrote it.
            const QMap<QString, QByteArray> now = folderContents(folder);
            EXPECT_EQ(now.keys(), previous.keys());
            for (auto it = now.begin(); it != now.end(); ++it)
                EXPECT_TRUE(it.value() == previous.value(it.key()) || it.value() == next.value(it.key())) << it.key().toStdString();
            // And the folder opens.
            CoreState reader(w.root.filePath("app"), w.root.filePath("user"));
            EXPECT_NO_THROW(LoadProjectFolder(reader, joinPath(folder, kProjectFileName)));
        }
    }
}
