/*
 * Feeds small inputs to decodeBase64 and inflateStream and checks that each gives back the whole
 * result or nullopt, not a partial one.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <string>

#include "engine/DataCodec.h"

using namespace engine;

TEST(DataCodec, Base64DecodesWithOrWithoutPaddingAndSkipsLineBreaks) {
  struct Case {
    const char* text;
    std::optional<std::string> expected;
  };
  // Each character carries six bits: TWE holds 18, enough for two bytes without padding, while the
  // fifth character of TWFuT leaves six bits that make no byte.
  const Case cases[] = {
      {"TWFu", "Man"},
      {"TWE=", "Ma"},
      {"TWE", "Ma"},
      {"TQ==", "M"},
      {"  TW\nFu\r\n\tTWE=\n", "ManMa"},
      {"", ""},
      {"/+8A", std::string("\xff\xef\x00", 3)},
      {"TW*u", std::nullopt},      // not in the alphabet
      {"TWFuT", std::nullopt},     // a lone sixth of a byte
      {"TQ==TQ==", std::nullopt},  // data after the padding
  };
  for (const Case& k : cases) EXPECT_EQ(decodeBase64(k.text), k.expected) << '"' << k.text << '"';
}

TEST(DataCodec, InflatesGzipAndZlibButNotPlainOrCutStreams) {
  const std::string text(5000, 'x');
  for (int windowBits : {15, 31}) {  // zlib, gzip
    // Zeroed because deflateInit2 reads the allocator fields; null ones select zlib's own.
    z_stream zs{};
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::string packed(deflateBound(&zs, text.size()) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(packed.data());
    zs.avail_out = static_cast<uInt>(packed.size());
    ASSERT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    // Trimmed to the real stream: half of the untrimmed buffer would still hold all of the few
    // packed bytes, and the cut below would cut nothing.
    packed.resize(zs.total_out);
    deflateEnd(&zs);
    EXPECT_EQ(inflateStream(packed), text) << windowBits;
    EXPECT_EQ(inflateStream(packed.substr(0, packed.size() / 2)), std::nullopt) << "cut, " << windowBits;
    // A stream that inflates beyond what the caller takes is refused, not followed.
    EXPECT_EQ(inflateStream(packed, text.size()), text) << windowBits;
    // The limit is inclusive: 5000 bytes pass at 5000 and are refused at 4999.
    EXPECT_EQ(inflateStream(packed, text.size() - 1), std::nullopt) << windowBits;
  }
  // The length is given because the third byte is NUL, where a plain literal would end.
  EXPECT_EQ(inflateStream(std::string_view("MM\0*plain TIFF bytes", 20)), std::nullopt);
  EXPECT_EQ(inflateStream(""), std::nullopt);
}
