// Installing the embedded patterns and default cap library into the user's folders on first run.
#pragma once

#include "base/progress.h"

#include <QByteArray>
#include <QString>
#include <functional>

struct CorePaths;

// Where an unpacking step shows itself: the caller's extraction window, or nothing.
class ExtractionDisplay : public Progress {
public:
    // An archive is about to be unpacked; `caption` names the package ("Pattern", "VuviZez2019").
    virtual void begin(const QString& caption) { (void)caption; }
    virtual void end() {}
};

// Looks up embedded content by name ("Resource_1", "Resource_2", "pngimage_1"...); empty when absent.
using ResourceReader = std::function<QByteArray(const QString& name)>;
// The content linked into the program (the Qt resource system).
QByteArray ReadEmbeddedResource(const QString& name);

inline const QString kDefaultLibraryFolder = QStringLiteral("VuviZez2019");
inline const QString kDefaultLibraryArchive = QStringLiteral("VuviZez2019.zip");
inline const QString kPatternArchive = QStringLiteral("Patterns.zip");

// What InstallFirstRunContent did, for callers that report it.
struct FirstRunResult {
    bool patternsUnpacked = false;
    bool libraryUnpacked = false;
};

// Writes "Patterns.zip" into UserPath when missing and unpacks it into UserPatternPath when
// "20_Ellipse.pat" is missing there; writes the default library archive "VuviZez2019.zip" into
// UserTilelibPath (left alone when it already holds the same bytes) and unpacks it into the folder
// "VuviZez2019" when that folder is missing. The library is unpacked beside its folder and renamed
// into place when complete, so an interrupted first run is repeated on the next start.
// Throws CorvaneError naming the file that cannot be written or unpacked.
FirstRunResult InstallFirstRunContent(const CorePaths& paths, const ResourceReader& resources,
                                      ExtractionDisplay& display);
