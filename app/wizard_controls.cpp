/*
 * Each function creates a control with no parent, sets its caption, range or state, gives it its
 * design name through named() and returns it. Adding the control to a layout later gives it a
 * parent.
 */
#include "app/wizard_controls.h"

#include "app/named_control.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

QPushButton* namedButton(const char* name, const QString& caption) { return named(new QPushButton(caption), name); }

QLabel* namedLabel(const char* name, const QString& text) { return named(new QLabel(text), name); }

QProgressBar* namedProgressBar(const char* name)
{
    auto* bar = named(new QProgressBar, name);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

QCheckBox* namedCheckBox(const char* name, const QString& caption, bool checked)
{
    auto* box = named(new QCheckBox(caption), name);
    box->setChecked(checked);
    return box;
}

QRadioButton* namedRadio(const char* name, const QString& caption, bool checked)
{
    auto* rb = named(new QRadioButton(caption), name);
    rb->setChecked(checked);
    return rb;
}

QDoubleSpinBox* decimalBox(const char* name, double minimum, double maximum, double value, int decimals)
{
    auto* box = named(new QDoubleSpinBox, name);
    // The range is set before the value, so the value is clamped to the wanted range and not to
    // the spin box's default one.
    box->setRange(minimum, maximum);
    // The decimals are set before the value because the box rounds values to its current decimals.
    // For example, 0.125 would become 0.13 at the default 2 decimals.
    box->setDecimals(decimals);
    box->setValue(value);
    box->setKeyboardTracking(false);
    return box;
}

QSpinBox* wholeBox(const char* name, int minimum, int maximum, int value)
{
    auto* box = named(new QSpinBox, name);
    // As above, the range comes first so that a value above the default maximum of 99 is kept.
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setKeyboardTracking(false);
    return box;
}
