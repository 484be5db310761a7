/*
 * Reads back a PDF by running pdftotext on it, and counts its page objects by scanning its raw
 * bytes.
 */
#include "support/pdf_text.h"

#include "support/file_fixtures.h"

#include <QProcess>
#include <QRegularExpression>

QString pdfText(const QString& file, const QStringList& options)
{
    QProcess run;
    run.start(QStringLiteral("pdftotext"), options + QStringList{file, QStringLiteral("-")});
    // Waits at most 120 s; a timeout or a nonzero exit code gives an empty string.
    if (!run.waitForFinished(120000) || run.exitCode() != 0) return {};
    return QString::fromUtf8(run.readAllStandardOutput());
}

int pdfPages(const QString& file)
{
    // The lookahead skips "/Type /Pages", the page-tree node, so only page objects are counted.
    return QString::fromLatin1(readWholeFile(file)).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)")));
}
