// A control made and named in one expression: `Button1 = named(new QPushButton(tr("New")), "Button1")`.
// The name is the control's design name, by which tests and the layout find it.
#pragma once

#include <QString>

template <typename Control>
Control* named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}
