// The look of one captured cap whatever its turn: its colours sampled on rings around the centre,
// in Lab. Caps of one design lie on a tray at any angle while the lamp's highlight and the
// crown's shading stay where the light puts them, so two caps are compared by the colours of their
// rings (the same at any turn) and by their prints lined up at the turn that fits best.
#pragma once

#include <QImage>
#include <array>

inline constexpr int kLookRings = 8;
inline constexpr int kLookAngles = 256;        // samples around a ring
inline constexpr int kLookCoarseAngles = 64;   // the same rings averaged, to find the turn quickly

struct CapLook {
    std::array<float, kLookRings * kLookAngles * 3> fine{};          // L, a, b per ring and angle
    std::array<float, kLookRings * kLookCoarseAngles * 3> coarse{};
    std::array<float, kLookRings * 3> rings{};                       // each ring's mean L, a, b
};

// The look of a square crop with the cap centred and filling it (a captured cap's crop).
CapLook CapLookOf(const QImage& crop);

// How far apart two looks are, in CIE76 colour difference: the root mean square difference of the
// prints lined up at their best turn, or that of the rings' mean colours weighed kLookRingWeight
// times, whichever is larger. The turn is searched only when the rings' term stays under `limit`
// (larger distances need not be exact: they are never one design).
double CapLookDistance(const CapLook& a, const CapLook& b, double limit);

// The rings' colours weigh this much more: they are the same at any turn of the cap, while the
// prints lined up also differ where the fixed highlight falls on another part of the print.
inline constexpr double kLookRingWeight = 14.0 / 6.0;
