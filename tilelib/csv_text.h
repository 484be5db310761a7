// Comma-separated text as spreadsheets write and read it: fields quoted when they hold a comma,
// quote or line break, quotes doubled inside them.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The field as it goes into a line: quoted only when it must be.
QString csvField(const QString& text);

// Writes the header and rows as CSV (UTF-8, CR LF line ends, fields quoted where they must be),
// beside `path` then renamed over it. Throws CorvaneError naming the file.
void WriteCsv(const QString& path, const QStringList& header, const std::vector<QStringList>& rows);

// One record of the text with the line it starts on (1 = the first line).
struct CsvRecord {
    int line;
    QStringList fields;
};

// Splits UTF-8 text (a leading byte-order mark skipped, LF or CR LF line ends) into records.
// Blank lines give no record. A quoted field may span lines. Throws CorvaneError naming `file` and
// the line when a quoted field is never closed or a quote is followed by something other than a
// comma or the line's end.
std::vector<CsvRecord> ParseCsv(const QByteArray& text, const QString& file);
