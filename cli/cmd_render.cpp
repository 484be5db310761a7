// corvane-cli render: opens a saved project folder as the program does and draws it.
#include "cli/cli_common.h"
#include "cli/cli_project.h"

#include "base/errors.h"
#include "core/mosaic_quality.h"
#include "core/picture_files.h"
#include "core/project_files.h"
#include "core/project_folder.h"
#include "core/render_view.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// --canvas is bounded to 100..16000 where runRender reads it.
const std::vector<OptionSpec> kOptions = {
    {"--out", "FILE", "the picture to write (.jpg, .png or .bmp), required"},
    {"--view", "VIEW", "what the picture shows: " + viewNamesHelp() + " (default tile-pic)"},
    {"--canvas", "N", "longer side of the picture in pixels (default: the project's preview canvas)"},
};

} // namespace

// Opens the project, optionally changes its canvas, draws the chosen view into an image, and saves
// it to --out.
int runRender(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, kOptions);
    if (a.helpRequested()) {
        std::printf("Usage: corvane-cli render PROJECT_DIR --out FILE [--view VIEW] [--canvas N]\n\n%s",
                    optionsHelp(kOptions).toLocal8Bit().constData());
        return kExitOk;
    }
    if (a.positional().size() != 1) throw UsageError(QStringLiteral("render needs one project folder"));
    if (!a.has("--out")) throw UsageError(QStringLiteral("render needs --out FILE"));
    // The view name is resolved before the project is opened.
    const int mode = drawModeForView(a.value("--view", "tile-pic"));

    openProjectForOutputs(ctx, a.positional().first());
    CoreState& st = ctx.state();
    TprojectCFG& cfg = st.mproject->cfg;
    // The canvas changes only when asked for; MainSize_Update follows at once so the project's
    // derived sizes match the new canvas before drawing.
    if (a.has("--canvas")) {
        cfg.PreviewBMPsize = a.intValue("--canvas", cfg.PreviewBMPsize, 100, 16000);
        st.mproject->MainSize_Update();
    }
    ctx.progress.stage(QStringLiteral("Drawing"));
    ImagePictureTarget picture;
    RenderContext view = renderContextOf(st);
    // Declared outside the if because view.cellErrors points into it, and the pointer must stay
    // valid until RenderView returns.
    MosaicQuality quality;
    // Only the match-error view needs the per-cell errors, so only this view pays for measuring,
    // and only it reports "quality".
    if (mode == kDrawMatchError) {
        quality = MeasureMosaicQuality(st, ctx.progress);
        view.cellErrors = &quality.cellErrors;
        ctx.result[QStringLiteral("quality")] = quality.toJson();
    }
    const FinalRenderStats stats = RenderView(view, mode, picture, cfg.PreviewScale, ctx.progress);
    ctx.progress.finish();
    const QString out = QFileInfo(a.value("--out")).absoluteFilePath();
    SavePicture(picture.bitmap(), out);
    ctx.addFile(out);
    ctx.result[QStringLiteral("pictureWidth")] = picture.bitmap().width();
    ctx.result[QStringLiteral("pictureHeight")] = picture.bitmap().height();
    ctx.result[QStringLiteral("photosDecoded")] = stats.photosDecoded;
    ctx.say(QStringLiteral("Picture: %1").arg(out));
    // The picture is already saved and listed by now; unreadable photos still fail the command
    // (exit 1) while the file stays on disk.
    if (!stats.unreadablePhotos.isEmpty())
        throw CorvaneError(QStringLiteral("%1: %2 tile photos could not be read, their cells are empty (first: %3)")
                               .arg(out).arg(stats.unreadablePhotos.size()).arg(stats.unreadablePhotos.first()));
    return kExitOk;
}
