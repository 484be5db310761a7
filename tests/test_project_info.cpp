// The project information lines: sizes in the project's unit, the cell count, and the tile and gap
// sizes when the library records its tile size.
#include "core/mosaic_creation.h"
#include "core/project_info.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The default cap library's header: tiles of 2.5 inch.
TtileLibCfg capLibraryHeader(int32_t unit = kLibUnitInch)
{
    TtileLibCfg header{};
    header.Widthf = 2.5f;
    header.Heightf = 2.5f;
    header.SizeUnit = unit;
    return header;
}

}  // namespace

TEST(ProjectInfo, DefaultGridWithTheCapLibraryGivesSixLines)
{
    auto project = std::make_unique<TMosaicProject>();
    SizeUpdate(*project, SizeSettings{});  // 60 x 60 caps of 10 mm with gaps of 0.5 mm
    const TprojectCFG& cfg = project->cfg;
    const QStringList lines = FillProjectInfo(*project, capLibraryHeader());
    const QStringList expected{
        "Mosaic size: 629.50 x 629.50mm",
        QString::asprintf("     Picture File size = %4.2f x %4.2f pixels", cfg.WidthPx, cfg.HeightPx),
        QString::asprintf("     Scale = %4.2f", cfg.CanvasScale),
        "Mosaic contains 60 x 60 = 3600 Tiles.",
        "Tile Size: 2.50x2.50 inch",
        "Gap Size: 0.50x0.50 mm",  // the project's gap in the project's unit, not the library's
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines[1], "     Picture File size = 4000.00 x 4000.00 pixels");
}

TEST(ProjectInfo, RowsFirstUnitsOfTheProjectAndLibraryHeadersWithoutAUnit)
{
    auto project = std::make_unique<TMosaicProject>();
    SizeSettings grid;
    grid.hcc = 30;
    grid.vcc = 20;
    grid.unit = kUnitInch;
    grid.capSize = 1;
    grid.gapW = 0.25f;
    grid.gapH = 0.2f;
    SizeUpdate(*project, grid);
    QStringList lines = FillProjectInfo(*project, capLibraryHeader(kLibUnitMm));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "Mosaic size: 37.25 x 23.80inch");
    EXPECT_EQ(lines[3], "Mosaic contains 20 x 30 = 600 Tiles.");
    EXPECT_EQ(lines[4], "Tile Size: 2.50x2.50 mm");
    EXPECT_EQ(lines[5], "Gap Size: 0.25x0.20 inch");

    for (const int32_t unit : {0, 3, -1}) EXPECT_EQ(FillProjectInfo(*project, capLibraryHeader(unit)).size(), 4) << unit;

    SizeSettings circles;
    circles.circles = true;
    SizeUpdate(*project, circles);
    lines = FillProjectInfo(*project, capLibraryHeader());
    EXPECT_EQ(lines[3], "Mosaic contains 0 x 0 = 0 Tiles.");
    EXPECT_TRUE(lines[0].endsWith("mm"));
}
