// A creation as " Create Mosaic >>>" runs it: the cells sampled from the framed picture, once when
// the layout is new and again when only the frame moved.
#include "core/core_state.h"
#include "core/mosaic_creation.h"
#include "core/render_view.h"
#include "patterns/supplied_patterns.h"
#include "support/photo_fixtures.h"

#include <gtest/gtest.h>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

namespace {

QImage gradientPicture()
{
    QImage picture(320, 240, QImage::Format_ARGB32);
    QPainter p(&picture);
    QLinearGradient g(0, 0, 320, 240);
    g.setColorAt(0, QColor(20, 90, 160));
    g.setColorAt(1, QColor(230, 170, 40));
    p.fillRect(picture.rect(), g);
    return picture;
}

// How many cells hold other colours than a fresh reading of the framed picture gives them (the
// reading is left in the cells).
int cellsNotAsRead(CoreState& state)
{
    TMosaicProject& project = *state.mproject;
    std::vector<TimgColorInfo> before;
    for (int r = 0; r < project.cfg.Vcc; ++r)
        for (int c = 0; c < project.cfg.Hcc; ++c) before.push_back(project.Cells[r][c].ICinfo);
    project.Cell_ReadColorFromMI_2017(state.mi_crop, state.mi_cropScale);
    int differ = 0;
    for (int r = 0; r < project.cfg.Vcc; ++r)
        for (int c = 0; c < project.cfg.Hcc; ++c)
            differ += std::memcmp(&before[size_t(r * project.cfg.Hcc + c)], &project.Cells[r][c].ICinfo, sizeof(TimgColorInfo)) != 0;
    return differ;
}

}  // namespace

TEST(MosaicCreation, CellsCarryTheColoursOfTheFrameTheyWereMadeFrom)
{
    QTemporaryDir root;
    CoreState state{root.filePath("app"), root.filePath("user")};
    auto lib = makeFilledLibrary(root.filePath("lib"), 6, 40, 48);
    static_cast<TTilelibData&>(*state.mtilelib) = static_cast<const TTilelibData&>(*lib);
    state.mproject->patterncfg = SuppliedPatternCfg(QStringLiteral("20_Ellipse_12.pat"));
    state.mi_org = gradientPicture();

    CreationInput input;
    input.size.hcc = 9;
    input.size.vcc = 7;
    input.options = DefaultRenderOption();
    input.options.Dither = false;  // dithering changes the cells' colours as it goes
    input.cropInPicture = {0, 0, 160, 120};
    ImagePictureTarget picture;
    NullProgress none;

    // A new layout: the colours are read with it and not again before the search.
    SizeUpdate(*state.mproject, input.size);
    CreateMosaic(state, input, picture, none);
    EXPECT_EQ(cellsNotAsRead(state), 0);
    const QImage firstCut = state.mi_crop;

    // The cell preview shown, then the frame moved to the other corner before the creation: the
    // creation keeps the layout and reads the colours again from the new cut.
    CreationTimes times;
    RunCellPreview(state, input, times);
    ASSERT_FALSE(state.mproject->SizeChanged);
    input.cropInPicture = {160, 120, 320, 240};
    CreateMosaic(state, input, picture, none);
    EXPECT_NE(state.mi_crop, firstCut);
    EXPECT_EQ(cellsNotAsRead(state), 0);
}
