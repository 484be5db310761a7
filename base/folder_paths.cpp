/*
 * Checks names and paths taken from files against their folder, with Qt path cleaning only and no
 * disk access.
 */
#include "base/folder_paths.h"

#include "base/paths.h"
#include "base/errors.h"

#include <QDir>

bool IsInsideFolder(const QString& path, const QString& folder)
{
    const QString p = QDir::cleanPath(QDir(path).absolutePath());
    const QString f = QDir::cleanPath(QDir(folder).absolutePath());
    // The trailing '/' stops a sibling like "/a/bc" from passing as inside "/a/b". A folder
    // already ending in '/', such as "/", is used as is.
    return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

QString PlainNameProblem(const QString& name)
{
    if (name.isEmpty()) return QStringLiteral("the name is empty");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("\"%1\" names a folder, not a file inside it").arg(name);
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("\"%1\" holds a folder separator").arg(name);
    // A letter then ':' ("C:x") is refused on every system.
    if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter())
        return QStringLiteral("\"%1\" starts with a drive letter").arg(name);
    // In the message, the quoted name shows each control character as '?', and the character's
    // code is given as a number.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("\"%1\" holds the control character %2").arg(QString(name).replace(c, QLatin1Char('?'))).arg(c.unicode());
    return {};
}

QString ChildPath(const QString& folder, const QString& name)
{
    if (const QString problem = PlainNameProblem(name); !problem.isEmpty())
        throwFileError(folder, problem + QStringLiteral(", which would lead outside the folder"));
    return joinPath(folder, name);
}
