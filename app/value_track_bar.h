// A horizontal track bar that holds a fractional value in a range, as the wizard's option bars
// do ("Weight of Light Factor" 0.5..5 resting at 0.7950819730758667). The value set is kept
// exactly until the user moves the handle, which then moves in `steps` equal steps.
#pragma once

#include <QSlider>

class ValueTrackBar : public QSlider {
    Q_OBJECT
public:
    // minimum..maximum in `steps` steps; starts at `value`.
    ValueTrackBar(double minimum, double maximum, int steps, double value, QWidget* parent = nullptr);

    double minimumValue() const { return minimum_; }
    double maximumValue() const { return maximum_; }
    double exactValue() const { return value_; }
    // Sets the value (clamped to the range) and emits valueMoved when it changes.
    void setExactValue(double value);

signals:
    // The value changed, by the user or by setExactValue.
    void valueMoved(double value);

private:
    void onPositionChanged(int position);
    int positionOf(double value) const;

    double minimum_, maximum_;
    double value_;
    bool settingPosition_ = false;
};
