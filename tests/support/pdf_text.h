// Reading back the PDFs the program writes: their sheets counted, their text as poppler's
// pdftotext reads it.
#pragma once

#include <QString>
#include <QStringList>

// The text of a PDF through pdftotext (sheets split at form feeds) with its extra `options`;
// "" when it cannot be read.
QString pdfText(const QString& file, const QStringList& options = {});

// The number of sheets in the file.
int pdfPages(const QString& file);
