/*
 * Reads INI text into an ordered list of sections, each holding its key/value entries in file
 * order, and writes that list back as text. parse refuses oversized, binary or non-UTF-8 input
 * before looking at any line, then throws on the first line that is neither a section header nor a
 * key=value line inside a section; load is parse over a file read with the same size limit. Every
 * lookup and setValue goes through findSection, which returns the first section whose name matches
 * without regard to case. toText quotes values through written(), so parsing its output gives the
 * same values, and save writes it atomically.
 */
#include "content/ini_file.h"

#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/file_reading.h"

#include <QStringDecoder>

#include <utility>

namespace {

// Only a value at least two characters long with a quote at each end loses them, and only one
// pair: "\"\"" becomes empty, while a lone "\"" stays as it is.
QString unquote(const QString& value)
{
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

// The text a value is written as: reading trims the blanks around a value and removes one pair of
// quotes, so a value with blanks at either end, or one that is itself quoted, is written quoted.
QString written(const QString& value)
{
    const bool quoted = value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'));
    // For example " a" is written "\" a\"", and "\"b\"" is written "\"\"b\"\"", which trimming and
    // one unquote turn back into " a" and "\"b\"".
    if (value != value.trimmed() || quoted) return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

} // namespace

IniFile IniFile::parse(const QByteArray& text, const QString& origin)
{
    // The size is checked before decoding, so an oversized body is never decoded or split.
    if (text.size() > kMaxBytes)
        throwFileError(origin, QStringLiteral("%1 bytes is too long for a pack list (at most %2)").arg(text.size()).arg(kMaxBytes));
    // NUL is valid UTF-8, so it has to be refused separately, before decoding.
    if (text.contains('\0')) throwFileError(origin, QStringLiteral("binary data, not a pack list"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(text);
    if (utf8.hasError()) throwFileError(origin, QStringLiteral("the text is not UTF-8, not a pack list"));

    IniFile ini;
    // Only '\n' splits lines; the '\r' left by "\r\n" line ends is removed by the trim below.
    const QStringList lines = decoded.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        // A byte order mark is only looked for on the first line; it is not whitespace, so
        // trimmed() leaves it in place.
        if (i == 0 && line.startsWith(QChar(0xFEFF))) line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
        // Skipped blank and comment lines still count, so the number matches the line in the file.
        const int lineNumber = i + 1;
        if (line.startsWith(QLatin1Char('['))) {
            // "[]", "[  ]" and a line without a closing ']' all give an empty name and are
            // refused. A repeated section name is appended as a separate section, which lookups
            // never reach.
            const QString name = line.endsWith(QLatin1Char(']')) ? line.mid(1, line.size() - 2).trimmed() : QString();
            if (name.isEmpty())
                throwFileError(origin, QStringLiteral("line %1 (\"%2\") is not a [section] line, not a pack list")
                                           .arg(lineNumber).arg(line.left(40)));
            ini.sections_.append({name, {}});
            continue;
        }
        // Only the first '=' splits the line, so "a=b=c" gives key "a" and value "b=c"; eq > 0
        // refuses a line starting with '='.
        const int eq = line.indexOf(QLatin1Char('='));
        const QString key = eq > 0 ? line.left(eq).trimmed() : QString();
        if (key.isEmpty())
            throwFileError(origin, QStringLiteral("line %1 (\"%2\") is neither a [section] nor a key=value line, not a pack list")
                                       .arg(lineNumber).arg(line.left(40)));
        if (ini.sections_.isEmpty())
            throwFileError(origin, QStringLiteral("line %1 (\"%2\") comes before any [section], not a pack list")
                                       .arg(lineNumber).arg(line.left(40)));
        // Duplicate keys are all kept in order; value() returns the first of them.
        ini.sections_.last().entries.append({key, unquote(line.mid(eq + 1).trimmed())});
    }
    return ini;
}

IniFile IniFile::load(const QString& path)
{
    return parse(ReadWholeFile(path, kMaxBytes, QStringLiteral("a pack list")), path);
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& s : sections_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    // The non-const overload reuses the const search and removes const from its result; the object
    // it points into is non-const here.
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

bool IniFile::hasSection(const QString& section) const { return findSection(section) != nullptr; }

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const
{
    // Later sections of the same name are not consulted: the first one is the section.
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) return e.value;
    return fallback;
}

qint64 IniFile::intValue(const QString& section, const QString& key, qint64 fallback) const
{
    bool ok = false;
    // A missing key gives an empty string, which fails the conversion and so returns `fallback`,
    // as does "12abc".
    const qint64 v = value(section, key).toLongLong(&ok, 10);
    return ok ? v : fallback;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // One line per value: a line break would end it and start a line of the author's choosing.
    for (const QString& text : {section, key, value})
        if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
            throw CorvaneError(QStringLiteral("[%1] %2: a pack list value cannot hold a line break").arg(section, key));
    Section* s = findSection(section);
    if (!s) {
        sections_.append({section, {}});
        s = &sections_.last();
    }
    // A key matching without regard to case is overwritten in place and keeps its stored spelling.
    for (Entry& e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = value;
            return;
        }
    s->entries.append({key, value});
}

QByteArray IniFile::toText() const
{
    QString text;
    for (const Section& s : sections_) {
        // The separating blank line is added only before the second and later sections.
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        for (const Entry& e : s.entries) text += e.key + QLatin1Char('=') + written(e.value) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

void IniFile::save(const QString& path) const
{
    WriteFileAtomically(path, toText());
}
