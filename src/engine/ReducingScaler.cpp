#include "engine/ReducingScaler.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/PixelBlendWide.h"

#if defined(__x86_64__) && defined(__SSE2__)
#define SALON_REDUCING_X86 1
#include <immintrin.h>
#endif

namespace engine {

namespace {

using Op = UprightScaler::Op;

constexpr int64_t FIXED_HALF = 0x8000;
// Source pixels a destination pixel steps over: from 0.75 (1.33 times up) to 2 (half the size). At 2,
// sixteen columns and their right neighbours lie within a window of 32.
constexpr int32_t LEAST_STEP = 0xc000, MOST_STEP = 0x20000;
constexpr int GROUP = 16, WINDOW = 32;

// As the upright scaler: the pixel centre mapped through the inverse, half a pixel up and left.
int64_t _samplePosition(int32_t scale, int32_t offset, int x) {
  return int64_t(scale) * x + offset + ((int64_t(scale) * FIXED_HALF + FIXED_HALF) >> 16) - FIXED_HALF;
}

}  // namespace

bool ReducingScaler::available() {
#if SALON_REDUCING_X86
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
                          __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
  return has;
#else
  return false;
#endif
}

bool ReducingScaler::takes(const UprightScaler::Inverse& inverse, int x0, int y0, int width, int height) {
  // Rows may be taken bottom up (a render texture's picture); columns left to right only.
  for (int64_t step : {int64_t(inverse.scaleX), std::abs(int64_t(inverse.scaleY))})
    if (step < LEAST_STEP || step > MOST_STEP) return false;
  // The fixed-point range is the upright scaler's.
  return UprightScaler::takes(inverse, x0, y0, width, height);
}

#if SALON_REDUCING_X86

namespace {

#define SALON_REDUCING __attribute__((target("avx2,avx512f,avx512bw,avx512vbmi")))

// One source row filtered horizontally for the groups [from, to): each column's four channels, left
// neighbour times its weight plus right neighbour times its own, in one multiply-add of byte pairs.
// The weights of a pair sum to 128, so no sum saturates.
// The row two further on (`ahead`, when there is one) is fetched as this one is read, a window a group:
// spread so, the fetches never queue up behind each other.
SALON_REDUCING void _filterRow(const uint32_t* row, const uint32_t* ahead, int sourceWidth, const int32_t* window,
                               const uint8_t* picks, const uint8_t* weights, int from, int to, uint16_t* values) {
  alignas(64) uint32_t edge[WINDOW];
  for (int g = from; g < to; ++g) {
    const int first = window[g];
    if (ahead && first >= 0 && first + WINDOW <= sourceWidth) {
      _mm_prefetch(reinterpret_cast<const char*>(ahead + first), _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(ahead + first + WINDOW - 1), _MM_HINT_T0);
    }
    const uint32_t* w = row + first;
    if (first < 0 || first + WINDOW > sourceWidth) {
      // A window across the source's edge: transparent beyond it.
      std::fill_n(edge, WINDOW, 0u);
      const int a = std::max(first, 0), b = std::min(first + WINDOW, sourceWidth);
      if (a < b) std::memcpy(edge + (a - first), row + a, sizeof(uint32_t) * (b - a));
      w = edge;
    }
    const __m512i low = _mm512_loadu_si512(w), high = _mm512_loadu_si512(w + 16);
    const uint8_t* p = picks + 128 * g;
    const uint8_t* k = weights + 128 * g;
    const __m512i a = _mm512_permutex2var_epi8(low, _mm512_loadu_si512(p), high);
    const __m512i b = _mm512_permutex2var_epi8(low, _mm512_loadu_si512(p + 64), high);
    _mm512_storeu_si512(values + 64 * g, _mm512_maddubs_epi16(a, _mm512_loadu_si512(k)));
    _mm512_storeu_si512(values + 64 * g + 32, _mm512_maddubs_epi16(b, _mm512_loadu_si512(k + 64)));
  }
}

// Eight columns of two filtered rows mixed by the row weights: the compositor's shift of the whole sum.
SALON_REDUCING inline __m512i _mix(__m512i top, __m512i bottom, __m512i weights) {
  const __m512i lo = _mm512_maskz_srli_epi32(0xffff, _mm512_madd_epi16(_mm512_unpacklo_epi16(top, bottom), weights), 14);
  const __m512i hi = _mm512_maskz_srli_epi32(0xffff, _mm512_madd_epi16(_mm512_unpackhi_epi16(top, bottom), weights), 14);
  return _mm512_packs_epi32(lo, hi);
}

template <Op OP>
SALON_REDUCING void _mixRow(const uint16_t* top, int topFrom, int topTo, const uint16_t* bottom, int bottomFrom,
                            int bottomTo, uint16_t topWeight, uint16_t bottomWeight, int from, int to, int width,
                            uint32_t* out, const uint32_t* next, uint8_t opacity) {
  const __m512i weights = _mm512_set1_epi32(static_cast<int32_t>(topWeight | uint32_t(bottomWeight) << 16));
  const __m512i mask = _mm512_set1_epi16(static_cast<int16_t>(opacity));
  // The packing interleaves the two halves' lanes; this puts the sixteen pixels back in order.
  const __m512i order = _mm512_setr_epi32(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
  const __m512i zero = _mm512_setzero_si512();
  for (int g = from; g < to; ++g) {
    const bool hasTop = top && g >= topFrom && g < topTo, hasBottom = bottom && g >= bottomFrom && g < bottomTo;
    const __m512i t0 = hasTop ? _mm512_loadu_si512(top + 64 * g) : zero;
    const __m512i t1 = hasTop ? _mm512_loadu_si512(top + 64 * g + 32) : zero;
    const __m512i b0 = hasBottom ? _mm512_loadu_si512(bottom + 64 * g) : zero;
    const __m512i b1 = hasBottom ? _mm512_loadu_si512(bottom + 64 * g + 32) : zero;
    __m512i s = _mm512_maskz_permutexvar_epi32(0xffff, order, _mm512_packus_epi16(_mix(t0, b0, weights), _mix(t1, b1, weights)));
    if (opacity < 255) s = pixelblend::fade512(s, mask);
    const int i = GROUP * g;
    const __mmask16 m = width - i >= GROUP ? 0xffff : static_cast<__mmask16>((1u << (width - i)) - 1);
    uint32_t* d = out + i;
    // The next row's group is fetched as this one is written, spread as the source rows' are.
    if (next) _mm_prefetch(reinterpret_cast<const char*>(next + i), _MM_HINT_T0);
    if (OP == Op::Src || (OP == Op::Over && pixelblend::opaque512(s))) {
      _mm512_mask_storeu_epi32(d, m, s);
      continue;
    }
    const __m512i under = _mm512_maskz_loadu_epi32(m, d);
    _mm512_mask_storeu_epi32(d, m, OP == Op::Add ? _mm512_adds_epu8(s, under) : pixelblend::over512(s, under));
  }
}

}  // namespace

bool ReducingScaler::draw(const UprightScaler::Source& source, const UprightScaler::Inverse& inverse, int x0, int y0,
                          int width, int height, uint32_t* out, ptrdiff_t outStride, Op op, uint8_t opacity) {
  // A tint read on the way is the upright scaler's; a tinted copy is drawn here like any source.
  if (!available() || source.tint != 0xffffffffu || !takes(inverse, x0, y0, width, height)) return false;
  if (width <= 0 || height <= 0) return true;
  if (opacity == 0 && op != Op::Src) return true;
  const int64_t vx0 = _samplePosition(inverse.scaleX, inverse.offsetX, x0);
  const int64_t vy0 = _samplePosition(inverse.scaleY, inverse.offsetY, y0);
  const int groups = (width + GROUP - 1) / GROUP;

  const Columns columns{inverse.scaleX, inverse.offsetX, x0, width};
  if (!_built || !(columns == _columns)) {
    _built = true;
    _columns = columns;
    _window.resize(groups);
    _picks.assign(static_cast<size_t>(groups) * 128, 0);
    _weights.assign(static_cast<size_t>(groups) * 128, 0);
    for (int g = 0; g < groups; ++g) {
      _window[g] = static_cast<int>((vx0 + int64_t(inverse.scaleX) * GROUP * g) >> 16);
      for (int j = 0; j < GROUP && GROUP * g + j < width; ++j) {
        const int64_t vx = vx0 + int64_t(inverse.scaleX) * (GROUP * g + j);
        const int at = static_cast<int>((vx >> 16) - _window[g]);  // 0 to 30
        const int right = static_cast<int>(vx >> 9) & 0x7f;
        for (int c = 0; c < 4; ++c) {
          const size_t k = 128 * size_t(g) + 2 * (4 * j + c);
          // A left weight of 128 does not fit a signed byte: the left pixel twice, at 64 each.
          _picks[k] = static_cast<uint8_t>(4 * at + c);
          _picks[k + 1] = static_cast<uint8_t>(right ? 4 * (at + 1) + c : 4 * at + c);
          _weights[k] = static_cast<uint8_t>(right ? 128 - right : 64);
          _weights[k + 1] = static_cast<uint8_t>(right ? right : 64);
        }
      }
    }
  }
  for (Filtered& f : _rows) {
    f.values.resize(static_cast<size_t>(groups) * 64);
    f.row = INT64_MIN;
  }

  // The groups whose window meets a source row's pixels that are not clear; none for a clear row.
  auto groupsOf = [&](int64_t sourceRow, int& from, int& to) {
    int first = 0, last = source.width - 1;
    if (source.rowSpans) {
      first = source.rowSpans[2 * sourceRow] - source.spanColumn;
      last = source.rowSpans[2 * sourceRow + 1] - source.spanColumn;
    }
    from = 0, to = 0;
    if (first > last) return;
    while (from < groups && _window[from] + WINDOW <= first) ++from;
    to = from;
    while (to < groups && _window[to] <= last) ++to;
  };
  // A source row filtered, reusing the slot that does not hold `keep`; null for a row beyond the source.
  auto filtered = [&](int64_t sourceRow, const Filtered* keep) -> const Filtered* {
    if (sourceRow < 0 || sourceRow >= source.height) return nullptr;
    for (const Filtered& f : _rows)
      if (f.row == sourceRow) return &f;
    Filtered& f = &_rows[0] == keep ? _rows[1] : _rows[0];
    f.row = sourceRow;
    groupsOf(sourceRow, f.from, f.to);
    const int64_t aheadRow = sourceRow + (inverse.scaleY < 0 ? -2 : 2);
    const uint32_t* ahead = aheadRow >= 0 && aheadRow < source.height ? source.pixels + aheadRow * source.stride : nullptr;
    _filterRow(source.pixels + sourceRow * source.stride, ahead, source.width, _window.data(), _picks.data(),
               _weights.data(), f.from, f.to, f.values.data());
    return &f;
  };

  for (int r = 0; r < height; ++r) {
    uint32_t* row = out + r * outStride;
    const int64_t vy = vy0 + int64_t(inverse.scaleY) * r;
    const int64_t topRow = vy >> 16;
    const uint16_t bottomWeight = static_cast<uint16_t>((vy >> 9) & 0x7f);
    const Filtered* top = filtered(topRow, nullptr);
    const Filtered* bottom = bottomWeight ? filtered(topRow + 1, top) : nullptr;
    int from = groups, to = 0;
    for (const Filtered* f : {top, bottom})
      if (f && f->from < f->to) from = std::min(from, f->from), to = std::max(to, f->to);
    if (op == Op::Src) {
      // Every pixel is written: clear beside the groups drawn.
      const int a = from < to ? std::min(width, GROUP * from) : width, b = from < to ? std::min(width, GROUP * to) : width;
      std::fill(row, row + a, 0u);
      std::fill(row + b, row + width, 0u);
    }
    if (from >= to) continue;
    const uint32_t* next = r + 1 < height ? row + outStride : nullptr;
    const uint16_t* t = top ? top->values.data() : nullptr;
    const uint16_t* b = bottom ? bottom->values.data() : nullptr;
    const int tf = top ? top->from : 0, tt = top ? top->to : 0, bf = bottom ? bottom->from : 0, bt = bottom ? bottom->to : 0;
    const uint16_t topWeight = static_cast<uint16_t>(128 - bottomWeight);
    switch (op) {
      case Op::Over:
        _mixRow<Op::Over>(t, tf, tt, b, bf, bt, topWeight, bottomWeight, from, to, width, row, next, opacity);
        break;
      case Op::Add:
        _mixRow<Op::Add>(t, tf, tt, b, bf, bt, topWeight, bottomWeight, from, to, width, row, next, opacity);
        break;
      case Op::Src:
        _mixRow<Op::Src>(t, tf, tt, b, bf, bt, topWeight, bottomWeight, from, to, width, row, next, opacity);
        break;
    }
  }
  return true;
}

#else

bool ReducingScaler::draw(const UprightScaler::Source&, const UprightScaler::Inverse&, int, int, int, int, uint32_t*,
                          ptrdiff_t, Op, uint8_t) {
  return false;
}

#endif

}  // namespace engine
