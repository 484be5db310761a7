// A small, strict reader and writer of INI text ("[Section]" lines and "key=value" lines), for the
// content-pack lists. Strict because the text comes from the network: a page that is not a list
// (an error page, a login portal, binary bytes) is refused with the line that gave it away, instead
// of being read as a list with every value at its default.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class IniFile {
public:
    // Parses `text`; `origin` names the file in error messages. Blank lines and lines starting with
    // ';' or '#' are skipped; a UTF-8 byte order mark and "\r\n" line ends are accepted; names and
    // values are trimmed, and one pair of double quotes around a value is removed.
    // Throws CorvaneError "<origin>: ..." when the text holds NUL bytes, is not UTF-8, exceeds
    // kMaxBytes, or has a line that is neither a section header nor a key=value inside a section.
    static IniFile parse(const QByteArray& text, const QString& origin);
    // parse() of a whole file. Throws CorvaneError naming the file when it cannot be read.
    static IniFile load(const QString& path);

    static constexpr qint64 kMaxBytes = 1 << 20;

    // The value of `key` in `section` (both compared without regard to case; the first of
    // duplicates counts), or `fallback` when either is missing.
    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    // A decimal integer value; `fallback` when missing or not a number.
    qint64 intValue(const QString& section, const QString& key, qint64 fallback) const;
    bool hasSection(const QString& section) const;

    // Sets a value, adding the section (at the end) and the key (at the end of its section) as needed.
    // Throws CorvaneError when the section, key or value holds a line break.
    void setValue(const QString& section, const QString& key, const QString& value);
    // The text: sections in order, "key=value" lines, a blank line between sections. A value with
    // blanks at either end, or enclosed in quotes itself, is written in quotes, so parse() gives it back.
    QByteArray toText() const;
    // Writes toText() beside `path`, then renames. Throws CorvaneError naming the file.
    void save(const QString& path) const;

private:
    struct Entry {
        QString key, value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);

    QList<Section> sections_;
};
