#pragma once
// Eight premultiplied a8r8g8b8 pixels at once, blended as PixelBlend.h blends one, in 256-bit vectors:
// for the kernels chosen at run time on x86-64. Always inlined: a call per eight pixels, its vectors
// passed through memory, costs a kernel a fifth.

#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>

#define SALON_AVX2_INLINE __attribute__((always_inline, target("avx2"))) inline

namespace engine::pixelblend {

// x * m / 255 rounded, on 16-bit lanes.
SALON_AVX2_INLINE __m256i mul256(__m256i x16, __m256i m16) {
  return _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(x16, m16), _mm256_set1_epi16(0x80)),
                            _mm256_set1_epi16(0x101));
}

SALON_AVX2_INLINE __m256i alphas256(__m256i x16) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x16, 0xff), 0xff); }

// Each pixel scaled by the opacity in every 16-bit lane of `mask`.
SALON_AVX2_INLINE __m256i fade256(__m256i s, __m256i mask) {
  const __m256i zero = _mm256_setzero_si256();
  return _mm256_packus_epi16(mul256(_mm256_unpacklo_epi8(s, zero), mask), mul256(_mm256_unpackhi_epi8(s, zero), mask));
}

SALON_AVX2_INLINE __m256i add256(__m256i s, __m256i d) { return _mm256_adds_epu8(s, d); }

SALON_AVX2_INLINE bool opaque256(__m256i s) {
  const uint32_t ff = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(s, _mm256_set1_epi32(-1))));
  return (ff & 0x88888888u) == 0x88888888u;
}

SALON_AVX2_INLINE __m256i over256(__m256i s, __m256i d) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ff = _mm256_set1_epi16(0xff);
  const __m256i lo = mul256(_mm256_unpacklo_epi8(d, zero), _mm256_xor_si256(alphas256(_mm256_unpacklo_epi8(s, zero)), ff));
  const __m256i hi = mul256(_mm256_unpackhi_epi8(d, zero), _mm256_xor_si256(alphas256(_mm256_unpackhi_epi8(s, zero)), ff));
  return _mm256_adds_epu8(s, _mm256_packus_epi16(lo, hi));
}

// The same for sixteen pixels, in 512-bit vectors (AVX-512BW).
#define SALON_AVX512_INLINE __attribute__((always_inline, target("avx2,avx512f,avx512bw"))) inline

SALON_AVX512_INLINE __m512i mul512(__m512i x16, __m512i m16) {
  return _mm512_mulhi_epu16(_mm512_adds_epu16(_mm512_mullo_epi16(x16, m16), _mm512_set1_epi16(0x80)),
                            _mm512_set1_epi16(0x101));
}

SALON_AVX512_INLINE __m512i alphas512(__m512i x16) {
  return _mm512_maskz_shufflehi_epi16(~0u, _mm512_maskz_shufflelo_epi16(~0u, x16, 0xff), 0xff);
}

SALON_AVX512_INLINE __m512i fade512(__m512i s, __m512i mask) {
  const __m512i zero = _mm512_setzero_si512();
  return _mm512_packus_epi16(mul512(_mm512_unpacklo_epi8(s, zero), mask), mul512(_mm512_unpackhi_epi8(s, zero), mask));
}

SALON_AVX512_INLINE bool opaque512(__m512i s) {
  const uint64_t ff = _mm512_cmpeq_epi8_mask(s, _mm512_set1_epi32(-1));
  return (ff & 0x8888888888888888u) == 0x8888888888888888u;
}

SALON_AVX512_INLINE __m512i over512(__m512i s, __m512i d) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i ff = _mm512_set1_epi16(0xff);
  const __m512i lo = mul512(_mm512_unpacklo_epi8(d, zero), _mm512_xor_si512(alphas512(_mm512_unpacklo_epi8(s, zero)), ff));
  const __m512i hi = mul512(_mm512_unpackhi_epi8(d, zero), _mm512_xor_si512(alphas512(_mm512_unpackhi_epi8(s, zero)), ff));
  return _mm512_adds_epu8(s, _mm512_packus_epi16(lo, hi));
}

}  // namespace engine::pixelblend

#endif
