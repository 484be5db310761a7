#include "outputs/tile_count_export.h"

#include "core/errors.h"
#include "outputs/tile_counts.h"
#include "tilelib/tile_library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <xlsxwriter.h>

namespace {

// Excel's column width unit is about one digit of the default font; two more keep text off the
// next column's border.
double fittingWidth(int longestText) { return std::min(255.0, longestText + 2.0); }

QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Fills a workbook file at `file`; returns libxlsxwriter's verdict.
lxw_error writeWorkbook(const std::vector<TileCountExportRow>& rows, bool totalRow, const QByteArray& file)
{
    lxw_workbook* workbook = workbook_new(file.constData());
    if (!workbook) return LXW_ERROR_CREATING_XLSX_FILE;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);

    const QByteArray title = kTileCountWorkbookTitle.toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(title.constData());
    workbook_set_properties(workbook, &properties);

    int widths[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), kTileCountHeader[c].toUtf8().constData(), bold);
        widths[c] = static_cast<int>(kTileCountHeader[c].size());
    }
    lxw_row_t r = 1;
    int total = 0;
    for (const TileCountExportRow& row : rows) {
        worksheet_write_number(sheet, r, 0, row.id, nullptr);
        worksheet_write_number(sheet, r, 1, row.count, nullptr);
        worksheet_write_string(sheet, r, 2, row.path.toUtf8().constData(), nullptr);
        widths[0] = std::max<int>(widths[0], static_cast<int>(QString::number(row.id).size()));
        widths[1] = std::max<int>(widths[1], static_cast<int>(QString::number(row.count).size()));
        widths[2] = std::max<int>(widths[2], static_cast<int>(row.path.size()));
        total += row.count;
        ++r;
    }
    if (totalRow) {
        worksheet_write_string(sheet, r, 0, kTileCountTotalLabel.toUtf8().constData(), bold);
        // A formula keeps the total right when someone edits a count; its stored value serves
        // readers that do not calculate.
        const QByteArray sum = QStringLiteral("=SUM(B2:B%1)").arg(std::max<lxw_row_t>(r, 2)).toUtf8();
        worksheet_write_formula_num(sheet, r, 1, sum.constData(), bold, total);
        widths[0] = std::max<int>(widths[0], static_cast<int>(kTileCountTotalLabel.size()));
        widths[1] = std::max<int>(widths[1], static_cast<int>(QString::number(total).size()));
    }
    for (int c = 0; c < 3; ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), fittingWidth(widths[c]), nullptr);
    return workbook_close(workbook);  // writes the file and frees the workbook
}

// The mode a new file gets under the process's umask, or the mode of the file it replaces, as the
// other writers' files have.
void giveFileModeOf(const QString& target, const QString& partial)
{
    struct stat existing{};
    mode_t mode;
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::chmod(QFile::encodeName(partial).constData(), mode) != 0)
        throwFileError(target, QStringLiteral("the workbook's file mode cannot be set"));
}

}  // namespace

std::vector<TileCountExportRow> TileCountExportRows(const TMosaicProject& project, const TTilelib& lib,
                                                    const TileCountExportChoice& choice)
{
    std::vector<TileCountExportRow> rows;
    for (const TCountID& c : RefreshTileCounts(project, lib, choice.order))
        if (choice.allTiles || c.Count > 0) rows.push_back({c.ID, c.Count, lib.GetFullName(c.ID)});
    return rows;
}

void ExportTileCountsXlsx(const std::vector<TileCountExportRow>& rows, const QString& path, bool totalRow)
{
    const QFileInfo target(path);
    if (!target.absoluteDir().exists()) throwFileError(path, QStringLiteral("its folder does not exist"));
    // libxlsxwriter writes the file itself: give it a fresh name beside the target, then rename,
    // so a failed export never leaves half a workbook where the old one was.
    QTemporaryFile partial(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!partial.open()) throwFileError(path, QStringLiteral("no file can be created beside it (%1)").arg(partial.errorString()));
    partial.close();
    const lxw_error error = writeWorkbook(rows, totalRow, QFile::encodeName(partial.fileName()));
    if (error != LXW_NO_ERROR)
        throwFileError(path, QStringLiteral("the workbook cannot be written (%1)").arg(QString::fromUtf8(lxw_strerror(error))));
    // A temporary file is private to its owner; the workbook is not.
    giveFileModeOf(target.absoluteFilePath(), partial.fileName());
    if (std::rename(QFile::encodeName(partial.fileName()).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throwFileError(path, QStringLiteral("the workbook cannot replace the file"));
    partial.setAutoRemove(false);  // it has become the target
}

void ExportTileCountsCsv(const std::vector<TileCountExportRow>& rows, const QString& path, bool totalRow)
{
    QString text = kTileCountHeader.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    int total = 0;
    for (const TileCountExportRow& row : rows) {
        text += QStringLiteral("%1,%2,%3\r\n").arg(row.id).arg(row.count).arg(csvField(row.path));
        total += row.count;
    }
    if (totalRow) text += QStringLiteral("%1,%2,\r\n").arg(kTileCountTotalLabel).arg(total);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) throwFileError(path, out.errorString());
    const QByteArray bytes = text.toUtf8();
    if (out.write(bytes) != bytes.size() || !out.commit()) throwFileError(path, QStringLiteral("the list cannot be written"));
}

QString CsvBesideWorkbook(const QString& xlsxPath)
{
    const QFileInfo info(xlsxPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".csv"));
}
