// Pictures of the program's windows for the README and for reviewing the layout: each window is
// shown in a typical state and written as "<objectName>.png".
#pragma once

#include <QString>
#include <QStringList>

class Program;

// Writes a PNG of the main window (as it is: run after start-up, with a project opened) and of
// every secondary window into `folder` (created when missing). Returns the files written.
// Throws CorvaneError naming a file that cannot be written.
QStringList writeScreenshots(Program& program, const QString& folder);
