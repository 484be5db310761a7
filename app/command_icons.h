// The small icons beside the command buttons' captions, drawn in code so the program carries no
// icon files: one per caption, the same wherever the command appears.
#pragma once

#include <QIcon>
#include <QString>

// The icon of a command by its caption ("Save Pic", "Tile Color", ...); a plain dot for others.
QIcon commandIcon(const QString& caption);
