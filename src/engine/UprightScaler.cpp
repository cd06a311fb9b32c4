#include "engine/UprightScaler.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/PixelBlend.h"
#include "engine/PixelBlendWide.h"

#if defined(__x86_64__) && defined(__SSE2__)
#define SALON_UPRIGHT_X86 1
#include <immintrin.h>
#endif

namespace engine {

namespace {

using Op = UprightScaler::Op;

constexpr int64_t FIXED_HALF = 0x8000;
// Positions beyond this would overflow the compositor's 32-bit stepping; such draws are left to it.
constexpr int64_t FIXED_LIMIT = int64_t(1) << 30;
constexpr int32_t UNKNOWN = -2;
// Column sets whose tables are kept: the figures of a frame and the pieces they are cut in.
constexpr size_t KEPT_TABLES = 16;

// The compositor maps the pixel centre x + 1/2 through the inverse, rounding the fraction's product,
// and samples half a pixel up and left of the result.
int64_t _samplePosition(int32_t scale, int32_t offset, int x) {
  return int64_t(scale) * x + offset + ((int64_t(scale) * FIXED_HALF + FIXED_HALF) >> 16) - FIXED_HALF;
}

// What one row's kernels work from.
struct Row {
  const uint32_t* top;
  const uint32_t* bottom;
  int columnFrom, columnTo;  // the source columns to interpolate vertically (column k is slot k + 2)
  int pairFrom, pairTo;      // the slots to pair with their next
  uint16_t topWeight, bottomWeight;
  uint32_t tint;  // 0xffffffff: none
  uint16_t* vertical;
  uint16_t* pairs;
  const int32_t* slot;
  const uint32_t* weights;        // plain
  const uint32_t* weightVectors;  // vector kernels
  const uint16_t* lanes;          // widest kernel: per group of eight, where each pair lane comes from
  const int32_t* windows;         // widest kernel: per group of eight, its first slot
  uint32_t* out;
  int from, to;  // the destination columns to draw; `from` a multiple of eight
  Op op;
  uint32_t opacity;
};

uint32_t _blend(uint32_t s, uint32_t d, Op op, uint32_t opacity) {
  if (opacity < 255) s = pixelblend::scale(s, opacity);
  switch (op) {
    case Op::Src:
      return s;
    case Op::Add:
      return pixelblend::saturatingAdd(s, d);
    case Op::Over:
      break;
  }
  return pixelblend::over(s, d);
}

// The first (last) pixel in [from, to) that is not clear, or `to` (`from - 1`); sixteen at a time over
// the clear margins around a figure.
int _firstNotClear(const uint32_t* p, int from, int to) {
  int i = from;
#if SALON_UPRIGHT_X86
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= to; i += 16) {
    const __m128i* q = reinterpret_cast<const __m128i*>(p + i);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(q), _mm_loadu_si128(q + 1)),
                                     _mm_or_si128(_mm_loadu_si128(q + 2), _mm_loadu_si128(q + 3)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) != 0xffff) break;
  }
#endif
  while (i < to && p[i] == 0) ++i;
  return i;
}

int _lastNotClear(const uint32_t* p, int from, int to) {
  int i = to;
#if SALON_UPRIGHT_X86
  const __m128i zero = _mm_setzero_si128();
  for (; i - 16 >= from; i -= 16) {
    const __m128i* q = reinterpret_cast<const __m128i*>(p + i - 16);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(q), _mm_loadu_si128(q + 1)),
                                     _mm_or_si128(_mm_loadu_si128(q + 2), _mm_loadu_si128(q + 3)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) != 0xffff) break;
  }
#endif
  while (i > from && p[i - 1] == 0) --i;
  return i - 1;
}

void _verticalPlain(const Row& r, int from) {
  uint16_t* v = r.vertical + 8;
  const bool tinted = r.tint != 0xffffffffu;
  auto channel = [&](uint32_t p, int c) {
    const uint32_t x = (p >> (8 * c)) & 0xff;
    return tinted ? pixelblend::mul(x, (r.tint >> (8 * c)) & 0xff) : x;
  };
  for (int k = from; k < r.columnTo; ++k)
    for (int c = 0; c < 4; ++c)
      v[4 * k + c] = static_cast<uint16_t>(channel(r.top[k], c) * r.topWeight + channel(r.bottom[k], c) * r.bottomWeight);
}

// The tint's channels as 16-bit lanes in a pixel's order (blue, green, red, alpha).
uint64_t _tintLanes(uint32_t tint) {
  return uint64_t(tint & 0xff) | uint64_t((tint >> 8) & 0xff) << 16 | uint64_t((tint >> 16) & 0xff) << 32 |
         uint64_t(tint >> 24) << 48;
}

void _rowPlain(const Row& r) {
  for (int i = r.from; i < r.to; ++i) {
    const uint16_t* l = r.vertical + 4 * r.slot[i];
    const uint32_t wl = r.weights[i] & 0xffff, wr = r.weights[i] >> 16;
    uint32_t s = 0;
    for (int c = 0; c < 4; ++c) s |= ((l[c] * wl + l[c + 4] * wr) >> 14) << (8 * c);
    r.out[i] = _blend(s, r.out[i], r.op, r.opacity);
  }
}

#if SALON_UPRIGHT_X86

// ---- 128-bit vectors (SSE2, every x86-64) ----

__m128i _mul128(__m128i x16, __m128i m16) {
  return _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(x16, m16), _mm_set1_epi16(0x80)), _mm_set1_epi16(0x101));
}

__m128i _alphas128(__m128i x16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x16, 0xff), 0xff); }

// Four pixels blended onto four, as the compositor's vector paths do.
__m128i _blend128(__m128i s, __m128i d, Op op) {
  if (op == Op::Src) return s;
  if (op == Op::Add) return _mm_adds_epu8(s, d);
  // No shortcuts for clear or opaque pixels: at a figure's soft edges they cost more in mispredicted
  // branches than they save, and the arithmetic gives them exactly.
  const __m128i zero = _mm_setzero_si128();
  const __m128i ff = _mm_set1_epi16(0xff);
  const __m128i lo = _mul128(_mm_unpacklo_epi8(d, zero), _mm_xor_si128(_alphas128(_mm_unpacklo_epi8(s, zero)), ff));
  const __m128i hi = _mul128(_mm_unpackhi_epi8(d, zero), _mm_xor_si128(_alphas128(_mm_unpackhi_epi8(s, zero)), ff));
  return _mm_adds_epu8(s, _mm_packus_epi16(lo, hi));
}

__m128i _load128(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
void _store128(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

template <Op OP>
void _horizontalNarrow(const Row& r) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i mask = _mm_set1_epi16(static_cast<int16_t>(r.opacity));
  const uint16_t* pairs = r.pairs;
  const int32_t* slot = r.slot;
  const uint32_t* weights = r.weightVectors;
  uint32_t* out = r.out;
  const int width = r.to;
  const bool faded = r.opacity < 255;
  for (int i = r.from; i < width; i += 4) {
    __m128i p[4];
    for (int j = 0; j < 4; ++j)
      p[j] = _mm_srli_epi32(_mm_madd_epi16(_load128(pairs + 8 * slot[i + j]), _load128(weights + 4 * (i + j))), 14);
    __m128i s = _mm_packus_epi16(_mm_packs_epi32(p[0], p[1]), _mm_packs_epi32(p[2], p[3]));
    if (faded)
      s = _mm_packus_epi16(_mul128(_mm_unpacklo_epi8(s, zero), mask), _mul128(_mm_unpackhi_epi8(s, zero), mask));
    uint32_t* d = out + i;
    if (width - i >= 4) {
      _store128(d, _blend128(s, _load128(d), OP));
      continue;
    }
    uint32_t tail[4] = {};
    std::memcpy(tail, d, sizeof(uint32_t) * (width - i));
    _store128(tail, _blend128(s, _load128(tail), OP));
    std::memcpy(d, tail, sizeof(uint32_t) * (width - i));
  }
}

void _verticalNarrow(const Row& r) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i wt = _mm_set1_epi16(static_cast<int16_t>(r.topWeight));
  const __m128i wb = _mm_set1_epi16(static_cast<int16_t>(r.bottomWeight));
  uint16_t* v = r.vertical + 8;
  const bool tinted = r.tint != 0xffffffffu;
  const __m128i tint = _mm_set1_epi64x(static_cast<int64_t>(_tintLanes(r.tint)));
  auto lanes = [&](__m128i x16) { return tinted ? _mul128(x16, tint) : x16; };
  int k = r.columnFrom;
  for (; k + 4 <= r.columnTo; k += 4) {
    const __m128i t = _load128(r.top + k), b = _load128(r.bottom + k);
    _store128(v + 4 * k, _mm_add_epi16(_mm_mullo_epi16(lanes(_mm_unpacklo_epi8(t, zero)), wt),
                                       _mm_mullo_epi16(lanes(_mm_unpacklo_epi8(b, zero)), wb)));
    _store128(v + 4 * k + 8, _mm_add_epi16(_mm_mullo_epi16(lanes(_mm_unpackhi_epi8(t, zero)), wt),
                                           _mm_mullo_epi16(lanes(_mm_unpackhi_epi8(b, zero)), wb)));
  }
  _verticalPlain(r, k);
  // Each slot interleaved with the next, channel by channel: one multiply-add per pixel then.
  for (int s = r.pairFrom; s < r.pairTo; s += 2) {
    const __m128i lo = _load128(r.vertical + 4 * s), hi = _load128(r.vertical + 4 * s + 4);
    _store128(r.pairs + 8 * s, _mm_unpacklo_epi16(lo, hi));
    _store128(r.pairs + 8 * s + 8, _mm_unpackhi_epi16(lo, hi));
  }
}

void _rowNarrow(const Row& r) {
  switch (r.op) {
    case Op::Over:
      return _horizontalNarrow<Op::Over>(r);
    case Op::Add:
      return _horizontalNarrow<Op::Add>(r);
    case Op::Src:
      return _horizontalNarrow<Op::Src>(r);
  }
}

// ---- 256-bit vectors (AVX2, chosen at run time) ----

#define SALON_AVX2 __attribute__((target("avx2")))

SALON_AVX2_INLINE __m256i _blend256(__m256i s, __m256i d, Op op) {
  if (op == Op::Src) return s;
  if (op == Op::Add) return pixelblend::add256(s, d);
  // Eight opaque samples (a figure's middle, in long runs) are copied.
  return pixelblend::opaque256(s) ? s : pixelblend::over256(s, d);
}

SALON_AVX2 __m256i _load256(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
SALON_AVX2 void _store256(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
SALON_AVX2 __m256i _load2x128(const void* low, const void* high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_load128(low)), _load128(high), 1);
}

// Eight filtered pixels, faded, onto the destination's next `left` (all eight when there are). Always
// inlined: a call per eight pixels, its vectors passed through memory, cost the kernels a fifth.
template <Op OP>
__attribute__((always_inline)) SALON_AVX2 inline void _put256(uint32_t* d, int left, __m256i s, bool faded, __m256i mask) {
  if (faded) s = pixelblend::fade256(s, mask);
  if (left >= 8) {
    _store256(d, _blend256(s, _load256(d), OP));
    return;
  }
  uint32_t tail[8] = {};
  std::memcpy(tail, d, sizeof(uint32_t) * left);
  _store256(tail, _blend256(s, _load256(tail), OP));
  std::memcpy(d, tail, sizeof(uint32_t) * left);
}

template <Op OP>
SALON_AVX2 void _horizontalWide(const Row& r) {
  const __m256i mask = _mm256_set1_epi16(static_cast<int16_t>(r.opacity));
  const uint16_t* pairs = r.pairs;
  const int32_t* slot = r.slot;
  const uint32_t* weights = r.weightVectors;
  uint32_t* out = r.out;
  const int width = r.to;
  const bool faded = r.opacity < 255;
  for (int i = r.from; i < width; i += 8) {
    // Pixel j of the group in the low lane, j + 4 in the high one, so that packing puts them in order.
    __m256i p[4];
    for (int j = 0; j < 4; ++j)
      p[j] = _mm256_srli_epi32(_mm256_madd_epi16(_load2x128(pairs + 8 * slot[i + j], pairs + 8 * slot[i + j + 4]),
                                                 _load256(weights + 4 * i + 8 * j)),
                               14);
    __m256i s = _mm256_packus_epi16(_mm256_packs_epi32(p[0], p[1]), _mm256_packs_epi32(p[2], p[3]));
    _put256<OP>(out + i, width - i, s, faded, mask);
  }
}

SALON_AVX2 void _verticalWide(const Row& r, bool pair) {
  const __m256i wt = _mm256_set1_epi16(static_cast<int16_t>(r.topWeight));
  const __m256i wb = _mm256_set1_epi16(static_cast<int16_t>(r.bottomWeight));
  uint16_t* v = r.vertical + 8;
  const bool tinted = r.tint != 0xffffffffu;
  const __m256i tint = _mm256_set1_epi64x(static_cast<int64_t>(_tintLanes(r.tint)));
  int k = r.columnFrom;
  for (; k + 4 <= r.columnTo; k += 4) {
    __m256i t = _mm256_cvtepu8_epi16(_load128(r.top + k)), b = _mm256_cvtepu8_epi16(_load128(r.bottom + k));
    if (tinted) t = pixelblend::mul256(t, tint), b = pixelblend::mul256(b, tint);
    _store256(v + 4 * k, _mm256_add_epi16(_mm256_mullo_epi16(t, wt), _mm256_mullo_epi16(b, wb)));
  }
  _verticalPlain(r, k);
  if (!pair) return;
  // Within each 128-bit lane: slots s, s + 2 beside s + 1, s + 3; the lanes are put back in order.
  for (int s = r.pairFrom; s < r.pairTo; s += 4) {
    const __m256i lo = _load256(r.vertical + 4 * s), hi = _load256(r.vertical + 4 * s + 4);
    const __m256i even = _mm256_unpacklo_epi16(lo, hi), odd = _mm256_unpackhi_epi16(lo, hi);
    _store256(r.pairs + 8 * s, _mm256_permute2x128_si256(even, odd, 0x20));
    _store256(r.pairs + 8 * s + 16, _mm256_permute2x128_si256(even, odd, 0x31));
  }
}

SALON_AVX2 void _rowWide(const Row& r) {
  switch (r.op) {
    case Op::Over:
      return _horizontalWide<Op::Over>(r);
    case Op::Add:
      return _horizontalWide<Op::Add>(r);
    case Op::Src:
      return _horizontalWide<Op::Src>(r);
  }
}

// ---- 512-bit vectors (AVX-512BW, chosen at run time) ----

#define SALON_AVX512 __attribute__((target("avx2,avx512f,avx512bw")))

// Eight pixels straight from the vertical row: the sixteen slots they read are two registers, and one
// permute a register of four pixels puts each channel's left and right side by side. No pairing
// pass, and no load a pixel.
__attribute__((always_inline)) SALON_AVX512 inline __m256i _filterWidest(const Row& r, int g) {
  const uint16_t* window = r.vertical + 4 * r.windows[g];
  const __m512i low = _mm512_loadu_si512(window), high = _mm512_loadu_si512(window + 32);
  const uint16_t* lanes = r.lanes + 64 * g;
  const uint32_t* weights = r.weightVectors + 32 * g;
  // Pixels 0, 2, 4, 6 in the first, 1, 3, 5, 7 in the second, so that packing puts them in order.
  const __m512i even = _mm512_permutex2var_epi16(low, _mm512_loadu_si512(lanes), high);
  const __m512i odd = _mm512_permutex2var_epi16(low, _mm512_loadu_si512(lanes + 32), high);
  // Shifted and narrowed under full masks: the unmasked forms' undefined filler trips the compiler's warnings.
  const __m512i s0 = _mm512_maskz_srli_epi32(0xffff, _mm512_madd_epi16(even, _mm512_loadu_si512(weights)), 14);
  const __m512i s1 = _mm512_maskz_srli_epi32(0xffff, _mm512_madd_epi16(odd, _mm512_loadu_si512(weights + 16)), 14);
  return _mm512_maskz_cvtepi16_epi8(0xffffffff, _mm512_packs_epi32(s0, s1));
}

// Sixteen pixels a step, two groups of eight, blended together; the row's last few masked. The group
// past the row's last is padding that weighs nothing.
template <Op OP>
SALON_AVX512 void _horizontalWidest(const Row& r) {
  const __m512i mask = _mm512_set1_epi16(static_cast<int16_t>(r.opacity));
  const bool faded = r.opacity < 255;
  const int width = r.to;
  for (int i = r.from; i < width; i += 16) {
    const int g = i >> 3;
    __m512i s = _mm512_maskz_inserti64x4(0xff, _mm512_castsi256_si512(_filterWidest(r, g)), _filterWidest(r, g + 1), 1);
    if (faded) s = pixelblend::fade512(s, mask);
    const __mmask16 m = width - i >= 16 ? 0xffff : static_cast<__mmask16>((1u << (width - i)) - 1);
    uint32_t* d = r.out + i;
    if (OP == Op::Src) {
      _mm512_mask_storeu_epi32(d, m, s);
      continue;
    }
    // Sixteen opaque samples (a figure's middle, in long runs) are copied.
    if (OP == Op::Over && pixelblend::opaque512(s)) {
      _mm512_mask_storeu_epi32(d, m, s);
      continue;
    }
    const __m512i under = _mm512_maskz_loadu_epi32(m, d);
    _mm512_mask_storeu_epi32(d, m, OP == Op::Add ? _mm512_adds_epu8(s, under) : pixelblend::over512(s, under));
  }
}

// Eight columns a step; the last few as the plain kernel does them.
SALON_AVX512 void _verticalWidest(const Row& r) {
  const __m512i wt = _mm512_set1_epi16(static_cast<int16_t>(r.topWeight));
  const __m512i wb = _mm512_set1_epi16(static_cast<int16_t>(r.bottomWeight));
  uint16_t* v = r.vertical + 8;
  const bool tinted = r.tint != 0xffffffffu;
  const __m512i tint = _mm512_set1_epi64(static_cast<int64_t>(_tintLanes(r.tint)));
  int k = r.columnFrom;
  for (; k + 8 <= r.columnTo; k += 8) {
    __m512i t = _mm512_cvtepu8_epi16(_load256(r.top + k)), b = _mm512_cvtepu8_epi16(_load256(r.bottom + k));
    if (tinted) t = pixelblend::mul512(t, tint), b = pixelblend::mul512(b, tint);
    _mm512_storeu_si512(v + 4 * k, _mm512_add_epi16(_mm512_mullo_epi16(t, wt), _mm512_mullo_epi16(b, wb)));
  }
  _verticalPlain(r, k);
}

SALON_AVX512 void _rowWidest(const Row& r) {
  switch (r.op) {
    case Op::Over:
      return _horizontalWidest<Op::Over>(r);
    case Op::Add:
      return _horizontalWidest<Op::Add>(r);
    case Op::Src:
      return _horizontalWidest<Op::Src>(r);
  }
}

#endif

}  // namespace

bool UprightScaler::available(Kernel kernel) {
  switch (kernel) {
    case Kernel::Best:
    case Kernel::Plain:
      return true;
#if SALON_UPRIGHT_X86
    case Kernel::Narrow:
      return true;
    case Kernel::Wide:
      return __builtin_cpu_supports("avx2");
    case Kernel::Widest:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#else
    case Kernel::Narrow:
    case Kernel::Wide:
    case Kernel::Widest:
      return false;
#endif
  }
  return false;
}

UprightScaler::Tables& UprightScaler::_tablesFor(const Columns& columns, bool& fresh) {
  auto found = std::find_if(_tables.begin(), _tables.end(), [&](const Tables& t) { return t.columns == columns; });
  fresh = found == _tables.end();
  if (fresh) {
    // The set drawn longest ago makes room, its memory reused.
    if (_tables.size() < KEPT_TABLES) _tables.emplace_back();
    found = _tables.end() - 1;
    found->columns = columns;
  }
  std::rotate(_tables.begin(), found, found + 1);
  return _tables.front();
}

UprightScaler::UprightScaler(Kernel kernel) : _kernel(kernel) {
  if (_kernel == Kernel::Best) {
    _kernel = Kernel::Plain;
    for (Kernel k : {Kernel::Narrow, Kernel::Wide, Kernel::Widest})
      if (available(k)) _kernel = k;
  }
  if (!available(_kernel)) _kernel = Kernel::Plain;
}

std::optional<UprightScaler::Inverse> UprightScaler::upright(const int32_t (&m)[3][3]) {
  if (m[0][1] != 0 || m[1][0] != 0 || m[2][0] != 0 || m[2][1] != 0 || m[2][2] != 0x10000) return std::nullopt;
  if (m[0][0] == 0 || m[1][1] == 0) return std::nullopt;
  return Inverse{m[0][0], m[0][2], m[1][1], m[1][2]};
}

bool UprightScaler::takes(const Inverse& inverse, int x0, int y0, int width, int height) {
  if (std::abs(int64_t(inverse.scaleX)) > 5 * FIXED_HALF) return false;
  if (width <= 0 || height <= 0) return true;
  const int64_t vx0 = _samplePosition(inverse.scaleX, inverse.offsetX, x0);
  const int64_t vy0 = _samplePosition(inverse.scaleY, inverse.offsetY, y0);
  for (int64_t v : {vx0, vx0 + int64_t(inverse.scaleX) * (width - 1), vy0, vy0 + int64_t(inverse.scaleY) * (height - 1)})
    if (v <= -FIXED_LIMIT || v >= FIXED_LIMIT) return false;
  return true;
}

bool UprightScaler::draw(const Source& source, const Inverse& inverse, int x0, int y0, int width, int height,
                         uint32_t* out, ptrdiff_t outStride, Op op, uint8_t opacity) {
  if (!takes(inverse, x0, y0, width, height)) return false;
  if (width <= 0 || height <= 0) return true;
  if (opacity == 0 && op != Op::Src) return true;
  const int64_t vx0 = _samplePosition(inverse.scaleX, inverse.offsetX, x0);
  const int64_t vy0 = _samplePosition(inverse.scaleY, inverse.offsetY, y0);
  const int64_t vx1 = vx0 + int64_t(inverse.scaleX) * (width - 1);

  // The source columns any destination pixel reads.
  const int64_t firstColumn = std::min(vx0, vx1) >> 16, lastColumn = (std::max(vx0, vx1) >> 16) + 1;
  const int cmin = static_cast<int>(std::max<int64_t>(0, firstColumn));
  const int cmax = static_cast<int>(std::min<int64_t>(source.width - 1, lastColumn));
  const int n = std::max(0, cmax - cmin + 1);
  if (n == 0) {
    // The whole box lies beside the source: transparent.
    if (op == Op::Src)
      for (int r = 0; r < height; ++r) std::fill_n(out + r * outStride, width, 0u);
    return true;
  }

  // Slots 0 and 1 are transparent columns left of the source, n + 2 and n + 3 right of it, so that a
  // column's slot grows (or, flipped, shrinks) with the column, and a column reading no source pixel
  // reads a transparent pair.
  const int padded = (width + 7) & ~7;
  const int rightPair = n + 2;
  // The column tables hold for every draw of the same columns: a layer filled a few rows at a time,
  // or a frame drawn in bands, builds them once.
  const Columns columns{inverse.scaleX, inverse.offsetX, x0, width, source.width};
  bool fresh = false;
  Tables& tables = _tablesFor(columns, fresh);
  Kernel& kernel = tables.kernel;
  if (fresh) {
    std::vector<int32_t>& slots = tables.slot;
    std::vector<uint32_t>& weights = tables.weights;
    slots.resize(padded);
    weights.resize(padded);
    for (int i = 0; i < padded; ++i) {
      if (i >= width) {
        slots[i] = rightPair;
        weights[i] = 0;
        continue;
      }
      const int64_t vx = vx0 + int64_t(inverse.scaleX) * i;
      const int64_t left = vx >> 16;
      const uint32_t right = static_cast<uint32_t>(vx >> 9) & 0x7f;
      slots[i] = left < cmin - 1 ? 0 : left > cmax ? rightPair : static_cast<int>(left - cmin + 2);
      weights[i] = (128 - right) | right << 16;
    }
    // Per slot s: the first column whose slot is s or more (rising) or s or less (flipped); slots run
    // with the columns, so those columns are a prefix (a suffix) of them.
    std::vector<int32_t>& firstColumn = tables.firstColumn;
    firstColumn.resize(static_cast<size_t>(rightPair) + 2);
    if (inverse.scaleX > 0) {
      int i = 0;
      for (int s = 0; s <= rightPair + 1; ++s) {
        while (i < width && slots[i] < s) ++i;
        firstColumn[s] = i;
      }
    } else {
      int i = width;
      for (int s = 0; s <= rightPair + 1; ++s) {
        while (i > 0 && slots[i - 1] <= s) --i;
        firstColumn[s] = i;
      }
    }
    // The widest kernel reads each group of eight from sixteen slots: not for shrinks that spread a
    // group wider; those go to the wide kernel.
    kernel = _kernel;
    std::vector<int32_t>& windows = tables.windows;
    if (kernel == Kernel::Widest) {
      windows.resize(padded / 8);
      for (int g = 0; g < padded / 8 && kernel == Kernel::Widest; ++g) {
        const int last = std::min(width, 8 * g + 8) - 1;
        const int low = std::min(slots[8 * g], slots[last]), high = std::max(slots[8 * g], slots[last]) + 1;
        if (high - low >= 16) kernel = Kernel::Wide;
        windows[g] = low;
      }
    }
    if (kernel == Kernel::Widest) {
      // Pixel 2k of a group in the first register's lane k, pixel 2k + 1 in the second's; each
      // channel c as its left and right slot's lanes, side by side. Padding pixels weigh nothing, and
      // one more group of them lets the kernel take two groups a step.
      windows.push_back(rightPair);
      tables.lanes.assign(static_cast<size_t>(padded + 8) * 8, 0);
      tables.weightVectors.assign(static_cast<size_t>(padded + 8) * 4, 0);
      for (int i = 0; i < padded; ++i) {
        const int g = i / 8, j = i % 8;
        const int at = 8 * g + (j % 2) * 4 + j / 2;  // in pixels of four lanes
        const int from = i < width ? 4 * (slots[i] - windows[g]) : 0;
        for (int c = 0; c < 4; ++c) {
          tables.lanes[8 * at + 2 * c] = static_cast<uint16_t>(from + c);
          tables.lanes[8 * at + 2 * c + 1] = static_cast<uint16_t>(i < width ? from + 4 + c : 0);
        }
        std::fill_n(tables.weightVectors.begin() + 4 * at, 4, weights[i]);
      }
    } else if (kernel != Kernel::Plain) {
      // Each column's weight pair repeated over a pixel's four channels; in groups of eight for the
      // wide kernel, which takes columns j and j + 4 together.
      tables.weightVectors.resize(static_cast<size_t>(padded) * 4);
      for (int i = 0; i < padded; ++i) {
        const int g = i & ~7, j = i & 7;
        const int at = kernel == Kernel::Wide ? g + (j < 4 ? 2 * j : 2 * (j - 4) + 1) : i;
        std::fill_n(tables.weightVectors.begin() + 4 * at, 4, weights[i]);
      }
    }
  }
  // Past the right pair, room for a window of sixteen slots.
  _vertical.assign(static_cast<size_t>(n + 20) * 4, 0);
  _pairs.resize(static_cast<size_t>(n + 10) * 8);
  const int32_t* slot = tables.slot.data();
  const bool rising = inverse.scaleX > 0;

  // Each source row's first and last pixel that is not clear: as the source gives them, else found when a
  // row first needs it.
  if (!source.rowSpans) _spans.assign(static_cast<size_t>(source.height) * 2, UNKNOWN);
  auto span = [&](int64_t sourceRow, int& first, int& last) {
    int32_t f, l;
    if (source.rowSpans) {
      const int32_t* given = source.rowSpans + 2 * sourceRow;
      f = std::max(cmin, given[0] - source.spanColumn);
      l = std::min(cmax, given[1] - source.spanColumn);
    } else {
      int32_t* known = _spans.data() + 2 * sourceRow;
      if (known[0] == UNKNOWN) {
        const uint32_t* p = source.pixels + sourceRow * source.stride;
        const int found = _firstNotClear(p, cmin, cmax + 1);
        known[0] = found, known[1] = found > cmax ? cmin - 1 : _lastNotClear(p, found, cmax + 1);
      }
      f = known[0], l = known[1];
    }
    if (f > l) return;
    first = std::min(first, static_cast<int>(f));
    last = std::max(last, static_cast<int>(l));
  };

  Row row{};
  row.vertical = _vertical.data();
  row.pairs = _pairs.data();
  row.slot = slot;
  row.weights = tables.weights.data();
  row.weightVectors = tables.weightVectors.data();
  row.lanes = tables.lanes.data();
  row.windows = tables.windows.data();
  row.op = op;
  row.opacity = opacity;
  row.tint = source.tint | 0xff000000u;
  // The vertical slots written by the last row: every other slot is transparent.
  int writtenFrom = 0, writtenTo = 0;
  for (int r = 0; r < height; ++r) {
    row.out = out + r * outStride;
    const int64_t vy = vy0 + int64_t(inverse.scaleY) * r;
    const int64_t topRow = vy >> 16;
    const uint32_t bottomWeight = static_cast<uint32_t>(vy >> 9) & 0x7f;
    const bool hasTop = topRow >= 0 && topRow < source.height;
    const bool hasBottom = topRow + 1 >= 0 && topRow + 1 < source.height;
    // The source columns this row reads, only those with a pixel that is not clear (figures stand in
    // clear margins): a transparent sample changes nothing under OVER and ADD, and SRC writes it clear.
    int first = cmax + 1, last = cmin - 1;
    if (hasTop) span(topRow, first, last);
    if (hasBottom && bottomWeight) span(topRow + 1, first, last);
    if (first > last) {
      if (op == Op::Src) std::fill(row.out, row.out + width, 0u);
      continue;
    }
    const uint32_t* top = hasTop ? source.pixels + topRow * source.stride : nullptr;
    const uint32_t* bottom = hasBottom ? source.pixels + (topRow + 1) * source.stride : nullptr;
    row.top = (top ? top : bottom) + cmin;
    row.bottom = (bottom ? bottom : top) + cmin;
    row.topWeight = static_cast<uint16_t>(top ? 128 - bottomWeight : 0);
    row.bottomWeight = static_cast<uint16_t>(bottom ? bottomWeight : 0);
    const int lo = first - cmin + 2, hi = last - cmin + 2;  // slots

    // Destination columns whose pair (slot, slot + 1) meets [lo, hi]: from the first column reaching
    // slot lo - 1 to the first reaching past hi (rising; flipped, the other way round).
    {
      const int32_t* reaching = tables.firstColumn.data();
      const int a = rising ? reaching[lo - 1] : reaching[hi];
      row.from = a & ~7;
      row.to = std::max(a, rising ? reaching[hi + 1] : reaching[lo - 2]);
    }
    if (op == Op::Src) {
      std::fill(row.out, row.out + row.from, 0u);
      std::fill(row.out + row.to, row.out + width, 0u);
    }
    if (row.from >= row.to) continue;

    // Slots written before and outside this row's are cleared, then this row's interpolated.
    auto clearSlots = [&](int from, int to) {
      if (from < to) std::fill(_vertical.data() + 4 * from, _vertical.data() + 4 * to, uint16_t(0));
    };
    clearSlots(writtenFrom, std::min(writtenTo, lo));
    clearSlots(std::max(writtenFrom, hi + 1), writtenTo);
    writtenFrom = lo, writtenTo = hi + 1;
    row.columnFrom = lo - 2, row.columnTo = hi - 1;
    // The pairs the drawn columns' groups of eight read, whole groups included.
    const int end = std::min(padded, (row.to + 7) & ~7);
    const int s0 = slot[row.from], s1 = slot[std::min(end, width) - 1];
    row.pairFrom = std::min(s0, s1);
    row.pairTo = std::max({s0, s1, end > width ? rightPair : 0}) + 1;
#if SALON_UPRIGHT_X86
    // The next row's pixels are fetched while this one is drawn: rows lie a frame's width apart, too
    // far for the processor to guess, and a frame is far larger than its caches. About a third of
    // the time of a large draw.
    if (r + 1 < height) {
      for (int i = row.from; i < row.to + 15; i += 16)
        _mm_prefetch(reinterpret_cast<const char*>(row.out + outStride + i), _MM_HINT_T0);
      // So are the source rows the next row reads first: the rows are a figure's, drawn once a
      // frame, and come from memory as often as not.
      const int64_t next = (vy + inverse.scaleY) >> 16;
      for (int64_t sourceRow : {next, next + 1}) {
        if (sourceRow == topRow || sourceRow == topRow + 1 || sourceRow < 0 || sourceRow >= source.height) continue;
        const uint32_t* p = source.pixels + sourceRow * source.stride + first;
        for (int k = 0; k < last - first + 16; k += 16) _mm_prefetch(reinterpret_cast<const char*>(p + k), _MM_HINT_T0);
      }
    }
#endif
    switch (kernel) {
#if SALON_UPRIGHT_X86
      case Kernel::Widest:
        _verticalWidest(row);
        _rowWidest(row);
        break;
      case Kernel::Wide:
        _verticalWide(row, true);
        _rowWide(row);
        break;
      case Kernel::Narrow:
        _verticalNarrow(row);
        _rowNarrow(row);
        break;
#endif
      default:
        _verticalPlain(row, row.columnFrom);
        _rowPlain(row);
    }
  }
  return true;
}

}  // namespace engine
