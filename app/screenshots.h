// Pictures of the program's windows for the README and for reviewing the layout: each window is
// shown in a typical state and written as "<objectName>.png".
#pragma once

#include <QString>
#include <QStringList>

class Program;
class QWidget;

// Writes a PNG of the main window (as it is: run after start-up, with a project opened) and of
// every secondary window into `folder` (created when missing). Returns the files written.
// Throws CorvaneError naming a file that cannot be written.
QStringList writeScreenshots(Program& program, const QString& folder);

// Shows `window`, lets it paint and writes it as "<name>.png" into `folder`; a window that was
// hidden is hidden again. Returns the file. Throws CorvaneError naming a file that cannot be written.
QString writeWindowPicture(QWidget& window, const QString& folder, const QString& name);
