// Readable failure messages for Qt values in GoogleTest expectations.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <ostream>

// The quotes keep an empty string or trailing spaces visible in a failure message.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << "{\n";
    // One quoted string per line, so two differing lists can be compared line by line.
    for (const QString& s : list) *os << "  \"" << s.toStdString() << "\"\n";
    *os << "}";
}
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << " x " << s.height(); }
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }
