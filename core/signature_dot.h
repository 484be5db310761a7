// The dot products at the heart of the candidate ranking, in the widest vectors the processor
// offers: for each of a tile's 12 turned signatures, sum over kPackedLength values of
// probe[i] * turned[i]. The turned signatures are kept as bytes, half the memory of 16-bit
// values, so a whole library's worth stays in the processor's second-level cache.
#pragma once

#include <cstdint>

// 53 samples x 3 channels = 159 values, padded with a zero weight to a whole number of 256-bit vectors.
inline constexpr int kPackedLength = 160;
inline constexpr int kRotations = 12;

// Whether the processor has the wider vectors (AVX2); decided once, when the program starts.
bool wideVectorsAvailable();

// out[k] = sum of probe[i] * tile[k * kPackedLength + i], on the wider vectors when `wide` (the
// caller asks for them only when available) or the baseline instruction set; the results are the
// same. probe must be 32-byte aligned; |probe[i]| <= 2550 keeps every sum exact in 32 bits.
void packedDots(bool wide, const int16_t* probe, const uint8_t* tile, int32_t out[kRotations]);
