// The memory of a session as the desktop program holds it, read from /proc/self/status: the
// supplied content unpacked, the default library and pattern chosen, a picture loaded and the
// default mosaic (60 x 60 caps, 4000-pixel canvas) created and shown; then ten creations in a
// row, as a user trying settings makes them; the mosaic saved as a project and opened again; then
// one creation on the 8000-pixel canvas. The picture is decoded for each creation and dropped after
// it, as the wizard does.
// Prints one line per step and as its last lines:
//   memory: at rest with a 60 x 60 mosaic <MiB> MiB (VmRSS)
//   memory: ten creations in a row <MiB> -> <MiB> MiB (<+x> %)
//   memory: saved and opened again <MiB> MiB (VmRSS)
//   memory: 8000px creation peak <MiB> MiB (VmHWM)
#include "content/first_run.h"
#include "core/core_state.h"
#include "core/mosaic_creation.h"
#include "core/picture_files.h"
#include "core/project_files.h"
#include "core/project_folder.h"
#include "core/render_view.h"
#include "imaging/bitmap_ops.h"
#include "imaging/crop_frame.h"
#include "patterns/pattern.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A figure of /proc/self/status ("VmRSS", "VmHWM") in MiB.
double statusMiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

void step(const char* what)
{
    std::printf("memory: %-40s VmRSS %6.0f MiB, VmHWM %6.0f MiB\n", what, statusMiB("VmRSS"), statusMiB("VmHWM"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir user;
    if (!user.isValid()) {
        std::fprintf(stderr, "memory: no temporary folder\n");
        return 1;
    }
    step("start");
    CoreState st(QCoreApplication::applicationDirPath(), user.path());
    step("session");
    ExtractionDisplay quiet;
    InstallFirstRunContent(st.paths, ReadEmbeddedResource, quiet);

    // The wizard's picks: the supplied library, the third pattern, the picture framed automatically.
    CreationInput in;
    in.options = DefaultRenderOption();
    st.mtilelib->LoadTilelib(TileLibFileName(joinPath(st.paths.UserTilelibPath, kDefaultLibraryFolder)));
    QStringList names, patterns;
    ListPatterns(st.paths.AppPatternPath, st.paths.UserPatternPath, names, patterns);
    if (patterns.size() > 2) LoadPatternCfg(patterns[2], st.mproject->patterncfg);
    in.size.tileShape = st.mproject->patterncfg.CellGroup[0][0].Shape;
    // The wizard keeps the picture's file bytes and decodes them for each creation; once the
    // mosaic is shown nothing shows the decoded picture, and it is dropped.
    const QString pictureFile = QStringLiteral(CORVANE_SOURCE_DIR "/data/pictures/pngimage_2.png");
    const QByteArray pictureBytes = ReadPictureFile(pictureFile);
    st.mi_org = DecodePicture(pictureBytes, pictureFile);
    step("library and picture loaded");

    ImagePictureTarget mainPicture;
    NullProgress none;
    const auto create = [&](int canvas) {
        if (st.mi_org.isNull()) st.mi_org = DecodePicture(pictureBytes, pictureFile);
        in.size.previewCanvas = canvas;
        SizeUpdate(*st.mproject, in.size);
        QImage fitted;
        FitBitmap(st.mi_org, fitted, kCropViewWidth, kCropViewHeight);
        const TRectF frame =
            AutoCropRect(fitted.width(), fitted.height(), st.mproject->cfg.WidthPx, st.mproject->cfg.HeightPx);
        in.cropInPicture = CropRectInPicture(frame, st.mi_org.width(), fitted.width());
        CreateMosaic(st, in, mainPicture, none);
        st.mi_org = QImage();
    };
    create(4000);
    const double atRest = statusMiB("VmRSS");
    step("60 x 60 mosaic shown");
    for (int i = 2; i <= 10; ++i) {
        create(4000);
        step(qPrintable(QStringLiteral("creation %1").arg(i)));
    }
    const double afterTen = statusMiB("VmRSS");
    const QString projectFolder = joinPath(user.path(), QStringLiteral("Projects/Memory"));
    SaveProjectTo(st, projectFolder, mainPicture.bitmap());
    LoadProjectFolder(st, joinPath(projectFolder, kProjectFileName));
    const double opened = statusMiB("VmRSS");
    step("saved and opened again");
    create(8000);
    step("8000px creation");
    const double peak = statusMiB("VmHWM");

    std::printf("memory: at rest with a 60 x 60 mosaic %.0f MiB (VmRSS)\n", atRest);
    std::printf("memory: ten creations in a row %.0f -> %.0f MiB (%+.1f %%)\n", atRest, afterTen,
                (afterTen / atRest - 1) * 100);
    std::printf("memory: saved and opened again %.0f MiB (VmRSS)\n", opened);
    std::printf("memory: 8000px creation peak %.0f MiB (VmHWM)\n", peak);
    return 0;
}
