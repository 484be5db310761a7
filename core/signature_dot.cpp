#include "core/signature_dot.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CORVANE_X86 1
#endif

namespace {

static_assert(kRotations % 4 == 0 && kPackedLength % 32 == 0);

#ifdef CORVANE_X86
// The four lane sums of a, b, c, d, side by side.
__m128i laneSums(__m128i a, __m128i b, __m128i c, __m128i d)
{
    const __m128i ab = _mm_add_epi32(_mm_unpacklo_epi32(a, b), _mm_unpackhi_epi32(a, b));
    const __m128i cd = _mm_add_epi32(_mm_unpacklo_epi32(c, d), _mm_unpackhi_epi32(c, d));
    return _mm_add_epi32(_mm_unpacklo_epi64(ab, cd), _mm_unpackhi_epi64(ab, cd));
}

// Four turns at a time, so each probe vector is loaded once per four products.
void dotsSse2(const int16_t* probe, const uint8_t* tile, int32_t out[kRotations])
{
    const __m128i zero = _mm_setzero_si128();
    for (int k = 0; k < kRotations; k += 4) {
        const uint8_t* t = tile + k * kPackedLength;
        __m128i acc[4] = {zero, zero, zero, zero};
        for (int i = 0; i < kPackedLength; i += 16) {
            const __m128i p0 = _mm_load_si128(reinterpret_cast<const __m128i*>(probe + i));
            const __m128i p1 = _mm_load_si128(reinterpret_cast<const __m128i*>(probe + i + 8));
            for (int r = 0; r < 4; ++r) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + r * kPackedLength + i));
                acc[r] = _mm_add_epi32(acc[r], _mm_madd_epi16(p0, _mm_unpacklo_epi8(v, zero)));
                acc[r] = _mm_add_epi32(acc[r], _mm_madd_epi16(p1, _mm_unpackhi_epi8(v, zero)));
            }
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), laneSums(acc[0], acc[1], acc[2], acc[3]));
    }
}

// Sixteen bytes widened to 16-bit values.
__attribute__((target("avx2"))) inline __m256i widenedBytes(const uint8_t* p)
{
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Four turns at a time, sixteen products per instruction; the bytes widen as they load.
__attribute__((target("avx2"))) void dotsAvx2(const int16_t* probe, const uint8_t* tile, int32_t out[kRotations])
{
    for (int k = 0; k < kRotations; k += 4) {
        const uint8_t* t = tile + k * kPackedLength;
        __m256i acc0 = _mm256_setzero_si256(), acc1 = acc0, acc2 = acc0, acc3 = acc0;
        for (int i = 0; i < kPackedLength; i += 16) {
            const __m256i p = _mm256_load_si256(reinterpret_cast<const __m256i*>(probe + i));
            acc0 = _mm256_add_epi32(acc0, _mm256_madd_epi16(p, widenedBytes(t + i)));
            acc1 = _mm256_add_epi32(acc1, _mm256_madd_epi16(p, widenedBytes(t + kPackedLength + i)));
            acc2 = _mm256_add_epi32(acc2, _mm256_madd_epi16(p, widenedBytes(t + 2 * kPackedLength + i)));
            acc3 = _mm256_add_epi32(acc3, _mm256_madd_epi16(p, widenedBytes(t + 3 * kPackedLength + i)));
        }
        // hadd twice leaves, per 128-bit half, the four turns' partial sums; the halves add up.
        const __m256i h = _mm256_hadd_epi32(_mm256_hadd_epi32(acc0, acc1), _mm256_hadd_epi32(acc2, acc3));
        const __m128i sums = _mm_add_epi32(_mm256_castsi256_si128(h), _mm256_extracti128_si256(h, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), sums);
    }
}
#else
void dotsScalar(const int16_t* probe, const uint8_t* tile, int32_t out[kRotations])
{
    for (int k = 0; k < kRotations; ++k) {
        int32_t sum = 0;
        for (int i = 0; i < kPackedLength; ++i) sum += int32_t(probe[i]) * tile[k * kPackedLength + i];
        out[k] = sum;
    }
}
#endif

using DotsFunction = void (*)(const int16_t*, const uint8_t*, int32_t*);

// The shipped build assumes only the baseline instruction set; AVX2 is chosen at run time.
DotsFunction chooseDots(bool allowWide)
{
#ifdef CORVANE_X86
    __builtin_cpu_init();  // this may run among the static constructors, before the runtime does it
    if (allowWide && __builtin_cpu_supports("avx2")) return dotsAvx2;
    return dotsSse2;
#else
    (void)allowWide;
    return dotsScalar;
#endif
}

// Chosen once, when the program starts; a search picks one of the two by its context.
const DotsFunction wideDots = chooseDots(true);
const DotsFunction baselineDots = chooseDots(false);

}  // namespace

bool wideVectorsAvailable()
{
    return wideDots != baselineDots;
}

void packedDots(bool wide, const int16_t* probe, const uint8_t* tile, int32_t out[kRotations])
{
    (wide ? wideDots : baselineDots)(probe, tile, out);
}
