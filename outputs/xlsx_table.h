// A table as an .xlsx workbook of one sheet: a bold header row, then the rows, numbers as numbers
// and everything else as text, each column as wide as its longest entry.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// Writes the workbook beside `path` and renames it over it, so a failed export never leaves half a
// workbook where the old one was. `title` becomes the workbook's title property. Throws
// CorvaneError naming the file when it cannot be written; an existing file is then left as it was.
void WriteXlsxTable(const QString& path, const QString& title, const QStringList& header,
                    const std::vector<QVariantList>& rows);
