// Images are checked from their bytes before a decoder sees them: signature, whole structure, size.

#include "engine/ImageCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Pixels.h"
#include "engine/Texture.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the highest byte first, as PNG wants its numbers: 16 becomes 0, 0, 0, 16.
void put32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone, while the checksum covers the type and the data, hence the
// joined copy. A bad checksum is the right one with its lowest bit flipped, so that nothing else
// about the chunk is wrong.
void chunk(Bytes& out, const char* type, const Bytes& data, bool goodChecksum = true) {
  put32(out, static_cast<uint32_t>(data.size()));
  // Exactly four letters are taken; the string's closing zero stays out.
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  put32(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))) ^ (goodChecksum ? 0 : 1));
}

// A grey PNG that declares w x h; its image data is one byte short of anything, which only a decoder
// would notice.
Bytes png(uint32_t w, uint32_t h, bool goodGamma = true, size_t keep = SIZE_MAX) {
  // With these chunks the file is 82 bytes: the signature ends at 8, IHDR at 33, gAMA at 49, IDAT
  // at 70 and IEND at 82. The cut cases count on these offsets: 41 keeps the length and type of
  // gAMA but none of its data, and 60 ends three bytes into the data of IDAT. Changing a chunk's
  // size moves both cuts.
  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  put32(header, w);
  put32(header, h);
  // Eight bits a sample and colour type 0, grey; the zeros after that are the compression, filter
  // and interlace methods.
  header.insert(header.end(), {8, 0, 0, 0, 0});
  chunk(out, "IHDR", header);
  // The checksum flag acts on this chunk, not on the header or the image data, so a check that
  // looked only at those two would miss the damage.
  chunk(out, "gAMA", {0, 0, 0xB1, 0x8F}, goodGamma);
  chunk(out, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01});
  chunk(out, "IEND", {});
  // The default, SIZE_MAX, keeps the file whole.
  if (keep < out.size()) out.resize(keep);
  return out;
}

// Takes the text without a closing zero, so "\x89PNG" is four bytes, shorter than a PNG signature.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(ImageCheck, RefusesWhatNoDecoderShouldSee) {
  // The directory starts at byte 8 with a count of two entries of 12 bytes each, 34 bytes in all.
  // The case that keeps only 12 bytes still has the count, but the entries it promises run past
  // the end.
  const Bytes tiff = {'I', 'I', '*', 0, 8, 0, 0, 0, 2, 0,  //
                      0, 1, 3, 0, 1, 0, 0, 0, 16, 0, 0, 0,   // width 16
                      1, 1, 4, 0, 1, 0, 0, 0, 9, 0, 0, 0};   // length 9
  // Each row pairs bytes with the rules they are judged by, since the same file may pass under one
  // set and fail under another: 1536 x 2048 is accepted as content and refused as a download, and
  // the TIFF passes only as an embedded image.
  const struct {
    const char* name;
    Bytes bytes;
    ImageRules rules;
    const char* why;  // nullptr: accepted
  } cases[] = {
      {"a whole PNG", png(16, 9), CONTENT_IMAGES, nullptr},
      // Cut after a chunk's type: the decoder reread its stale buffer for ever.
      {"cut inside a chunk", png(1, 1, false, 41), CONTENT_IMAGES, "truncated PNG"},
      {"cut before its end chunk", png(1, 1, true, 60), CONTENT_IMAGES, "truncated PNG"},
      {"a damaged checksum", png(1, 1, false), CONTENT_IMAGES, "damaged PNG (checksum)"},
      {"a width of zero", png(0, 5), CONTENT_IMAGES, "damaged PNG (size)"},
      {"gigapixels in 70 bytes", png(20000, 20000), CONTENT_IMAGES, "image of 20000 x 20000 pixels, over the limit"},
      {"a full iPad frame", png(1536, 2048), CONTENT_IMAGES, nullptr},
      {"a full iPad frame as an icon", png(1536, 2048), DOWNLOADED_IMAGES,
       "image of 1536 x 2048 pixels, over the limit"},
      {"a long thin strip", png(5000, 1), CONTENT_IMAGES, "image of 5000 x 1 pixels, over the limit"},
      {"SVG", bytesOf("<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'/>"), CONTENT_IMAGES,
       "not a PNG or JPEG image"},
      {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'}, CONTENT_IMAGES, "not a PNG or JPEG image"},
      {"BMP", {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}, CONTENT_IMAGES, "not a PNG or JPEG image"},
      {"too short", bytesOf("\x89PNG"), CONTENT_IMAGES, "not an image"},
      {"TIFF as content", tiff, CONTENT_IMAGES, "not a PNG or JPEG image"},
      {"TIFF in a particle file", tiff, EMBEDDED_IMAGES, nullptr},
      {"TIFF whose directory lies outside", Bytes(tiff.begin(), tiff.begin() + 12), EMBEDDED_IMAGES,
       "damaged TIFF (directory)"},
      // The decoder took the first of two widths (469 million pixels), this check the last.
      {"TIFF with a second width", {'I', 'I', '*', 0, 8, 0, 0, 0, 3, 0,           //
                                    0, 1, 4, 0, 1, 0, 0, 0, 0x20, 0, 0, 0x1C,     // width 469762080
                                    1, 1, 4, 0, 1, 0, 0, 0, 2, 0, 0, 0,           // length 2
                                    0, 1, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0},          // width 1
       EMBEDDED_IMAGES, "damaged TIFF (size)"},
      {"TIFF with a width of two values", {'I', 'I', '*', 0, 8, 0, 0, 0, 2, 0,       //
                                           0, 1, 3, 0, 2, 0, 0, 0, 16, 0, 16, 0,     // width 16, 16
                                           1, 1, 4, 0, 1, 0, 0, 0, 9, 0, 0, 0},      // length 9
       EMBEDDED_IMAGES, "damaged TIFF (size)"},
      {"JPEG without a frame header", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0, 0, 0xFF, 0xDA, 0, 2}, CONTENT_IMAGES,
       "damaged JPEG (no frame header)"},
  };
  for (const auto& c : cases) {
    std::string why;
    const auto header = checkImage(c.bytes.data(), c.bytes.size(), c.rules, why);
    // A null reason means the row must be accepted; the message is printed so that an unexpected
    // refusal explains itself.
    EXPECT_EQ(bool(header), c.why == nullptr) << c.name << ": " << why;
    // The text must match exactly, so a file refused for some other fault than the intended one
    // still fails.
    if (c.why) EXPECT_EQ(why, c.why) << c.name;
    // Refused images never reach the decoder, and say why.
    std::string decodeWhy;
    // Decoding under the same rules must give the same refusal and reason. Accepted rows are not
    // decoded here, because the made-up PNGs hold no complete picture.
    if (c.why) EXPECT_FALSE(Texture::decode(c.bytes.data(), c.bytes.size(), c.rules, &decodeWhy)) << c.name;
    if (c.why) EXPECT_EQ(decodeWhy, c.why) << c.name;
  }
}

TEST(ImageCheck, ReadsTheSizeOfTheImagesTheGameWrites) {
  // The process number keeps test runs that go on at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("salon-imagecheck-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // The sides differ, so a width and height read the wrong way round would show.
  auto picture = testpx::filled(30, 17, testpx::argb(255, 200, 10, 10));
  ASSERT_TRUE(picture->savePNG((dir / "a.png").string()));
  ASSERT_TRUE(picture->saveJPEG((dir / "a.jpg").string()));
  for (const auto& [file, kind] : {std::pair{"a.png", ImageKind::Png}, std::pair{"a.jpg", ImageKind::Jpeg}}) {
    // Binary mode keeps the bytes as they are on disk, with no line ends translated.
    std::ifstream in(dir / file, std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), {}};
    std::string why;
    const auto header = checkImage(bytes.data(), bytes.size(), DOWNLOADED_IMAGES, why);
    // Has to stop the test on failure, as the header is dereferenced next.
    ASSERT_TRUE(header) << file << ": " << why;
    EXPECT_EQ(header->kind, kind) << file;
    EXPECT_EQ(header->width, 30) << file;
    EXPECT_EQ(header->height, 17) << file;
    // The file must also get through loading under the same rules, not just the check.
    EXPECT_TRUE(Texture::loadFile((dir / file).string(), DOWNLOADED_IMAGES)) << file;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
