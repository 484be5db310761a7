/*
 * Draws synthetic bottle-cap photos with QPainter and builds tile libraries from them in given
 * folders. writeCapPhotos names and colours each photo by its index through capColour, and
 * makeEmptyLibrary creates a library's folders and sets its header in memory. makeFilledLibrary
 * chains the two: it writes the photos into "photos", adds each with AddImgFile2, enables all and
 * saves.
 */
#include "support/photo_fixtures.h"

#include "core/core_state.h"

#include <QColor>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <stdexcept>

QImage makeCapPhoto(int width, int height, QRgb colour)
{
    QImage photo(width, height, QImage::Format_ARGB32);
    photo.fill(qRgb(236, 232, 224));
    QPainter p(&photo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centre(width / 2.0, height / 2.0);
    // The outer disc's radius is 45% of the shorter side: for 80 x 80 it is 36 px, the inner disc
    // 30.6 px and the notch 7.92 px, centred 16.2 px right of and above the centre.
    const double radius = 0.45 * std::min(width, height);
    // A lighter rim under the full-colour disc, then a much darker notch off centre.
    p.setBrush(QColor(colour).lighter(130));
    p.drawEllipse(centre, radius, radius);
    p.setBrush(QColor(colour));
    p.drawEllipse(centre, radius * 0.85, radius * 0.85);
    p.setBrush(QColor(colour).darker(300));
    p.drawEllipse(centre + QPointF(radius * 0.45, -radius * 0.45), radius * 0.22, radius * 0.22);
    return photo;
}

QRgb capColour(int i)
{
    // Index i = 0 gives hue 0, saturation 90, value 70; i = 1 gives hue 47, saturation 121, value
    // 123. Saturation stays within 90..249 and value within 70..249.
    return QColor::fromHsv((i * 47) % 360, 90 + (i * 31) % 160, 70 + (i * 53) % 180).rgb();
}

QString writeCapPhoto(const QString& folder, const QString& name, int width, int height, QRgb colour)
{
    // The result of mkpath is not checked; a folder that cannot be made shows up as the failed
    // save below.
    QDir().mkpath(folder);
    const QString path = joinPath(folder, name);
    if (!makeCapPhoto(width, height, colour).save(path))
        throw std::runtime_error("cannot write the test photo " + path.toStdString());
    return path;
}

QStringList writeCapPhotos(const QString& folder, int count, int width, int height, const QString& suffix)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << writeCapPhoto(folder, QStringLiteral("cap_%1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(suffix), width,
                               height, capColour(i));
    return paths;
}

std::unique_ptr<TTilelib> makeEmptyLibrary(const QString& folder, int widthPx, int heightPx, const QString& name)
{
    QDir().mkpath(joinPath(folder, QStringLiteral("source")));
    QDir().mkpath(joinPath(folder, QStringLiteral("ready")));
    auto lib = std::make_unique<TTilelib>();
    lib->emptytilelib();
    lib->cfg.name.assign(name);
    // Rootpath is absolute and ends with a slash.
    lib->cfg.Rootpath.assign(QDir(folder).absolutePath() + QLatin1Char('/'));
    lib->cfg.SizeUnit = kLibUnitInch;
    lib->cfg.DPI = 200;
    lib->cfg.widthPx = widthPx;
    lib->cfg.heightPx = heightPx;
    // The physical size is pixels over DPI: 60 px at 200 DPI is 0.3 inch.
    lib->cfg.Widthf = static_cast<float>(widthPx) / lib->cfg.DPI;
    lib->cfg.Heightf = static_cast<float>(heightPx) / lib->cfg.DPI;
    return lib;
}

std::unique_ptr<TTilelib> makeFilledLibrary(const QString& folder, int count, int tileSide, int photoSize)
{
    auto lib = makeEmptyLibrary(folder, tileSide, tileSide);
    for (const QString& photo : writeCapPhotos(joinPath(folder, QStringLiteral("photos")), count, photoSize, photoSize))
        if (!lib->AddImgFile2(photo)) throw std::runtime_error("the test library is full");
    lib->enableAll();
    lib->SaveTilelib();
    return lib;
}
