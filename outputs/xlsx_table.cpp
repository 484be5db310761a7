/*
 * Writes a header and rows of QVariants into a single-sheet .xlsx workbook through libxlsxwriter,
 * with an optional bold total row. WriteXlsxTable checks the target folder, then lets
 * writeWorkbook fill the partial file of an AtomicFileWriter by name. Any libxlsxwriter error goes
 * to the writer's fail before commit. Column widths are the longest text seen per column,
 * including the header and total, capped at Excel's 255.
 */
#include "outputs/xlsx_table.h"

#include "base/atomic_file.h"
#include "base/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <xlsxwriter.h>

namespace {

// Excel's column width unit is about one digit of the default font; two more keep text off the
// next column's border.
double fittingWidth(qsizetype longestText) { return std::min(255.0, double(longestText) + 2.0); }

// Only Int, LongLong and Double become numeric cells; every other type, including numeric text, is
// written as a string.
bool isNumber(const QVariant& v)
{
    const int type = v.typeId();
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
}

// Fills a workbook file at `file`; returns libxlsxwriter's verdict.
lxw_error writeWorkbook(const QByteArray& file, const QString& title, const QStringList& header,
                        const std::vector<QVariantList>& rows, const std::optional<XlsxTotalRow>& total)
{
    lxw_workbook* workbook = workbook_new(file.constData());
    // A null workbook is reported as a creation error, before any sheet or format is made.
    if (!workbook) return LXW_ERROR_CREATING_XLSX_FILE;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);

    // The UTF-8 bytes are kept in a local that lives until workbook_close, so the title pointer
    // stays valid as long as this function uses the workbook.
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
        // Cells beyond the header's width are dropped, and short rows leave their remaining cells
        // empty.
        for (qsizetype c = 0; c < rows[r].size() && c < header.size(); ++c) {
            const QVariant& v = rows[r][c];
            if (isNumber(v))
                worksheet_write_number(sheet, row, static_cast<lxw_col_t>(c), v.toDouble(), nullptr);
            else
                worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c), v.toString().toUtf8().constData(), nullptr);
            // Width is measured on the value's text, for numbers too; for example, 3.5 counts as 3
            // characters.
            widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], v.toString().size());
        }
    }
    // Column 0 holds the label, so a total is written only for columns 1 up to the last header
    // column.
    if (total && total->column > 0 && total->column < header.size()) {
        const auto row = static_cast<lxw_row_t>(rows.size() + 1);
        const auto column = static_cast<lxw_col_t>(total->column);
        double sum = 0;
        for (const QVariantList& r : rows)
            if (total->column < r.size() && isNumber(r[total->column])) sum += r[total->column].toDouble();
        worksheet_write_string(sheet, row, 0, total->label.toUtf8().constData(), bold);
        // A formula keeps the total right when someone edits a value; its stored value serves
        // readers that do not calculate.
        const QString letter = QChar(QLatin1Char('A').unicode() + total->column);
        // Excel rows are 1-based and the data starts in row 2. For example, 3 rows fill Excel rows
        // 2 to 4 and the total goes in row 5. With total column 1, the formula reads
        // "=SUM(B2:B4)".
        const QString last = QString::number(std::max<size_t>(rows.size() + 1, 2));
        const QByteArray formula = (QStringLiteral("=SUM(") + letter + QStringLiteral("2:") + letter + last + QLatin1Char(')')).toUtf8();
        worksheet_write_formula_num(sheet, row, column, formula.constData(), bold, sum);
        widths[0] = std::max(widths[0], total->label.size());
        // The total's width uses the sum printed with 15 significant digits.
        widths[static_cast<size_t>(total->column)] =
            std::max(widths[static_cast<size_t>(total->column)], QString::number(sum, 'g', 15).size());
    }
    for (size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), fittingWidth(widths[c]), nullptr);
    return workbook_close(workbook);  // writes the file and frees the workbook
}

}  // namespace

void WriteXlsxTable(const QString& path, const QString& title, const QStringList& header,
                    const std::vector<QVariantList>& rows, const std::optional<XlsxTotalRow>& total)
{
    const QFileInfo target(path);
    // A missing folder is reported before any partial file is created.
    if (!target.absoluteDir().exists()) throwFileError(path, QStringLiteral("its folder does not exist"));
    // libxlsxwriter writes the file itself, by name: it fills the partial file the writer renames.
    AtomicFileWriter out(path);
    // QFile::encodeName gives the path in the local file-name encoding that the C library opens.
    const lxw_error error = writeWorkbook(QFile::encodeName(out.partialPath()), title, header, rows, total);
    // lxw_strerror turns the library's code into the text that goes into the failure message.
    if (error != LXW_NO_ERROR) out.fail(QStringLiteral("the workbook (%1)").arg(QString::fromUtf8(lxw_strerror(error))));
    out.commit();
}
