/*
 * Turns text-embedded data back into bytes in two independent steps: base64 text to raw bytes
 * through a lookup table built at compile time, and a zlib or gzip stream to its inflated bytes
 * through a fixed chunk buffer. Both return nothing rather than partial output when the input is
 * malformed.
 */
#include "engine/DataCodec.h"

#include <zlib.h>

#include <array>
#include <cstdint>

namespace engine {

namespace {

constexpr int8_t INVALID = -1;
constexpr int8_t SKIP = -2;
constexpr int8_t PAD = -3;

constexpr std::array<int8_t, 256> makeBase64Table() {
  std::array<int8_t, 256> t{};
  // Zero is the value of 'A', so a slot left at its initial zero would pass as data.
  for (auto& v : t) v = INVALID;
  constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(ALPHABET[i])] = static_cast<int8_t>(i);
  for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) t[static_cast<uint8_t>(c)] = SKIP;
  t['='] = PAD;
  return t;
}

constexpr auto BASE64 = makeBase64Table();

}  // namespace

std::optional<std::string> decodeBase64(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int count = 0;
  bool padded = false;
  for (char ch : text) {
    int8_t v = BASE64[static_cast<uint8_t>(ch)];
    if (v == SKIP) continue;
    if (v == INVALID) return std::nullopt;
    if (v == PAD) {
      padded = true;
      continue;
    }
    if (padded) return std::nullopt;  // data after the padding
    // Four characters fill 24 bits: "TWFu" gives 19, 22, 5, 46, which is 0x4D616E, and the
    // narrowing casts below take its bytes as "Man".
    bits = (bits << 6) | static_cast<uint32_t>(v);
    if (++count == 4) {
      out.push_back(static_cast<char>(bits >> 16));
      out.push_back(static_cast<char>(bits >> 8));
      out.push_back(static_cast<char>(bits));
      bits = 0;
      count = 0;
    }
  }
  if (count == 1) return std::nullopt;  // six bits cannot make a byte
  // Two characters hold 12 bits, and the low 4 are dropped unchecked: "TQ" gives 1232, and 1232 >>
  // 4 is 77, 'M'.
  if (count == 2) out.push_back(static_cast<char>(bits >> 4));
  if (count == 3) {
    out.push_back(static_cast<char>(bits >> 10));
    out.push_back(static_cast<char>(bits >> 2));
  }
  return out;
}

std::optional<std::string> inflateStream(std::string_view data, size_t maxBytes) {
  if (data.empty()) return std::nullopt;
  z_stream zs{};
  // 15 + 32: the largest window, with the gzip or zlib header detected automatically.
  if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  std::string out;
  std::array<char, 16384> chunk;
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
    zs.avail_out = static_cast<uInt>(chunk.size());
    rc = inflate(&zs, Z_NO_FLUSH);
    out.append(chunk.data(), chunk.size() - zs.avail_out);
    // Checked after every chunk, so the output passes the limit by at most one chunk.
    if (out.size() > maxBytes) break;
    if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;  // input ended before the stream did
  }
  inflateEnd(&zs);
  // The size is tested again because the chunk that passes the limit may also end the stream.
  if (rc != Z_STREAM_END || out.size() > maxBytes) return std::nullopt;
  return out;
}

}  // namespace engine
