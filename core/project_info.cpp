#include "core/project_info.h"

#include "core/mosaic_creation.h"

namespace {

QString F(double x) { return QString::asprintf("%4.2f", x); }

}  // namespace

QStringList FillProjectInfo(const TMosaicProject& project, const TtileLibCfg& libraryHeader)
{
    const TprojectCFG& cfg = project.cfg;
    // The unit the project's lengths are held in. The configuration carries it, so it is right for
    // an opened project too, whose unit the wizard's last size update need not share.
    const QString unit = UnitText(cfg.CanvasUnit);
    QStringList lines{
        QStringLiteral("Mosaic size: ") + F(cfg.FullWidthF) + QStringLiteral(" x ") + F(cfg.FullHeightF) + unit,
        QStringLiteral("     Picture File size = ") + F(cfg.WidthPx) + QStringLiteral(" x ") + F(cfg.HeightPx) +
            QStringLiteral(" pixels"),
        QStringLiteral("     Scale = ") + F(cfg.CanvasScale),
        QStringLiteral("Mosaic contains %1 x %2 = %3 Tiles.")
            .arg(cfg.Vcc)
            .arg(cfg.Hcc)
            .arg(qint64(cfg.Vcc) * qint64(cfg.Hcc)),
    };
    if (libraryHeader.SizeUnit == kLibUnitInch || libraryHeader.SizeUnit == kLibUnitMm) {
        const QString libraryUnit =
            libraryHeader.SizeUnit == kLibUnitInch ? QStringLiteral(" inch") : QStringLiteral(" mm");
        lines << QStringLiteral("Tile Size: ") + F(libraryHeader.Widthf) + QStringLiteral("x") +
                     F(libraryHeader.Heightf) + libraryUnit
              << QStringLiteral("Gap Size: ") + F(cfg.CellgapwdF) + QStringLiteral("x") + F(cfg.CellgaphtF) +
                     QStringLiteral(" ") + unit;
    }
    return lines;
}
