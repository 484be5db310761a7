/*
 * Maps a double between minimum_ and maximum_ onto the slider's integer positions 0..maximum() and
 * back. value_ keeps the exact double, and settingPosition_ marks the positions the class sets
 * itself, so that onPositionChanged leaves value_ alone for them.
 */
#include "app/value_track_bar.h"

#include <algorithm>
#include <cmath>

ValueTrackBar::ValueTrackBar(double minimum, double maximum, int steps, double value, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), minimum_(minimum), maximum_(maximum), value_(std::clamp(value, minimum, maximum))
{
    // std::max keeps the top position at 1 or more, so the divisions below never divide by zero.
    setRange(0, std::max(1, steps));
    settingPosition_ = true;
    setValue(positionOf(value_));
    settingPosition_ = false;
    connect(this, &QSlider::valueChanged, this, &ValueTrackBar::onPositionChanged);
}

int ValueTrackBar::positionOf(double value) const
{
    if (maximum_ <= minimum_) return 0;
    // For example, 0..10 in 4 steps puts 3.0 at 3/10*4 = 1.2, which rounds to position 1.
    return int(std::lround((value - minimum_) / (maximum_ - minimum_) * maximum()));
}

void ValueTrackBar::setExactValue(double value)
{
    value = std::clamp(value, minimum_, maximum_);
    if (value == value_) return;
    value_ = value;
    settingPosition_ = true;
    setValue(positionOf(value_));
    settingPosition_ = false;
    emit valueMoved(value_);
}

void ValueTrackBar::onPositionChanged(int position)
{
    // A position set for an exact value does not round that value away.
    if (settingPosition_) return;
    // Position 1 of that example gives 0 + 10*1/4 = 2.5.
    value_ = minimum_ + (maximum_ - minimum_) * position / maximum();
    emit valueMoved(value_);
}
