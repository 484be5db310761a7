// The one writer every file goes through: a file is replaced whole or not at all, whichever write
// or rename fails, and its errors name the file.
#include "base/atomic_file.h"
#include "base/errors.h"

#include "support/file_fixtures.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A save of three pieces, as the project and library writers make them.
void saveInPieces(const QString& path)
{
    AtomicFileWriter out(path);
    out.write(QByteArray("new "));
    out.write(QByteArray("file "));
    out.write(QByteArray("bytes"));
    out.commit();
}

}  // namespace

TEST(AtomicFileWriter, AFailureAtAnyWriteOrRenameLeavesThePreviousFileAndNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Mosaic.Prj"));
    writeWholeFile(path, "old bytes");

    int writes = 0, renames = 0;
    {
        const WriteFaultInjection counting(WriteFaultInjection::Step::Write, 0);
        saveInPieces(path);
        writes = counting.writesSeen();
        renames = counting.renamesSeen();
    }
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(readWholeFile(path), QByteArray("new file bytes"));

    writeWholeFile(path, "old bytes");
    const struct {
        WriteFaultInjection::Step step;
        int count;
    } steps[] = {{WriteFaultInjection::Step::Write, writes}, {WriteFaultInjection::Step::Rename, renames}};
    for (const auto& s : steps)
        for (int n = 1; n <= s.count; ++n) {
            SCOPED_TRACE(testing::Message() << (s.step == WriteFaultInjection::Step::Write ? "write " : "rename ") << n);
            const WriteFaultInjection fault(s.step, n);
            expectFileError([&] { saveInPieces(path); }, path, QStringLiteral(": cannot be written: "));
            EXPECT_EQ(readWholeFile(path), QByteArray("old bytes"));
            EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Mosaic.Prj")});
        }
}

TEST(AtomicFileWriter, WritesThroughTheDeviceOrByNameAreCommittedOnlyWhenWhole)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("preview.png"));
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(qRgb(200, 60, 20));
    {
        AtomicFileWriter out(picture);
        out.writePicture(image, "png");
        out.commit();
    }
    EXPECT_EQ(QImage(picture).pixel(5, 5), qRgb(200, 60, 20));

    // A writer that takes the device and ignores its failures (as the PDF writer does) still
    // cannot commit what it did not write whole.
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    {
        const WriteFaultInjection fault(WriteFaultInjection::Step::Write, 1);
        AtomicFileWriter out(pdf);
        out.device().write("%PDF", 4);
        expectFileError([&] { out.commit(); }, pdf, QStringLiteral("cannot be written"));
    }
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // A library that writes by name fills the partial file; an uncommitted one is removed.
    const QString workbook = dir.filePath(QStringLiteral("TileCount.xlsx"));
    {
        AtomicFileWriter out(workbook);
        writeWholeFile(out.partialPath(), "workbook");
        EXPECT_FALSE(QFileInfo::exists(workbook));
        out.commit();
    }
    EXPECT_EQ(readWholeFile(workbook), QByteArray("workbook"));
    {
        AtomicFileWriter abandoned(workbook);
        writeWholeFile(abandoned.partialPath(), "half");
    }
    EXPECT_EQ(readWholeFile(workbook), QByteArray("workbook"));
    EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("TileCount.xlsx"), QStringLiteral("preview.png")}));
}

TEST(CopyFileAtomically, CopiesWholeAndNamesTheFileThatFailed)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("cap.jpg")), to = dir.filePath(QStringLiteral("ready.jpg"));
    QByteArray bytes(3 << 20, '\0');  // more than one chunk of the copy
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
    writeWholeFile(from, bytes);
    writeWholeFile(to, "old");
    CopyFileAtomically(from, to);
    EXPECT_TRUE(sameFiles(from, to));

    expectFileError([&] { CopyFileAtomically(dir.filePath(QStringLiteral("missing.jpg")), to); },
                    dir.filePath(QStringLiteral("missing.jpg")), QStringLiteral("cannot be read"));
    const QString nowhere = dir.filePath(QStringLiteral("no folder/ready.jpg"));
    expectFileError([&] { CopyFileAtomically(from, nowhere); }, nowhere, QStringLiteral("cannot be written"));
    EXPECT_TRUE(sameFiles(from, to));
}
