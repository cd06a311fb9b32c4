#include "engine/TurnedScaler.h"

#include <algorithm>
#include <cstring>

#include "engine/PixelBlend.h"
#include "engine/PixelBlendWide.h"

#if defined(__x86_64__) && defined(__SSE2__)
#define SALON_TURNED_X86 1
#include <immintrin.h>
#endif

namespace engine {

namespace {

using Op = TurnedScaler::Op;

constexpr int64_t FIXED_ONE = 0x10000;
constexpr int64_t FIXED_HALF = 0x8000;
// Positions beyond this would overflow the compositor's 32-bit stepping; such draws are left to it.
constexpr int64_t FIXED_LIMIT = int64_t(1) << 30;

int64_t _floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The steps i of [0, n) where lo <= p + i * step < hi, as [first, last).
void _within(int64_t p, int64_t step, int64_t lo, int64_t hi, int n, int& first, int& last) {
  int64_t a = 0, b = n;
  if (step > 0) {
    a = -_floorDiv(p - lo, step);  // ceil((lo - p) / step)
    b = -_floorDiv(p - hi, step);  // ceil((hi - p) / step)
  } else if (step < 0) {
    a = _floorDiv(p - hi, -step) + 1;
    b = _floorDiv(p - lo, -step) + 1;
  } else if (p < lo || p >= hi) {
    b = 0;
  }
  first = static_cast<int>(std::clamp<int64_t>(a, first, last));
  last = static_cast<int>(std::clamp<int64_t>(b, first, last));
}

uint32_t _samplePlain(const uint32_t* p, ptrdiff_t stride, uint32_t wx, uint32_t wy) {
  uint32_t s = 0;
  for (int c = 0; c < 32; c += 8) {
    const uint32_t left = ((p[0] >> c) & 0xff) * (128 - wy) + ((p[stride] >> c) & 0xff) * wy;
    const uint32_t right = ((p[1] >> c) & 0xff) * (128 - wy) + ((p[stride + 1] >> c) & 0xff) * wy;
    s |= ((left * (128 - wx) + right * wx) >> 14) << c;
  }
  return s;
}

uint32_t _blendPlain(uint32_t s, uint32_t d, Op op, uint32_t opacity) {
  if (opacity < 255) s = pixelblend::scale(s, opacity);
  return op == Op::Add ? pixelblend::saturatingAdd(s, d) : pixelblend::over(s, d);
}

#if SALON_TURNED_X86

__m128i _mul16(__m128i x16, __m128i m16) {
  return _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(x16, m16), _mm_set1_epi16(0x80)), _mm_set1_epi16(0x101));
}

// One pixel's four channels as 32-bit lanes: the two samples of each row side by side in one load.
__m128i _sampleVector(const uint32_t* p, ptrdiff_t stride, uint32_t wx, uint32_t wy) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), zero);
  const __m128i v = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<int16_t>(128 - wy))),
                                  _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<int16_t>(wy))));
  // Left and right of each channel beside each other: one multiply-add.
  const __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
  return _mm_srli_epi32(_mm_madd_epi16(pairs, _mm_set1_epi32(static_cast<int>(wx << 16 | (128 - wx)))), 14);
}

// Four pixels onto four; a clear sample leaves its pixel as it was.
__m128i _blendVector(__m128i s, __m128i d, Op op, __m128i opacity, bool faded) {
  const __m128i zero = _mm_setzero_si128();
  __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
  if (faded) {
    lo = _mul16(lo, opacity), hi = _mul16(hi, opacity);
    s = _mm_packus_epi16(lo, hi);
  }
  if (op == Op::Add) return _mm_adds_epu8(s, d);
  const __m128i ff = _mm_set1_epi16(0xff);
  auto alphas = [](__m128i x) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xff), 0xff); };
  const __m128i under = _mm_packus_epi16(_mul16(_mm_unpacklo_epi8(d, zero), _mm_xor_si128(alphas(lo), ff)),
                                         _mul16(_mm_unpackhi_epi8(d, zero), _mm_xor_si128(alphas(hi), ff)));
  return _mm_adds_epu8(s, under);
}

// One row's visited pixels [first, last): the top left sample of pixel i at (px + ux i, py + uy i).
struct Row {
  const uint32_t* padded;
  int32_t pw;
  int64_t px, py, ux, uy;
  int first, last;
  uint32_t* out;
  uint8_t opacity;
};

#define SALON_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vl")))

__attribute__((always_inline)) SALON_AVX512 inline __m256i _low256(__m512i x) {
  return _mm512_maskz_extracti64x4_epi64(0xff, x, 0);
}
__attribute__((always_inline)) SALON_AVX512 inline __m256i _high256(__m512i x) {
  return _mm512_maskz_extracti64x4_epi64(0xff, x, 1);
}

// Four pixels' samples (each pixel's pair of the top row in `t8`, of the bottom in `b8`, channels
// interleaved) filtered with their weights, taken from 32-bit lanes `lanesOf` of each weight vector.
__attribute__((always_inline)) SALON_AVX512 inline __m128i _filterFour(__m256i t8, __m256i b8,
                                                                       __m512i lanesOf, __m512i above,
                                                                       __m512i below, __m512i across) {
  // Full masks: the unmasked forms' undefined filler trips the compiler's warnings.
  const __m512i v = _mm512_add_epi16(
      _mm512_mullo_epi16(_mm512_cvtepu8_epi16(t8), _mm512_maskz_permutexvar_epi32(0xffff, lanesOf, above)),
      _mm512_mullo_epi16(_mm512_cvtepu8_epi16(b8), _mm512_maskz_permutexvar_epi32(0xffff, lanesOf, below)));
  const __m512i h = _mm512_madd_epi16(v, _mm512_maskz_permutexvar_epi32(0xffff, lanesOf, across));
  return _mm512_maskz_cvtepi32_epi8(0xffff, _mm512_maskz_srli_epi32(0xffff, h, 14));
}

// Sixteen pixels a step: their samples gathered, two pixels a row each, and filtered four at a time;
// the row's last few masked. Groups whose samples are all clear are filtered too: a branch on them is
// mispredicted at every soft edge and costs more than it saves (a third of the time on snowflakes).
template <Op OP>
SALON_AVX512 void _rowWidest(const Row& r) {
  // Positions wrap in 32 bits: those of the visited pixels fit, and the others are masked out.
  const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m512i stepX = _mm512_mullo_epi32(_mm512_set1_epi32(static_cast<int32_t>(r.ux)), lanes);
  const __m512i stepY = _mm512_mullo_epi32(_mm512_set1_epi32(static_cast<int32_t>(r.uy)), lanes);
  const __m512i pw = _mm512_set1_epi32(r.pw), corner = _mm512_set1_epi32(r.pw + 1);
  const __m256i pw8 = _mm256_set1_epi32(r.pw);
  const __m512i fraction = _mm512_set1_epi32(0x7f), full = _mm512_set1_epi32(128),
                fullPair = _mm512_set1_epi32(128 << 16 | 128);
  // Within each pixel's pair, each channel's left and right side by side.
  const __m512i interleave = _mm512_maskz_broadcast_i32x4(
      0xffff, _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15));
  // Pixel k's weights over a 128-bit lane, four pixels at a time.
  const __m512i four = _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
  const __m512i pixels[4] = {four, _mm512_add_epi32(four, _mm512_set1_epi32(4)),
                             _mm512_add_epi32(four, _mm512_set1_epi32(8)),
                             _mm512_add_epi32(four, _mm512_set1_epi32(12))};
  const __m512i mask = _mm512_set1_epi16(r.opacity);
  const bool fading = r.opacity < 255;
  for (int i = r.first; i < r.last; i += 16) {
    const __mmask16 m = r.last - i >= 16 ? 0xffff : static_cast<__mmask16>((1u << (r.last - i)) - 1);
    const __m512i sx = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int32_t>(r.px + r.ux * i)), stepX);
    const __m512i sy = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int32_t>(r.py + r.uy * i)), stepY);
    const __m512i at =
        _mm512_add_epi32(_mm512_add_epi32(_mm512_mullo_epi32(_mm512_maskz_srai_epi32(0xffff, sy, 16), pw),
                                          _mm512_maskz_srai_epi32(0xffff, sx, 16)),
                         corner);
    const __m256i at0 = _low256(at), at1 = _high256(at);
    const __m512i zero = _mm512_setzero_si512();
    const __mmask8 m0 = static_cast<__mmask8>(m), m1 = static_cast<__mmask8>(m >> 8);
    const __m512i top0 =
        _mm512_shuffle_epi8(_mm512_mask_i32gather_epi64(zero, m0, at0, r.padded, 4), interleave);
    const __m512i bottom0 = _mm512_shuffle_epi8(
        _mm512_mask_i32gather_epi64(zero, m0, _mm256_add_epi32(at0, pw8), r.padded, 4), interleave);
    const __m512i top1 =
        _mm512_shuffle_epi8(_mm512_mask_i32gather_epi64(zero, m1, at1, r.padded, 4), interleave);
    const __m512i bottom1 = _mm512_shuffle_epi8(
        _mm512_mask_i32gather_epi64(zero, m1, _mm256_add_epi32(at1, pw8), r.padded, 4), interleave);
    const __m512i wx = _mm512_and_si512(_mm512_maskz_srli_epi32(0xffff, sx, 9), fraction);
    const __m512i wy = _mm512_and_si512(_mm512_maskz_srli_epi32(0xffff, sy, 9), fraction);
    const __m512i below = _mm512_or_si512(wy, _mm512_maskz_slli_epi32(0xffff, wy, 16));
    const __m512i above = _mm512_sub_epi32(fullPair, below);
    const __m512i across =
        _mm512_or_si512(_mm512_sub_epi32(full, wx), _mm512_maskz_slli_epi32(0xffff, wx, 16));
    const __m256i first8 = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_filterFour(_low256(top0), _low256(bottom0), pixels[0], above, below, across)),
        _filterFour(_high256(top0), _high256(bottom0), pixels[1], above, below, across), 1);
    const __m256i second8 = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_filterFour(_low256(top1), _low256(bottom1), pixels[2], above, below, across)),
        _filterFour(_high256(top1), _high256(bottom1), pixels[3], above, below, across), 1);
    __m512i s = _mm512_maskz_inserti64x4(0xff, _mm512_castsi256_si512(first8), second8, 1);
    if (fading) s = pixelblend::fade512(s, mask);
    // No shortcut for opaque samples: the branch would wait for the whole filter, and at a particle's
    // soft edge it is mispredicted.
    uint32_t* d = r.out + i;
    const __m512i under = _mm512_maskz_loadu_epi32(m, d);
    _mm512_mask_storeu_epi32(d, m,
                             OP == Op::Add ? _mm512_adds_epu8(s, under) : pixelblend::over512(s, under));
  }
}

#endif

}  // namespace

TurnedScaler::TurnedScaler(UprightScaler::Kernel kernel) : _kernel(UprightScaler::Kernel::Plain) {
#if SALON_TURNED_X86
  // Sixteen pixels a step where the processor has 512-bit vectors, else four.
  using K = UprightScaler::Kernel;
  if (kernel != K::Plain)
    _kernel = (kernel == K::Best || kernel == K::Widest) && UprightScaler::available(K::Widest) ? K::Widest : K::Narrow;
#else
  (void)kernel;
#endif
}

bool TurnedScaler::takes(const int32_t (&m)[3][3], int sourceWidth, int sourceHeight, Op op, int x0, int y0,
                         int width, int height) {
  if (op == Op::Src || m[2][0] != 0 || m[2][1] != 0 || m[2][2] != FIXED_ONE) return false;
  if (sourceWidth <= 0 || sourceHeight <= 0 || int64_t(sourceWidth) * sourceHeight > MAX_SOURCE_PIXELS) return false;
  if (width <= 0 || height <= 0) return true;
  for (int row = 0; row < 2; ++row)
    for (int64_t x : {int64_t(x0), int64_t(x0) + width})
      for (int64_t y : {int64_t(y0), int64_t(y0) + height}) {
        const int64_t v = int64_t(m[row][0]) * x + int64_t(m[row][1]) * y + m[row][2];
        if (v <= -FIXED_LIMIT || v >= FIXED_LIMIT) return false;
      }
  return true;
}

bool TurnedScaler::draw(const Source& source, const int32_t (&m)[3][3], int x0, int y0, int width, int height,
                        uint32_t* out, ptrdiff_t outStride, Op op, uint8_t opacity) {
  if (!takes(m, source.width, source.height, op, x0, y0, width, height)) return false;
  if (width <= 0 || height <= 0 || opacity == 0) return true;
  const int w = source.width, h = source.height;
  const ptrdiff_t pw = w + 2;
  _padded.assign(static_cast<size_t>(pw) * (h + 2), 0);
  const uint32_t alpha = source.opaque ? 0xff000000u : 0;
  for (int y = 0; y < h; ++y) {
    const uint32_t* from = source.pixels + y * source.stride;
    uint32_t* to = _padded.data() + (y + 1) * pw + 1;
    for (int x = 0; x < w; ++x) to[x] = from[x] | alpha;
  }

  // The compositor maps the centre (x + 1/2, y + 1/2) with the halves' products rounded together, then
  // samples half a pixel up and left of it.
  const int64_t ux = m[0][0], uy = m[1][0];
  const int64_t roundX = (int64_t(m[0][0]) * FIXED_HALF + int64_t(m[0][1]) * FIXED_HALF + FIXED_HALF) >> 16;
  const int64_t roundY = (int64_t(m[1][0]) * FIXED_HALF + int64_t(m[1][1]) * FIXED_HALF + FIXED_HALF) >> 16;
  for (int r = 0; r < height; ++r) {
    const int64_t y = y0 + r;
    const int64_t px = ux * x0 + m[0][1] * y + m[0][2] + roundX - FIXED_HALF;
    const int64_t py = uy * x0 + m[1][1] * y + m[1][2] + roundY - FIXED_HALF;
    // Only the pixels with a sample inside the source: the left sample from column -1 to w - 1.
    int first = 0, last = width;
    _within(px, ux, -FIXED_ONE, w * FIXED_ONE, width, first, last);
    _within(py, uy, -FIXED_ONE, h * FIXED_ONE, width, first, last);
    uint32_t* row = out + r * outStride;
    // The padded pixel a step samples first (top left), and its weights.
    auto at = [&](int i, uint32_t& wx, uint32_t& wy) {
      const int64_t sx = px + ux * i, sy = py + uy * i;
      wx = static_cast<uint32_t>(sx >> 9) & 0x7f, wy = static_cast<uint32_t>(sy >> 9) & 0x7f;
      return _padded.data() + ((sy >> 16) + 1) * pw + (sx >> 16) + 1;
    };
#if SALON_TURNED_X86
    if (_kernel == UprightScaler::Kernel::Widest) {
      if (first >= last) continue;
      const Row widest{_padded.data(), static_cast<int32_t>(pw), px, py, ux, uy, first, last, row, opacity};
      if (op == Op::Add)
        _rowWidest<Op::Add>(widest);
      else
        _rowWidest<Op::Over>(widest);
      continue;
    }
    if (_kernel == UprightScaler::Kernel::Narrow) {
      const __m128i mask = _mm_set1_epi16(static_cast<int16_t>(opacity));
      for (int i = first; i < last; i += 4) {
        const int n = std::min(4, last - i);
        __m128i samples[4];
        bool any = false;
        for (int j = 0; j < 4; ++j) {
          samples[j] = _mm_setzero_si128();
          if (j >= n) continue;
          uint32_t wx, wy;
          const uint32_t* p = at(i + j, wx, wy);
          uint64_t top, bottom;
          std::memcpy(&top, p, sizeof top);
          std::memcpy(&bottom, p + pw, sizeof bottom);
          if ((top | bottom) == 0) continue;
          samples[j] = _sampleVector(p, pw, wx, wy);
          any = true;
        }
        if (!any) continue;  // clear all round: nothing changes
        const __m128i s = _mm_packus_epi16(_mm_packs_epi32(samples[0], samples[1]), _mm_packs_epi32(samples[2], samples[3]));
        __m128i* d = reinterpret_cast<__m128i*>(row + i);
        if (n == 4) {
          _mm_storeu_si128(d, _blendVector(s, _mm_loadu_si128(d), op, mask, opacity < 255));
          continue;
        }
        uint32_t tail[4] = {};
        std::memcpy(tail, d, sizeof(uint32_t) * n);
        const __m128i blended = _blendVector(s, _mm_loadu_si128(reinterpret_cast<const __m128i*>(tail)), op, mask, opacity < 255);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(tail), blended);
        std::memcpy(d, tail, sizeof(uint32_t) * n);
      }
      continue;
    }
#endif
    for (int i = first; i < last; ++i) {
      uint32_t wx, wy;
      const uint32_t* p = at(i, wx, wy);
      if ((p[0] | p[1] | p[pw] | p[pw + 1]) == 0) continue;  // clear all round: nothing changes
      row[i] = _blendPlain(_samplePlain(p, pw, wx, wy), row[i], op, opacity);
    }
  }
  return true;
}

}  // namespace engine
