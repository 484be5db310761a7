/*
 * Two colour choosers: one shows the toolkit's modal dialog, the other answers from a queue and
 * records each starting colour.
 */
#include "app/color_chooser.h"

#include <QColorDialog>

QColor DialogColorChooser::color(QWidget* parent, const QString& title, QColor initial)
{
    return QColorDialog::getColor(initial, parent, title);
}

QColor ScriptedColorChooser::color(QWidget*, const QString&, QColor initial)
{
    startedFrom.append(initial);
    return answers_.isEmpty() ? QColor() : answers_.takeFirst();
}
