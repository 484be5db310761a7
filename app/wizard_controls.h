// Controls of the wizard's pages made in one line each, named by their design names so that tests
// and the layout find them.
#pragma once

#include <QString>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

QPushButton* namedButton(const char* name, const QString& caption);
QLabel* namedLabel(const char* name, const QString& text);
// A bar of 0..100 at 0, as the core's progress reports it.
QProgressBar* namedProgressBar(const char* name);
QCheckBox* namedCheckBox(const char* name, const QString& caption, bool checked);
QRadioButton* namedRadio(const char* name, const QString& caption, bool checked);
// Spin boxes act on the finished number, not on every key typed.
QDoubleSpinBox* decimalBox(const char* name, double minimum, double maximum, double value, int decimals = 2);
QSpinBox* wholeBox(const char* name, int minimum, int maximum, int value);
