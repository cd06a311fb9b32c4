#include "engine/FadeCopy.h"

#if defined(__x86_64__) && defined(__SSE2__)
#define SALON_FADE_X86 1
#include <immintrin.h>
#endif

namespace engine {

namespace {

// x * y / 255 on each of the word's four channels, rounded as the compositor rounds.
uint32_t _scaled(uint32_t word, uint32_t y) {
  uint32_t rb = (word & 0x00ff00ffu) * y + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  uint32_t ag = ((word >> 8) & 0x00ff00ffu) * y + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
  return rb | ag;
}

}  // namespace

void fadeOverColor(const uint32_t* src, uint32_t* dst, size_t n, uint8_t alpha, uint32_t under) {
  // The colour's share is the same for every pixel. The two shares add without carry: the image's
  // channel is at most alpha, the colour's at most 255 - alpha.
  const uint32_t rest = _scaled(under, 255u - alpha);
  size_t i = 0;
#if SALON_FADE_X86
  const __m128i zero = _mm_setzero_si128(), a = _mm_set1_epi16(alpha), half = _mm_set1_epi16(0x80),
                by257 = _mm_set1_epi16(0x0101), opaque = _mm_set1_epi32(static_cast<int>(0xff000000u)),
                add = _mm_set1_epi32(static_cast<int>(rest));
  for (; i + 4 <= n; i += 4) {
    const __m128i p = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), opaque);
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), a), half);
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), a), half);
    lo = _mm_mulhi_epu16(lo, by257);
    hi = _mm_mulhi_epu16(hi, by257);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(_mm_packus_epi16(lo, hi), add));
  }
#endif
  for (; i < n; ++i) dst[i] = _scaled(src[i] | 0xff000000u, alpha) + rest;
}

}  // namespace engine
