#include "imaging/linear_light.h"

#include <algorithm>
#include <cmath>

namespace {

struct SrgbTables {
    std::array<float, 256> toLinear{};
    // Linear 0..1 in 4096 steps to a byte: finer than a byte's step everywhere but the darkest
    // shadows, where the sRGB curve is a straight line and rounding there is exact enough.
    std::array<unsigned char, 4097> toByte{};
    SrgbTables()
    {
        for (int i = 0; i < 256; ++i) toLinear[static_cast<size_t>(i)] = static_cast<float>(SrgbToLinear(double(i)));
        for (int i = 0; i <= 4096; ++i) {
            toByte[static_cast<size_t>(i)] =
                static_cast<unsigned char>(std::clamp(std::lround(LinearToSrgb(i / 4096.0)), 0L, 255L));
        }
    }
};

const SrgbTables& tables()
{
    static const SrgbTables t;
    return t;
}

}  // namespace

float SrgbToLinear(int byte)
{
    return tables().toLinear[static_cast<size_t>(std::clamp(byte, 0, 255))];
}

int LinearToSrgb(float value)
{
    const float v = std::clamp(value, 0.0f, 1.0f);
    return tables().toByte[static_cast<size_t>(std::lround(v * 4096))];
}
