// Paths built from names that come from files (tile names, pack entries, list values): checked to
// stay inside the folder they are meant for before anything is read or written through them.
#pragma once

#include <QString>

// True when `path` is `folder` itself or lies below it, both taken as cleaned absolute paths
// ("a/../b" resolved, no file system access).
bool IsInsideFolder(const QString& path, const QString& folder);

// Why `name` cannot be a single entry of a folder, "" when it can: empty, ".", "..", a '/' or
// '\\' separator, a drive letter ("C:..."), or a control character.
QString PlainNameProblem(const QString& name);

// `folder` joined with `name` when PlainNameProblem(name) is ""; otherwise throws CorvaneError
// "<folder>: ..." saying why the name would lead elsewhere.
QString ChildPath(const QString& folder, const QString& name);
