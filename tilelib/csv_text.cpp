/*
 * Writes and reads CSV text. WriteCsv quotes each field through csvField and joins the lines with
 * CR LF before one atomic write. ParseCsv walks the characters once as a small state machine, with
 * flags for inside a quote, just after a quote and a still-blank record, and emits a record at
 * each line end and once more at the text's end.
 */
#include "tilelib/csv_text.h"

#include "base/atomic_file.h"
#include "base/errors.h"

QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Quotes are doubled: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void WriteCsv(const QString& path, const QStringList& header, const std::vector<QStringList>& rows)
{
    const auto line = [](const QStringList& fields) {
        QStringList quoted;
        for (const QString& f : fields) quoted << csvField(f);
        // Every line, the last one included, ends in CR LF.
        return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    };
    QString text = line(header);
    for (const QStringList& row : rows) text += line(row);
    WriteFileAtomically(path, text.toUtf8());
}

std::vector<CsvRecord> ParseCsv(const QByteArray& bytes, const QString& file)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);  // spreadsheets put a byte-order mark first

    std::vector<CsvRecord> records;
    CsvRecord record{1, {}};
    QString field;
    bool quoted = false;     // inside a quoted field
    bool afterQuote = false; // a quoted field just closed: only a comma or the line's end may follow
    bool blank = true;       // nothing but the line end seen for this record
    int line = 1;
    const auto endRecord = [&] {
        if (!blank) {
            record.fields << field;
            records.push_back(record);
        }
        // `line` was already advanced past the break, so the next record starts on the right line,
        // even after a quoted field that spans lines.
        record = {line, {}};
        field.clear();
        blank = true;
        afterQuote = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                if (c == QLatin1Char('\n')) ++line;
                field += c;
            }
            continue;
        }
        // The CR of a CR LF pair is skipped so that the LF alone ends the record; a lone CR ends
        // one too.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) continue;
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            ++line;
            endRecord();
            continue;
        }
        if (c == QLatin1Char(',')) {
            record.fields << field;
            field.clear();
            // A line holding just "," is not blank: it gives a record of two empty fields.
            blank = false;
            afterQuote = false;
            continue;
        }
        if (afterQuote)
            throwFileError(file, QStringLiteral("line %1: a quoted field is followed by \"%2\" instead of a comma")
                                     .arg(line).arg(c));
        // A quote opens a field only at its start; in ab"c it stays a plain character.
        if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            blank = false;
            continue;
        }
        field += c;
        blank = false;
    }
    // The error names the line where the unclosed record began.
    if (quoted) throwFileError(file, QStringLiteral("line %1: a quoted field is not closed").arg(record.line));
    // Ends the last record when the text has no final line break.
    endRecord();
    return records;
}
