/*
 * Checks the fast JPEG decoder against SDL_image, word for word, on files that libjpeg writes in
 * memory. JpegFixture::bytes makes a file, generalDecoding gives the expected pixels and fast runs
 * decodeCommonJpeg with a size the test chooses. For a file the fast decoder does not take, the
 * answer must be null, which leaves it to the general decoder behind Texture::decode.
 */
#include "engine/JpegDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The cases fill these fields by position, so {33, 20, false, true} is progressive and a fifth
// value sets full chroma.
struct JpegFixture {
  int width, height;
  bool grey = false, progressive = false, fullChroma = false;
  int quality = 90;

  std::string bytes() const {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The compressor keeps a pointer to the error manager, so both live until the compressor is
    // destroyed.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer and a size of 0 the library allocates and grows the buffer itself.
    // Destroying the compressor does not free it, so it is copied into the string and then freed
    // below.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width, info.image_height = height;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // Needs the input colour space set above, from which it picks the file's colour space and
    // sampling. It also resets the other settings, so quality, progression and sampling have to
    // come after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    // The defaults give brightness twice the samples of chroma each way; bringing it down to 1 x 1
    // makes all components equal, so no chroma is halved.
    if (fullChroma) info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(width) * info.input_components);
    for (int y = 0; y < height; ++y) {
      // Makes uneven values that differ by channel and row, so a shifted or swapped sample shows:
      // byte 2 of row 1 is (14 + 13) ^ 2 = 25.
      for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>((i * 7 + y * 13) ^ (i * y));
      JSAMPROW rows[] = {row.data()};
      jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string file(reinterpret_cast<char*>(out), size);
    free(out);
    return file;
  }
};

// What SDL_image makes of the file, as opaque words.
std::vector<uint32_t> generalDecoding(const std::string& file) {
  // The stream reads straight from the string, which has to outlive it; the loader leaves closing
  // it to the caller.
  SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  SDL_Surface* loaded = IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  if (!loaded) return {};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  std::vector<uint32_t> words;
  for (int y = 0; y < s->h; ++y) {
    // The pitch is in bytes and may include padding, so rows are copied one by one.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    words.insert(words.end(), row, row + s->w);
  }
  SDL_FreeSurface(s);
  SDL_FreeSurface(loaded);
  return words;
}

// The size stands in for what the image check read from the header, so a test can pass one that
// does not match the file.
TexturePtr fast(const std::string& file, int w, int h) {
  return decodeCommonJpeg(reinterpret_cast<const uint8_t*>(file.data()), file.size(), {ImageKind::Jpeg, w, h});
}

}  // namespace

TEST(JpegDecoder, ColourFilesGiveTheGeneralDecodersPixels) {
  const JpegFixture cases[] = {
      {64, 40},                             // chroma halved both ways, the encoders' default
      {17, 9},                              // sizes that cut the chroma blocks
      {1, 1},
      {33, 20, false, true},                // progressive
      {24, 16, false, false, true},         // full chroma
      {40, 24, false, false, false, 20},    // coarse quantising
  };
  for (const JpegFixture& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::string file = c.bytes();
    // Held as const, so that data() is the reading overload.
    std::shared_ptr<const Texture> t = fast(file, c.width, c.height);
    ASSERT_TRUE(t);
    const std::vector<uint32_t> expected = generalDecoding(file);
    // Guards the comparison below, which walks this many words in the texture; a failed general
    // decoding gives none.
    ASSERT_EQ(expected.size(), size_t(c.width) * c.height);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), t->data()));
    // Through the texture's own decoding, with the flags every decoded image gets.
    std::shared_ptr<const Texture> decoded = Texture::decode(file.data(), file.size());
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), decoded->data()));
    EXPECT_TRUE(decoded->isOpaque());
    EXPECT_TRUE(decoded->pixelsFixed());
  }
}

TEST(JpegDecoder, LeavesGreyDamagedAndMisdeclaredFilesToTheGeneralDecoder) {
  // The same file as the first case above, which is accepted; each refusal below is therefore due
  // to the one thing changed.
  const std::string colour = JpegFixture{64, 40}.bytes();
  JpegFixture greyFixture{64, 40};
  greyFixture.grey = true;
  const std::string grey = greyFixture.bytes();
  std::string cut = colour.substr(0, colour.size() / 2);
  std::string damaged = colour;
  // Overwrites 40 bytes from the middle on and keeps the length, unlike the cut file.
  for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 40; ++i) damaged[i] = static_cast<char>(0xff);
  EXPECT_FALSE(fast(grey, 64, 40));
  EXPECT_FALSE(fast(cut, 64, 40));  // the library warns of the missing end and makes up the rest
  EXPECT_FALSE(fast(damaged, 64, 40));
  EXPECT_FALSE(fast(colour, 64, 41));  // not the size the check read
  EXPECT_FALSE(fast("\xff\xd8\xff", 64, 40));
  EXPECT_FALSE(decodeCommonJpeg(nullptr, 0, {ImageKind::Jpeg, 1, 1}));
  // The general decoder still has its say on what it can read.
  auto greyDecoded = Texture::decode(grey.data(), grey.size());
  ASSERT_TRUE(greyDecoded);
  EXPECT_EQ(greyDecoded->getPixelsWide(), 64);
}
