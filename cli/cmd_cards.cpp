// corvane-cli cards: the guide cards of a saved project, into its "GuideCard" folder.
#include "cli/cli_common.h"
#include "cli/cli_project.h"

#include "core/render_view.h"
#include "outputs/guide_cards.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

const std::vector<OptionSpec> kOptions = {
    {"--count", "N", "circles per card (1..5, default 2)"},
    {"--radius", "R", "circle radius in card pixels (20..100, default 50)"},
    {"--line", "W", "circle line width in card pixels (1..10, default 5)"},
    {"--color", "RRGGBB", "circle colour (default 00FF00)"},
    {"--seed", "N", "seed of the random picks (same seed, same cards)"},
    {"--out", "DIR", "folder of the cards (created when missing; default PROJECT_DIR/GuideCard)"},
};

TAlphaColor parseColour(const QString& text)
{
    bool ok = false;
    const uint rgb = text.toUInt(&ok, 16);
    if (!ok || text.size() != 6) throw UsageError(QStringLiteral("--color needs a colour RRGGBB, not \"%1\"").arg(text));
    return 0xFF000000u | rgb;
}

// The picture the program's overview holds after opening a project: the photo mosaic at most 2048
// pixels on its longer side. The program draws the main window's picture at the preview canvas
// size and shrinks it; without a window the mosaic is drawn at the overview's size directly, a
// quarter of the pixels for the same picture.
QImage overviewOf(CliContext& ctx)
{
    CoreState& st = ctx.state();
    const TprojectCFG& cfg = st.mproject->cfg;
    const QSizeF fitted = QSizeF(cfg.WidthPx, cfg.HeightPx).scaled(1024, 1024, Qt::KeepAspectRatio);
    const double shrink = cfg.WidthPx > 0 ? std::min(1.0, 2 * fitted.width() / cfg.WidthPx) : 1.0;
    ImagePictureTarget picture;
    RenderView(renderContextOf(st), kDrawTilePhotos, picture, cfg.PreviewScale * shrink, ctx.progress);
    return picture.bitmap();
}

} // namespace

int runCards(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, kOptions);
    if (a.helpRequested()) {
        std::printf("Usage: corvane-cli cards PROJECT_DIR [--count N] [--radius R] [--line W] [--color RRGGBB] [--seed N] [--out DIR]\n"
                    "Writes a card \"TileCard <t>.jpg\" per used tile into DIR or PROJECT_DIR/GuideCard.\n\n%s",
                    optionsHelp(kOptions).toLocal8Bit().constData());
        return kExitOk;
    }
    if (a.positional().size() != 1) throw UsageError(QStringLiteral("cards needs one project folder"));
    GuideCardSettings settings;
    settings.indicatorCount = a.intValue("--count", 2, 1, 5);
    settings.indicatorRadius = a.intValue("--radius", 50, 20, 100);
    settings.lineWidth = a.intValue("--line", 5, 1, 10);
    if (a.has("--color")) settings.color = parseColour(a.value("--color"));

    const QString folder = openProjectForOutputs(ctx, a.positional().first());
    CoreState& st = ctx.state();
    // The cards go beside the project that was named, even when it was saved elsewhere and moved.
    st.mproject->cfg.RootPath.assign(folder);
    if (a.has("--seed")) st.random.seed(static_cast<uint32_t>(a.intValue("--seed", 0, 0, INT_MAX)));

    ctx.progress.stage(QStringLiteral("Drawing the mosaic"));
    st.overviewBmp = overviewOf(ctx);
    ctx.progress.stage(QStringLiteral("Guide cards"));
    const GuideCardOutput cards = OutputGuideCards(*st.mproject, *st.mtilelib, st.overviewBmp, settings, st.random, ctx.progress,
                                                     a.has("--out") ? QFileInfo(a.value("--out")).absoluteFilePath() : QString());
    ctx.progress.finish();
    for (const QString& card : cards.files) ctx.addFile(card);
    ctx.result[QStringLiteral("cards")] = static_cast<int>(cards.files.size());
    ctx.result[QStringLiteral("folder")] = cards.folder;
    ctx.say(QStringLiteral("%1 cards in %2").arg(cards.files.size()).arg(cards.folder));
    return kExitOk;
}
