// One brush dab on a full iPhone 5 frame and transparency counts on the iPad's canvas, each beside a
// plain copy of as many pixels, so the ratios hold on any machine.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "MedianRatios.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "platform/EnhancedRenderTexture.h"
#include "platform/Scribble.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 1136, BRUSH = 64;

engine::TexturePtr makeTexture(int w, int h, uint32_t (*pixel)(int, int)) {
  auto t = engine::Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->data()[y * w + x] = pixel(x, y);
  return t;
}

// A round soft brush, as the game's brushes are.
uint32_t brushPixel(int x, int y) {
  float dx = x - BRUSH / 2 + 0.5f, dy = y - BRUSH / 2 + 0.5f;
  float d = (dx * dx + dy * dy) / (BRUSH * BRUSH / 4.0f);
  uint32_t a = d >= 1 ? 0 : static_cast<uint32_t>(255 * (1 - d));
  return a << 24 | a << 16 | a << 8 | a;
}

uint32_t picturePixel(int x, int y) { return 0xff000000u | (x & 0xff) << 16 | (y & 0xff) << 8 | 0x40; }
uint32_t halfTransparent(int x, int y) { return (x + y) % 2 ? 0xff808080u : 0u; }

void BM_PlainCopy(benchmark::State& state) {
  auto source = makeTexture(WIDTH, HEIGHT, picturePixel);
  std::vector<uint32_t> target(static_cast<size_t>(WIDTH) * HEIGHT);
  for (auto _ : state) {
    std::memcpy(target.data(), source->data(), target.size() * 4);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainCopy);

void BM_BrushDab(benchmark::State& state) {
  const auto type = static_cast<platform::ScribbleBrushType>(state.range(0));
  const bool blending = state.range(1) != 0;
  auto canvas = platform::EnhancedRenderTexture::create(WIDTH, HEIGHT);
  canvas->setPosition(WIDTH / 2.0f, HEIGHT / 2.0f);
  std::memcpy(canvas->getTexture().data(), makeTexture(WIDTH, HEIGHT, picturePixel)->data(),
              static_cast<size_t>(WIDTH) * HEIGHT * 4);
  auto picture = engine::Sprite::createWithTexture(makeTexture(WIDTH, HEIGHT, picturePixel));
  auto brush = engine::Sprite::createWithTexture(makeTexture(BRUSH, BRUSH, brushPixel));
  brush->setOpacity(type == platform::eScribbleBrushTypeEaser ? 230 : 153);
  auto painter = platform::Scribble::create(brush);
  painter->setBrushType(type, blending);
  if (blending) painter->saveCanvasTexture(canvas.get());
  for (auto _ : state) {
    painter->paint(picture.get(), canvas.get(), {320, 568});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BrushDab)
    ->ArgNames({"eraser", "blending"})
    ->Args({platform::eScribbleBrushTypeEaser, 0})
    ->Args({platform::eScribbleBrushTypeBrush, 0})
    ->Args({platform::eScribbleBrushTypeBrush, 1});

// The transparency count is meant for the iPad's canvas: 768 x 1024 points, 1536 x 2048 pixels.
constexpr int CANVAS_W = 1536, CANVAS_H = 2048;

void BM_CanvasCopy(benchmark::State& state) {
  auto source = makeTexture(CANVAS_W, CANVAS_H, halfTransparent);
  std::vector<uint32_t> target(static_cast<size_t>(CANVAS_W) * CANVAS_H);
  for (auto _ : state) {
    std::memcpy(target.data(), source->data(), target.size() * 4);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CanvasCopy);

// A count after a dab, as the game counts: the rows of one dab of the iPad's large brush have changed
// (128 of 2048), in a new place each time. `everyRow`: the first count, or one after the whole canvas
// was written.
void BM_TransparentFraction(benchmark::State& state) {
  const bool everyRow = state.range(0) != 0;
  engine::Director::getInstance().setFrameSize({CANVAS_W, CANVAS_H}, 2);
  auto canvas = platform::EnhancedRenderTexture::create(CANVAS_W / 2.0f, CANVAS_H / 2.0f);
  std::memcpy(canvas->getTexture().data(), makeTexture(CANVAS_W, CANVAS_H, halfTransparent)->data(),
              static_cast<size_t>(CANVAS_W) * CANVAS_H * 4);
  engine::Texture& pixels = canvas->getTexture();
  constexpr int DAB = 128;
  int y = 0;
  for (auto _ : state) {
    if (everyRow) {
      pixels.paintedAll();
    } else {
      pixels.painted(CANVAS_W / 2 - DAB / 2, y, CANVAS_W / 2 + DAB / 2, y + DAB);
      y = (y + 97) % (CANVAS_H - DAB);
    }
    benchmark::DoNotOptimize(canvas->getPercentageTransparent());
  }
  state.counters["pixels"] = pixels.getPixelsWide() * pixels.getPixelsHigh();
  engine::Director::reset();
}
BENCHMARK(BM_TransparentFraction)->ArgName("everyRow")->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatios(argc, argv,
                              {{"BM_BrushDab/eraser:1/blending:0", "BM_PlainCopy"},
                               {"BM_BrushDab/eraser:0/blending:0", "BM_PlainCopy"},
                               {"BM_BrushDab/eraser:0/blending:1", "BM_PlainCopy"},
                               {"BM_TransparentFraction/everyRow:0", "BM_CanvasCopy"},
                               {"BM_TransparentFraction/everyRow:1", "BM_CanvasCopy"}});
}
