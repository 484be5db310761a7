#include "outputs/xlsx_table.h"

#include "core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

// Excel's column width unit is about one digit of the default font; two more keep text off the
// next column's border.
double fittingWidth(qsizetype longestText) { return std::min(255.0, double(longestText) + 2.0); }

bool isNumber(const QVariant& v)
{
    const int type = v.typeId();
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
}

// Fills a workbook file at `file`; returns libxlsxwriter's verdict.
lxw_error writeWorkbook(const QByteArray& file, const QString& title, const QStringList& header,
                        const std::vector<QVariantList>& rows)
{
    lxw_workbook* workbook = workbook_new(file.constData());
    if (!workbook) return LXW_ERROR_CREATING_XLSX_FILE;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);

    const QByteArray titleBytes = title.toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(titleBytes.constData());
    workbook_set_properties(workbook, &properties);

    std::vector<qsizetype> widths(static_cast<size_t>(header.size()), 0);
    for (qsizetype c = 0; c < header.size(); ++c) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), header[c].toUtf8().constData(), bold);
        widths[static_cast<size_t>(c)] = header[c].size();
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (qsizetype c = 0; c < rows[r].size() && c < header.size(); ++c) {
            const QVariant& v = rows[r][c];
            if (isNumber(v))
                worksheet_write_number(sheet, row, static_cast<lxw_col_t>(c), v.toDouble(), nullptr);
            else
                worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c), v.toString().toUtf8().constData(), nullptr);
            widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], v.toString().size());
        }
    }
    for (size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), fittingWidth(widths[c]), nullptr);
    return workbook_close(workbook);  // writes the file and frees the workbook
}

}  // namespace

void WriteXlsxTable(const QString& path, const QString& title, const QStringList& header,
                    const std::vector<QVariantList>& rows)
{
    const QFileInfo target(path);
    if (!target.absoluteDir().exists()) throwFileError(path, QStringLiteral("its folder does not exist"));
    // libxlsxwriter writes the file itself: give it a fresh name beside the target, then rename.
    QTemporaryFile partial(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!partial.open()) throwFileError(path, QStringLiteral("no file can be created beside it (%1)").arg(partial.errorString()));
    partial.close();
    const lxw_error error = writeWorkbook(QFile::encodeName(partial.fileName()), title, header, rows);
    if (error != LXW_NO_ERROR)
        throwFileError(path, QStringLiteral("the workbook cannot be written (%1)").arg(QString::fromUtf8(lxw_strerror(error))));
    if (std::rename(QFile::encodeName(partial.fileName()).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throwFileError(path, QStringLiteral("the workbook cannot replace the file"));
    partial.setAutoRemove(false);  // it has become the target
}
