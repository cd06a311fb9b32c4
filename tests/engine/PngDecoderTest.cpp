/*
 * Tests decodeCommonPng, which decodes plain 8-bit RGB and RGBA files and returns null for others,
 * on PNG files assembled in memory. PngFixture holds straight samples, filters and deflates them
 * into a file, and works out the premultiplied words a decoder has to give; a test bends the file
 * by setting its fields before calling bytes(). One test runs the row filters over awkward sizes,
 * the other feeds in files that the fast decoder must decline, a few of which Texture::decode
 * still reads.
 */
#include "engine/PngDecoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/Texture.h"

using namespace engine;

namespace {

// A small PNG written here row by row, each row with the filter asked for, so that every unfiltering
// path meets known samples.
struct PngFixture {
  int width = 0, height = 0, channels = 4;
  std::vector<uint8_t> samples;  // straight alpha, top row first
  std::vector<uint8_t> filters = {0, 1, 2, 3, 4};  // cycled over the rows
  int windowBits = 15;
  int parts = 1;                // image chunks the stream is cut into
  std::function<void(std::string&)> onStream;  // changes the compressed stream
  std::string beforeImage;      // whole chunks between the header and the image
  std::string betweenParts;     // whole chunks between the image chunks
  bool end = true;

  PngFixture(int w, int h, int c) : width(w), height(h), channels(c), samples(size_t(w) * h * c) {
    uint32_t seed = 12345;
    // The fixed seed gives the same samples on every run. Bits 23 to 30 are taken because the low
    // bits of a generator like this repeat after short periods.
    for (uint8_t& s : samples) s = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 23);
    // Clear, opaque and half-covered pixels each get their own premultiplying case.
    if (c == 4 && w * h >= 3) samples[3] = 0, samples[7] = 255, samples[11] = 128;
  }

  static std::string chunk(const char* type, const std::string& body) {
    std::string out;
    for (int shift : {24, 16, 8, 0}) out += static_cast<char>(body.size() >> shift);
    // The checksum covers the type and the body but not the length, so the length is put in front
    // separately.
    const std::string named = type + body;
    out += named;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(named.data()), static_cast<uInt>(named.size()));
    for (int shift : {24, 16, 8, 0}) out += static_cast<char>(crc >> shift);
    return out;
  }

  static std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
  }

  // Predicts from the plain samples, not the filtered ones, because a decoder has already restored
  // those neighbours when it reaches a sample. Neighbours outside the image count as 0, so the
  // first pixel of a row with filter 1 is stored as it is.
  std::string filteredRows() const {
    const size_t n = size_t(width) * channels;
    std::string out;
    for (int y = 0; y < height; ++y) {
      const uint8_t f = filters[y % filters.size()];
      out += static_cast<char>(f);
      const uint8_t* row = &samples[y * n];
      for (size_t i = 0; i < n; ++i) {
        const int a = i >= size_t(channels) ? row[i - channels] : 0;
        const int b = y > 0 ? row[i - n] : 0;
        const int c = y > 0 && i >= size_t(channels) ? row[i - n - channels] : 0;
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        // The neighbour nearest to a + b - c wins, and ties go to a, then b, which a decoder has
        // to copy exactly. With a = 10, b = 20 and c = 15 the estimate is 15, so c is chosen.
        const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        // Filters 5 to 7 do not exist in PNG; they predict 0 here so that a row can carry an
        // unknown filter byte without an index past the table.
        const int predicted[] = {0, a, b, (a + b) / 2, paeth, 0, 0, 0};
        // The difference wraps at 256: a sample of 3 predicted as 10 is stored as 249, and adding
        // 10 in a byte gives 3 again.
        out += static_cast<char>(row[i] - predicted[f & 7]);
      }
    }
    return out;
  }

  std::string bytes() const {
    const std::string raw = filteredRows();
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound leaves room for the worst case, so one deflate call with Z_FINISH completes the
    // stream; the string is then cut to the bytes really written.
    std::string packed(deflateBound(&z, raw.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    // Runs before the stream is cut into chunks, so the chunk checksums fit the changed bytes and
    // only the stream itself is wrong.
    if (onStream) onStream(packed);

    std::string png = "\x89PNG\r\n\x1a\n";
    // Eight bits a sample, with colour type 6 for RGBA or 2 for RGB; the zeros stand for the
    // standard compression and filter methods and no interlacing.
    png += chunk("IHDR", be32(width) + be32(height) + std::string{8, static_cast<char>(channels == 4 ? 6 : 2), 0, 0, 0});
    png += beforeImage;
    // Rounded up, so that there are never more chunks than asked for: 100 bytes in 3 parts give
    // 34, 34 and 32.
    const size_t step = (packed.size() + parts - 1) / parts;
    for (size_t at = 0; at < packed.size(); at += step) {
      if (at > 0) png += betweenParts;
      png += chunk("IDAT", packed.substr(at, step));
    }
    if (end) png += chunk("IEND", "");
    return png;
  }

  uint32_t expected(int x, int y) const {
    const uint8_t* p = &samples[(size_t(y) * width + x) * channels];
    const uint32_t a = channels == 4 ? p[3] : 255;
    // Adding 127 before dividing rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 =
    // 100. The comparison is exact, so a decoder must round the same way.
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul(p[0]) << 16 | mul(p[1]) << 8 | mul(p[2]);
  }

  ::testing::AssertionResult matches(const Texture& t) const {
    if (t.getPixelsWide() != width || t.getPixelsHigh() != height) return ::testing::AssertionFailure() << "size";
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (t.data()[y * width + x] != expected(x, y))
          return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex << t.data()[y * width + x]
                                               << " instead of " << expected(x, y);
    return ::testing::AssertionSuccess();
  }
};

// The width and height are what the caller claims about the image, separate from the size in the
// file's own header, so a test can make them disagree.
TexturePtr fast(const std::string& png, int w = 8, int h = 8) {
  return decodeCommonPng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), {ImageKind::Png, w, h});
}

// The same as a decoder behind the game sees it, which inflates the stream a piece at a time.
TexturePtr paused(const std::string& png, int w = 8, int h = 8) {
  return decodeCommonPng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), {ImageKind::Png, w, h},
                         [] { return true; });
}

}  // namespace

TEST(PngDecoder, UnfiltersEveryRowKindIntoThePremultipliedPixels) {
  // Sizes where the rows unpacked in place lie closest to the pixels written over them: one column,
  // one row, and widths that are no multiple of four.
  const struct {
    int w, h;
  } sizes[] = {{7, 5}, {1, 9}, {33, 1}, {64, 40}};
  for (int channels : {3, 4}) {
    for (const auto& size : sizes) {
      for (int filter = -1; filter <= 4; ++filter) {  // -1: the five cycled over the rows
        PngFixture png(size.w, size.h, channels);
        if (filter >= 0) png.filters = {static_cast<uint8_t>(filter)};
        // Sizes of more than four rows also have their stream split, so a row may continue from
        // one image chunk into the next.
        png.parts = size.h > 4 ? 3 : 1;
        SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(size.w) + " x " +
                     std::to_string(size.h) + ", filter " + std::to_string(filter));
        const std::string bytes = png.bytes();
        auto t = fast(bytes, size.w, size.h);
        ASSERT_TRUE(t);
        EXPECT_TRUE(png.matches(*t));
        auto p = paused(bytes, size.w, size.h);
        ASSERT_TRUE(p);
        EXPECT_TRUE(png.matches(*p));
        // Through the texture's own decoding, with the flags every decoded image gets.
        auto decoded = Texture::decode(bytes.data(), bytes.size());
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(png.matches(*decoded));
        EXPECT_TRUE(decoded->pixelsFixed());
        // Files without alpha are opaque by nature, while the RGBA ones contain at least one clear
        // pixel, set by the fixture's constructor.
        EXPECT_EQ(decoded->isOpaque(), channels == 3);
      }
    }
  }
}

TEST(PngDecoder, LeavesEveryOtherFileToTheGeneralDecoder) {
  // Builds a whole header chunk with a valid checksum. It takes 4 + 4 + 13 + 4 = 25 bytes after
  // the 8-byte signature, hence replace(8, 25, ...), and leaves the changed field as the reason to
  // decline.
  const auto header = [](int bitDepth, int colour, int interlace) {
    return PngFixture::chunk("IHDR", PngFixture::be32(8) + PngFixture::be32(8) +
                                         std::string{static_cast<char>(bitDepth), static_cast<char>(colour), 0, 0,
                                                     static_cast<char>(interlace)});
  };
  const struct {
    const char* name;
    int channels;
    // Applied to the fixture before the file is written, so lengths and checksums come out right
    // around the change.
    std::function<void(PngFixture&)> change;
    // Applied to the finished bytes. The end chunk fills the last 12, so size() - 13 is the last
    // checksum byte of the image chunk before it; b[33] is the first length byte of the chunk
    // after the header, at 8 + 25.
    std::function<void(std::string&)> damage;
    // False leaves the general decoder's answer unchecked; it does not say that decoding fails.
    bool stillDecodes;  // by the general decoder, to the same pixels
  } cases[] = {
      {"a transparent colour", 3,
       [](PngFixture& p) { p.beforeImage = PngFixture::chunk("tRNS", std::string(6, '\0')); }, nullptr, false},
      {"a palette", 3, [](PngFixture& p) { p.beforeImage = PngFixture::chunk("PLTE", std::string(6, '\7')); },
       nullptr, true},
      {"a small window", 4, [](PngFixture& p) { p.windowBits = 9; }, nullptr, true},
      {"an unknown critical chunk", 4, [](PngFixture& p) { p.beforeImage = PngFixture::chunk("ABCD", "x"); },
       nullptr, false},
      {"image chunks apart", 4,
       [](PngFixture& p) { p.parts = 2, p.betweenParts = PngFixture::chunk("tEXt", std::string("a\0b", 3)); },
       nullptr, false},
      {"no end chunk", 4, [](PngFixture& p) { p.end = false; }, nullptr, false},
      {"an unknown row filter", 4, [](PngFixture& p) { p.filters = {0, 5}; }, nullptr, false},
      {"bytes past the stream", 4, [](PngFixture& p) { p.onStream = [](std::string& s) { s += "zz"; }; }, nullptr,
       false},
      {"a wrong stream checksum", 4, [](PngFixture& p) { p.onStream = [](std::string& s) { s.back() ^= 1; }; },
       nullptr, false},
      {"a cut stream", 4, [](PngFixture& p) { p.onStream = [](std::string& s) { s.resize(s.size() - 6); }; },
       nullptr, false},
      {"a damaged chunk checksum", 4, nullptr, [](std::string& b) { b[b.size() - 13] ^= 1; }, false},
      {"16 bits a sample", 4, nullptr, [&](std::string& b) { b.replace(8, 25, header(16, 6, 0)); }, false},
      {"grey", 4, nullptr, [&](std::string& b) { b.replace(8, 25, header(8, 0, 0)); }, false},
      {"interlaced", 4, nullptr, [&](std::string& b) { b.replace(8, 25, header(8, 6, 1)); }, false},
      {"a lying chunk length", 4, nullptr, [](std::string& b) { b[33] = 0x7f; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PngFixture png(8, 8, c.channels);
    if (c.change) c.change(png);
    std::string bytes = png.bytes();
    if (c.damage) c.damage(bytes);
    // Both ways of inflating must decline, so neither may hand back a partly decoded texture.
    EXPECT_FALSE(fast(bytes));
    EXPECT_FALSE(paused(bytes));
    if (c.stillDecodes) {
      auto decoded = Texture::decode(bytes.data(), bytes.size());
      ASSERT_TRUE(decoded);
      EXPECT_TRUE(png.matches(*decoded));
    }
  }
  EXPECT_FALSE(decodeCommonPng(nullptr, 0, {ImageKind::Png, 8, 8}));
  EXPECT_FALSE(fast(PngFixture(8, 8, 4).bytes(), 8, 9));  // not the size the check read
  EXPECT_FALSE(fast("\x89PNG\r\n\x1a\n"));
}
