/*
 * Creates a new empty tile library on disk. It refuses a non-empty folder, then makes the folder
 * with its "source" and "ready" subfolders. It builds and saves the header in a separate TTilelib,
 * writes a placeholder preview through an atomic writer, and only then copies the fresh record
 * into the caller's library. UpdateLibSize turns the physical tile size into pixels, and
 * LibSizeText and SuggestLibFolder build the texts the creation window shows.
 */
#include "tilelib/library_creation.h"

#include "base/paths.h"
#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/memory_pages.h"

#include <QDir>
#include <QFont>
#include <QPainter>

void UpdateLibSize(TtileLibCfg& cfg, const LibrarySize& size)
{
    cfg.Widthf = size.Widthf;
    cfg.Heightf = size.Heightf;
    // Any unit value other than inch is stored as mm, so the header holds only one of the two
    // known units.
    cfg.SizeUnit = size.SizeUnit == kLibUnitInch ? kLibUnitInch : kLibUnitMm;
    cfg.DPI = size.DPI;
    // Pixels are size × DPI / units per inch, truncated by the cast: 40 mm at 200 DPI gives 40 ×
    // 200 / 25.4 = 314.96, so 314.
    const double perUnit = cfg.SizeUnit == kLibUnitInch ? 1.0 : 25.4;
    cfg.widthPx = static_cast<int32_t>(static_cast<double>(cfg.Widthf) * cfg.DPI / perUnit);
    cfg.heightPx = static_cast<int32_t>(static_cast<double>(cfg.Heightf) * cfg.DPI / perUnit);
}

QString LibSizeText(const TtileLibCfg& cfg)
{
    return QStringLiteral("Sample Image Size :%1 x %2").arg(cfg.widthPx).arg(cfg.heightPx);
}

QString SuggestLibFolder(const QString& userTilelibPath, const QString& name, const QDateTime& now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    // Fields carry no leading zeros, and the stamp is appended straight after the name with no
    // separator.
    const QString stamp = QStringLiteral("%1-%2-%3-%4-%5-%6")
                              .arg(d.year()).arg(d.month()).arg(d.day()).arg(t.hour()).arg(t.minute()).arg(t.second());
    return joinPath(userTilelibPath, name + stamp);
}

QImage EmptyLibraryPreview()
{
    QImage img(512, 512, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(56);
    p.setFont(font);
    p.setPen(QColor(0x1E, 0x5A, 0xD8));
    p.drawText(QRectF(0, 0, 512, 512), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("EMPTY\nIMAGE\nLIBRARY"));
    return img;
}

void CreateNewLibrary(TTilelib& lib, const QString& folder, const QString& name, const LibrarySize& size)
{
    const QDir dir(folder);
    // Hidden and system entries count too, so a folder holding only a hidden file is refused; a
    // missing folder passes and is created below.
    if (dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        throwFileError(folder, QStringLiteral("the folder is not empty; a new library needs an empty folder"));
    // mkpath also creates missing parents and succeeds when the folder already exists, so the
    // first entry only matters for a new folder.
    for (const QString& sub : {folder, joinPath(folder, QStringLiteral("source")), joinPath(folder, QStringLiteral("ready"))})
        if (!QDir().mkpath(sub)) throwFileError(sub, QStringLiteral("the folder cannot be created"));

    // Build the header aside, so a failed write leaves the caller's library as it was.
    auto fresh = std::make_unique<TTilelib>();
    fresh->emptytilelib();
    // Rootpath is made absolute and ends with a slash, so a relative folder argument does not tie
    // the library to the working directory.
    fresh->cfg.Rootpath.assign(QDir(folder).absolutePath() + QLatin1Char('/'));
    fresh->cfg.name.assign(name);
    UpdateLibSize(fresh->cfg, size);
    fresh->Count = 0;
    fresh->SaveTilelib();

    const QString preview = TileLibPreviewName(folder);
    AtomicFileWriter out(preview);
    out.writePicture(EmptyLibraryPreview(), "JPEG", 90);
    out.commit();
    // Reached only when the header and the preview were both written, so any exception above
    // leaves lib unchanged.
    CopyRecordKeepingZeroPages<TTilelibData>(lib, *fresh);
}
