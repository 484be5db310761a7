// A table as an .xlsx workbook of one sheet: a bold header row, then the rows, numbers as numbers
// and everything else as text, each column as wide as its longest entry.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

// Writes the workbook beside `path` and renames it over it, so a failed export never leaves half a
// workbook where the old one was. `title` becomes the workbook's title property. Throws
// CorvaneError naming the file when it cannot be written; an existing file is then left as it was.
// A last row that sums one column: `label` (bold) in the first column and a SUM formula over the
// rows in `column`, stored with its value for readers that do not calculate.
struct XlsxTotalRow {
    QString label;
    int column = 1;
};

void WriteXlsxTable(const QString& path, const QString& title, const QStringList& header,
                    const std::vector<QVariantList>& rows, const std::optional<XlsxTotalRow>& total = std::nullopt);
