/*
 * Reads the pixel size of a PNG, JPEG or TIFF image from its structure, without decoding the
 * picture. checkImage picks a format by the leading bytes and hands over to that format's walker,
 * which returns a header or says in `why` what failed. The size limits are applied afterwards, the
 * same for the three formats. The walkers count on the check for at least 8 bytes made before they
 * are called.
 */
#include "engine/ImageCheck.h"

#include <zlib.h>

#include <cstring>

namespace engine {

namespace {

uint32_t _be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t _be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// Every chunk lies inside the file with its checksum right, IHDR first, IEND last.
std::optional<ImageHeader> _png(const uint8_t* d, size_t size, std::string& why) {
  size_t at = 8;
  std::optional<ImageHeader> header;
  while (true) {
    // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each. The subtraction
    // cannot wrap, since `at` starts at 8 and moves only past chunks found to fit.
    if (size - at < 12) {
      why = "truncated PNG";
      return std::nullopt;
    }
    const uint32_t length = _be32(d + at);
    if (length > size - at - 12) {
      why = "truncated PNG";
      return std::nullopt;
    }
    const uint8_t* type = d + at + 4;
    // The checksum covers the type and the data but not the length field, hence length + 4 bytes
    // from the type.
    const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), type, length + 4));
    if (crc != _be32(type + 4 + length)) {
      why = "damaged PNG (checksum)";
      return std::nullopt;
    }
    if (!header) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) {
        why = "damaged PNG (no header)";
        return std::nullopt;
      }
      const uint32_t w = _be32(type + 4), h = _be32(type + 8);
      if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) {
        why = "damaged PNG (size)";
        return std::nullopt;
      }
      header = ImageHeader{ImageKind::Png, static_cast<int>(w), static_cast<int>(h)};
    }
    at += 12 + size_t(length);
    // Bytes after IEND are not looked at. The header is set by now, because a first chunk other
    // than IHDR has already failed.
    if (std::memcmp(type, "IEND", 4) == 0) return header;
  }
}

// The first frame header's size; markers are walked by their lengths up to the scan's start.
std::optional<ImageHeader> _jpeg(const uint8_t* d, size_t size, std::string& why) {
  // Past the two bytes of the start marker.
  size_t at = 2;
  while (at + 4 <= size) {
    if (d[at] != 0xFF) break;
    const uint8_t marker = d[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const uint16_t length = _be16(d + at + 2);
    // The length counts its own two bytes but not the marker's: a segment at 2 with length 16 ends
    // at 20, where the next marker is due.
    if (length < 2 || at + 2 + length > size) break;
    // C4, C8 and CC fall within the range of frame markers but do not start a frame.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Seven bytes reach through the length, the sample precision, the height and the width, in
      // that order, so the height is read first.
      if (length < 7) break;
      const int h = _be16(d + at + 5), w = _be16(d + at + 7);
      if (w == 0 || h == 0) break;
      return ImageHeader{ImageKind::Jpeg, w, h};
    }
    if (marker == 0xDA) break;  // a scan before any frame header
    at += 2 + size_t(length);
  }
  why = "damaged JPEG (no frame header)";
  return std::nullopt;
}

// Width and length from the first directory.
std::optional<ImageHeader> _tiff(const uint8_t* d, size_t size, std::string& why) {
  const bool little = d[0] == 'I';
  auto u16 = [&](size_t at) { return little ? static_cast<uint16_t>(d[at] | d[at + 1] << 8) : _be16(d + at); };
  auto u32 = [&](size_t at) {
    return little ? uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24
                  : _be32(d + at);
  };
  const uint32_t dir = u32(4);
  // The offset must clear the 8-byte file header and leave room for the two-byte entry count.
  if (dir < 8 || dir > size - 2) {
    why = "damaged TIFF (directory)";
    return std::nullopt;
  }
  const uint16_t entries = u16(dir);
  // Dividing the room left keeps the entry reads below inside the file: with 100 bytes and the
  // directory at 8, at most 90 / 12 = 7 entries pass.
  if (entries > (size - dir - 2) / 12) {
    why = "damaged TIFF (directory)";
    return std::nullopt;
  }
  // 64 bits hold a full unsigned 32-bit value, so an oversized one is still seen as too large
  // below. Zero marks a value that was missing or refused.
  int64_t w = 0, h = 0;
  int sizeTags = 0;
  for (uint16_t i = 0; i < entries; ++i) {
    const size_t e = dir + 2 + size_t(i) * 12;
    const uint16_t tag = u16(e), type = u16(e + 2);
    if (tag != 256 && tag != 257) continue;
    // One value of its own, or the decoder may read another one than this check (a second width
    // tag, or a list whose field is an offset) and make a picture of that size.
    const int64_t value = u32(e + 4) != 1 ? 0 : type == 3 ? u16(e + 8) : type == 4 ? u32(e + 8) : 0;
    (tag == 256 ? w : h) = value;
    ++sizeTags;
  }
  // Two width tags also count as two, but then the height is still 0 and the image is refused.
  if (sizeTags != 2 || w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) {
    why = "damaged TIFF (size)";
    return std::nullopt;
  }
  return ImageHeader{ImageKind::Tiff, static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace

std::optional<ImageHeader> checkImage(const uint8_t* data, size_t size, const ImageRules& rules, std::string& why) {
  static const uint8_t PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::optional<ImageHeader> header;
  if (!data || size < 8) {
    why = "not an image";
  } else if (std::memcmp(data, PNG, 8) == 0) {
    header = _png(data, size, why);
  } else if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    header = _jpeg(data, size, why);
  } else if (rules.allowTiff && (std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0)) {
    header = _tiff(data, size, why);
  } else {
    why = "not a PNG or JPEG image";
  }
  // The product is taken in 64 bits: 65536 x 65536 would overflow an int.
  if (header && (header->width > rules.maxSide || header->height > rules.maxSide ||
                 int64_t(header->width) * header->height > rules.maxPixels)) {
    why = "image of " + std::to_string(header->width) + " x " + std::to_string(header->height) +
          " pixels, over the limit";
    header.reset();
  }
  return header;
}

}  // namespace engine
