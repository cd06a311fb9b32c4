// Paint and wipe layers against the voice lines that praise them: a layer's transparent fraction is
// measured as the scenes measure it, so a picture too sparse for its line shows here, not as a line that
// never plays.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Texture.h"
#include "platform/EnhancedRenderTexture.h"
#include "scenes/makeup_tools.h"
#include "scenes/spa_treatments.h"

namespace {

const std::string RESOLUTION = std::string(SALON_BINARY_DIR) + "/assets/iPhone";
const auto ALPHA_LIMIT =
    static_cast<uint8_t>(255 * platform::EnhancedRenderTexture::DEFAULT_ALPHA_THRESHOLD + 0.5f);

double transparentFraction(const std::string& path) {
  engine::TexturePtr t = engine::Texture::loadFile(RESOLUTION + "/" + path);
  if (!t) return -1;
  return static_cast<double>(engine::countPixelsBelowAlpha(*t, ALPHA_LIMIT)) /
         (static_cast<double>(t->getPixelsWide()) * t->getPixelsHigh());
}

std::string numbered(const char* format, int n) {
  char name[128];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

// A painted layer shows its whole picture once painted all over; a wiped layer starts with it whole.
// Each bound keeps a margin from the line's threshold, so that a player's ragged strokes still reach it.
struct Layer {
  const char* format;
  int first, last;
  double atMost, atLeast;
  const char* why;
};

const Layer LAYERS[] = {
    {"spa/spa-skin-color-%d.png", 1, 3, spa_treatments::CREAM_BARE_FRACTION - 0.1, 0.3,
     "fully creamed, the skin must be well under the cream line's fraction, and the cream no mask"},
    {"spa/spa-acne.png", 0, 0, spa_treatments::PIMPLES_CLEAR_FRACTION - 0.1, 0.6,
     "the pimples must start well short of the clear line, so that it needs real wiping"},
    {"makeup/eyeline/makeup-eyeline-%d.png", 1, 6, makeup_tools::EYELINE_VOICE_FRACTION - 0.05, 0.5,
     "a fully drawn eyeliner must reach its line with room to spare"},
    {"makeup/eyeshadow/makeup-eyeshadow-%d.png", 1, 10, makeup_tools::EYESHADOW_VOICE_FRACTION - 0.08, 0.2,
     "a fully painted eyeshadow must reach its line with room to spare"},
    {"makeup/blusher/normal/makeup-blusher-%d.png", 1, 5, makeup_tools::BLUSHER_VOICE_FRACTION - 0.05, 0.2,
     "a fully painted blusher must reach its line with room to spare"},
    {"makeup/blusher/starry/makeup-blusher-%d.png", 6, 10, makeup_tools::BLUSHER_VOICE_FRACTION - 0.05, 0.2,
     "a fully painted blusher must reach its line with room to spare"},
};

TEST(ScratchCoverage, EveryPraisedLayerCanReachItsVoiceLine) {
  if (!std::filesystem::exists(RESOLUTION)) GTEST_SKIP() << "no generated content at " << RESOLUTION;
  for (const Layer& layer : LAYERS) {
    for (int n = layer.first; n <= layer.last; ++n) {
      const std::string path = layer.first == 0 ? layer.format : numbered(layer.format, n);
      const double fraction = transparentFraction(path);
      ASSERT_GE(fraction, 0) << path << " does not decode";
      EXPECT_LE(fraction, layer.atMost) << path << ": " << layer.why;
      EXPECT_GE(fraction, layer.atLeast) << path << " covers its whole image";
      std::printf("%-48s %.3f\n", path.c_str(), fraction);
    }
  }
}

}  // namespace
