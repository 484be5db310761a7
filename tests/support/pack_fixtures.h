// Content-pack fixtures: pack lists written as their INI text, zip archives with any entry names
// (hostile ones included), a library pack, and a progress that remembers what it was told.
#pragma once

#include "base/progress.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// One [ItemK] section; a key left empty (nullopt) is not written.
struct PackListItem {
    std::optional<QString> name, content, target;
    std::optional<qint64> size;
};

// "[Main]" with ver and Count (Count = items.size() unless given), then "[Item0]"...
QByteArray packListText(qint64 version, const QList<PackListItem>& items, std::optional<qint64> count = std::nullopt);

// A zip archive of the given entries stored under exactly these names, as bytes.
QByteArray zipBytes(const std::vector<std::pair<QString, QByteArray>>& entries);

// A library pack: the zip of a generated library of `tiles` caps, all its files under the folder
// `folderName` (so it unpacks into "Tilelibs/<folderName>"). The library's header name is `folderName`.
QByteArray libraryPackBytes(const QString& folderName, int tiles);

// Every file below `folder`, relative to it and sorted: used to prove nothing was written elsewhere.
QStringList filesBelow(const QString& folder);

// Remembers ranges, values, labels and keep-alives; cancels once `cancelAtValue` is reached.
class RecordingProgress : public Progress {
public:
    void setRange(int maximum, const QString&) override { ranges.append(maximum); }
    void setValue(int value) override { values.append(value); }
    void setLabel(const QString& text) override { labels.append(text); }
    void keepAlive() override { ++keepAlives; }
    bool cancelled() const override { return cancelAtValue >= 0 && !values.isEmpty() && values.last() >= cancelAtValue; }

    QList<int> ranges, values;
    QStringList labels;
    int keepAlives = 0;
    int cancelAtValue = -1;
};
