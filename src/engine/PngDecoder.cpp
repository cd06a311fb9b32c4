#include "engine/PngDecoder.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

constexpr uint8_t _SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// No content chunk comes near it; past it the general decoder's own length rules decide.
constexpr uint32_t _MAX_CHUNK_BYTES = 8000000;

uint32_t _be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

bool _is(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

bool _validName(const uint8_t* type) {
  for (int i = 0; i < 4; ++i) {
    const uint8_t c = type[i] | 0x20;
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

struct _Header {
  uint32_t width = 0, height = 0;
  int channels = 0;
};

// The image stream's bytes, joined when they come in several chunks, and the header; false for a file
// this path leaves to the general decoder.
bool _readChunks(const uint8_t* data, size_t size, _Header& header, std::vector<uint8_t>& joined,
                 const uint8_t*& stream, size_t& streamBytes) {
  if (size < sizeof _SIGNATURE || std::memcmp(data, _SIGNATURE, sizeof _SIGNATURE) != 0) return false;
  enum { BEFORE, IN, AFTER } images = BEFORE;
  const uint8_t* first = nullptr;
  size_t parts = 0;
  bool sawHeader = false;
  for (size_t at = sizeof _SIGNATURE;;) {
    if (size - at < 12) return false;  // no end chunk
    const uint32_t length = _be32(data + at);
    if (length > _MAX_CHUNK_BYTES || length > size - at - 12) return false;
    const uint8_t* type = data + at + 4;
    const uint8_t* body = type + 4;
    if (!_validName(type) || libdeflate_crc32(0, type, length + 4) != _be32(body + length)) return false;
    at += 12 + static_cast<size_t>(length);
    if (!sawHeader) {
      // 8 bits a sample, RGB or RGBA, the one compression and filter method, not interlaced.
      if (!_is(type, "IHDR") || length != 13 || body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[10] != 0 ||
          body[11] != 0 || body[12] != 0)
        return false;
      header.width = _be32(body);
      header.height = _be32(body + 4);
      header.channels = body[9] == 6 ? 4 : 3;
      if (header.width == 0 || header.height == 0) return false;
      sawHeader = true;
      continue;
    }
    if (_is(type, "IDAT")) {
      if (images == AFTER) return false;
      images = IN;
      if (parts++ == 0) {
        first = body, streamBytes = length;
      } else {
        if (parts == 2) joined.assign(first, first + streamBytes);
        joined.insert(joined.end(), body, body + length);
      }
      continue;
    }
    if (images == IN) images = AFTER;
    if (_is(type, "IEND")) break;
    // A transparent colour, a palette, a second header or a chunk the format has no place for: the
    // general decoder decides what they mean.
    const bool critical = (type[0] & 0x20) == 0;
    if (critical || _is(type, "tRNS")) return false;
  }
  if (parts == 0) return false;
  stream = parts == 1 ? first : joined.data();
  if (parts > 1) streamBytes = joined.size();
  // A window below 32 KB is one the general decoder holds the stream to, and this one does not.
  return streamBytes >= 2 && (stream[0] >> 4) == 7;
}

// The predictor that is nearest to left + above - upper left; ties go to left, then above.
int _paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// One row's samples from its filtered bytes and the row above (zeros above the first); `BPP` bytes a
// pixel, known here so that the loops over a pixel's samples unroll.
template <int BPP>
bool _unfilter(uint8_t filter, const uint8_t* in, const uint8_t* above, uint8_t* out, size_t n) {
  switch (filter) {
    case 0:
      std::memcpy(out, in, n);
      return true;
    case 1:
      std::memcpy(out, in, BPP);
      for (size_t i = BPP; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + out[i - BPP]);
      return true;
    case 2:
      for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + above[i]);
      return true;
    case 3:
      for (int i = 0; i < BPP; ++i) out[i] = static_cast<uint8_t>(in[i] + (above[i] >> 1));
      for (size_t i = BPP; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + ((out[i - BPP] + above[i]) >> 1));
      return true;
    case 4:
      for (int i = 0; i < BPP; ++i) out[i] = static_cast<uint8_t>(in[i] + above[i]);
      for (size_t i = BPP; i < n; i += BPP)
        for (int k = 0; k < BPP; ++k)
          out[i + k] = static_cast<uint8_t>(in[i + k] + _paeth(out[i + k - BPP], above[i + k], above[i + k - BPP]));
      return true;
    default:
      return false;
  }
}

// The same rounding as every other decoded image's, without branches so that the row's loop runs in
// vector lanes: at alpha 255 and 0 the sum gives the sample and 0 all the same.
uint32_t _premultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

// Rows unfiltered between two pauses of a decoder that gives way: a few hundredths of a millisecond.
constexpr size_t _PAUSE_ROWS = 64;

template <int BPP>
bool _decodeRows(const uint8_t* filtered, uint32_t* words, size_t w, size_t h, const DecodePause& pause) {
  const size_t rowBytes = w * BPP;
  std::vector<uint8_t> rows(2 * rowBytes);
  uint8_t* above = rows.data();
  uint8_t* row = above + rowBytes;
  std::memset(above, 0, rowBytes);
  for (size_t y = 0; y < h; ++y) {
    if (pause && y % _PAUSE_ROWS == 0 && !pause()) return false;
    const uint8_t* in = filtered + y * (rowBytes + 1);
    if (!_unfilter<BPP>(in[0], in + 1, above, row, rowBytes)) return false;
    uint32_t* out = words + y * w;
    for (size_t x = 0; x < w; ++x) {
      const uint8_t* p = row + BPP * x;
      out[x] = BPP == 4 ? _premultiplied(p[0], p[1], p[2], p[BPP - 1])
                        : 0xff000000u | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    std::swap(above, row);
  }
  return true;
}

// Inflated a piece at a time, with a pause between pieces, for a decoder behind the game: the one call
// below takes some milliseconds for a full-screen picture. The same checks: the whole stream, to the
// last byte and checksum, gives exactly the rows.
constexpr size_t _PIECE_BYTES = 64 << 10;

bool _inflateInPieces(const uint8_t* stream, size_t streamBytes, uint8_t* out, size_t outBytes,
                      const DecodePause& pause) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(stream);
  z.avail_in = static_cast<uInt>(streamBytes);
  z.next_out = out;
  int status = Z_OK;
  for (size_t left = outBytes; status == Z_OK; left = outBytes - z.total_out) {
    z.avail_out = static_cast<uInt>(std::min(left, _PIECE_BYTES));
    status = inflate(&z, Z_NO_FLUSH);
    if (status == Z_OK && !pause()) break;
  }
  const bool whole = status == Z_STREAM_END && z.total_out == outBytes && z.total_in == streamBytes;
  inflateEnd(&z);
  return whole;
}

struct _Decompressor {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  ~_Decompressor() {
    if (d) libdeflate_free_decompressor(d);
  }
};

}  // namespace

TexturePtr decodeCommonPng(const uint8_t* data, size_t size, const ImageHeader& checked,
                           const DecodePause& pause) {
  _Header header;
  std::vector<uint8_t> joined;
  const uint8_t* stream = nullptr;
  size_t streamBytes = 0;
  if (!data || !_readChunks(data, size, header, joined, stream, streamBytes)) return nullptr;
  if (header.width != static_cast<uint32_t>(checked.width) || header.height != static_cast<uint32_t>(checked.height))
    return nullptr;

  const size_t w = header.width, h = header.height;
  const int bpp = header.channels;
  const size_t filteredBytes = h * (w * bpp + 1);
  const size_t pixelBytes = w * h * 4;
  // The filtered rows are inflated into the end of the texture's own memory and turned into pixels
  // from the top, each row's words written only over bytes already read: one picture's memory, not two.
  const size_t spare = filteredBytes > pixelBytes ? filteredBytes - pixelBytes : 0;
  auto texture = Texture::createUnset(static_cast<int>(w), static_cast<int>(h), spare);
  uint32_t* words = texture->data();
  uint8_t* filtered = reinterpret_cast<uint8_t*>(words) + (pixelBytes + spare - filteredBytes);

  if (pause) {
    if (!pause() || !_inflateInPieces(stream, streamBytes, filtered, filteredBytes, pause)) return nullptr;
  } else {
    _Decompressor inflater;
    size_t read = 0;
    if (!inflater.d || libdeflate_zlib_decompress_ex(inflater.d, stream, streamBytes, filtered, filteredBytes, &read,
                                                     nullptr) != LIBDEFLATE_SUCCESS ||
        read != streamBytes)
      return nullptr;
  }
  if (!(bpp == 4 ? _decodeRows<4> : _decodeRows<3>)(filtered, words, w, h, pause)) return nullptr;
  texture->setPixelsPerPoint(1);
  return texture;
}

}  // namespace engine
