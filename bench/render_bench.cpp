// Frame cost against a plain copy of the frame buffer, and the transparency count against a plain copy
// of the canvas it measures. Ratios of medians are printed at the end of the run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "MedianRatios.h"
#include "engine/Renderer.h"
#include "engine/ScaleCache.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

using namespace engine;

namespace {

constexpr int FRAME_W = 640, FRAME_H = 1136;
constexpr int CANVAS_W = 1536, CANVAS_H = 2048;

// A full-canvas layer: opaque for the background, otherwise a band of part-transparent content
// over transparency, as game layers are.
TexturePtr layerTexture(int index) {
  auto t = Texture::create(FRAME_W, FRAME_H);
  for (int y = 0; y < FRAME_H; ++y)
    for (int x = 0; x < FRAME_W; ++x) {
      uint32_t a = index == 0 ? 255 : ((x + y * 3 + index * 97) % 300 < 150 ? 0 : 200);
      uint32_t c = (a * ((x * 7 + index * 31) & 0xff)) / 255;
      t->data()[y * FRAME_W + x] = a << 24 | c << 16 | (a / 2) << 8 | (a - c);
    }
  return t;
}

ScenePtr buildScene(int layers = 6, int sprites = 500, int rotateEvery = 5) {
  auto scene = Scene::create();
  for (int i = 0; i < layers; ++i) {
    auto layer = Sprite::createWithTexture(layerTexture(i));
    layer->setAnchorPoint({0, 0});
    scene->addChild(layer);
  }
  auto small = Texture::create(48, 48);
  for (int i = 0; i < 48 * 48; ++i) small->data()[i] = (i % 7 == 0) ? 0 : 0xc0604020u;
  std::mt19937 rng(1);
  for (int i = 0; i < sprites; ++i) {
    auto s = Sprite::createWithTexture(small);
    s->setPosition(float(rng() % FRAME_W), float(rng() % FRAME_H));
    if (rotateEvery && i % rotateEvery == 0)
      s->setRotation(float(rng() % 360));  // one in five turned: the filtered path
    scene->addChild(s);
  }
  return scene;
}

void BM_Frame(benchmark::State& state) {
  auto scene = buildScene(state.range(0), state.range(1), state.range(2));
  auto frame = Texture::create(FRAME_W, FRAME_H);
  Renderer renderer(*frame, 1);
  for (auto _ : state) {
    renderer.clear({0, 0, 0, 255});
    scene->visit(renderer, AffineTransform::identity(), 1);
    benchmark::DoNotOptimize(frame->data());
    benchmark::ClobberMemory();
  }
}
// Arguments: full-canvas layers, small sprites, one sprite in N rotated (0: none). The first is the
// measured frame; the others split its cost.
BENCHMARK(BM_Frame)
    ->Args({6, 500, 5})
    ->Args({6, 0, 0})
    ->Args({0, 500, 0})
    ->Args({0, 100, 1})
    ->Unit(benchmark::kMillisecond);

void BM_FrameCopy(benchmark::State& state) {
  std::vector<uint32_t> from(FRAME_W * FRAME_H, 0xff102030u), to(FRAME_W * FRAME_H);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMillisecond);

// An ellipse of that half-width, opaque in the middle, with a soft edge, in clear margins; fixed.
TexturePtr softEllipse(int wide, int high, double halfWidth) {
  auto figure = Texture::create(wide, high);
  for (int y = 0; y < high; ++y)
    for (int x = 0; x < wide; ++x) {
      const double dx = (x - wide / 2) / halfWidth, dy = (y - high / 2) / (high / 2.0);
      const double edge = (1 - std::sqrt(dx * dx + dy * dy)) * 40;
      const uint32_t a = static_cast<uint32_t>(std::clamp(edge, 0.0, 1.0) * 255);
      figure->data()[y * wide + x] = a << 24 | (a * (x & 0xff) / 255) << 16 | (a / 3) << 8 | a / 2;
    }
  figure->fixPixels();
  return figure;
}

// A figure as the carousel draws its queens: opaque, soft-edged, in clear margins, scaled by a factor
// that changes every frame (so nothing can be kept), through our own scaler (1) or the compositor's (0).
// Factor in percent.
void BM_UprightScaled(benchmark::State& state) {
  constexpr int FIGURE_W = 360, FIGURE_H = 640;
  auto figure = softEllipse(FIGURE_W, FIGURE_H, FIGURE_W / 2.0);
  auto frame = Texture::create(CANVAS_W, CANVAS_H);
  Renderer renderer(*frame, 1);
  renderer.useOwnScaling(state.range(0) != 0);
  const float factor = state.range(1) / 100.0f;
  int step = 0;
  for (auto _ : state) {
    const float f = factor * (1 + 0.001f * (step++ % 16));
    renderer.drawTexture(*figure, Rect(0, 0, FIGURE_W, FIGURE_H), Size(FIGURE_W * f, FIGURE_H * f),
                         AffineTransform::translation(200.3f + step % 7, 300.6f), 1, Color3B::white(),
                         BlendFunc::alphaPremultiplied());
    benchmark::DoNotOptimize(frame->data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UprightScaled)
    ->Args({0, 200})
    ->Args({1, 200})
    ->Args({0, 130})
    ->Args({1, 130})
    ->Args({0, 70})
    ->Args({1, 70})
    ->Args({0, 107})
    ->Args({1, 107})
    ->Args({0, 87})
    ->Args({1, 87})
    ->Unit(benchmark::kMillisecond);

// A full-screen photo (opaque, busy) drawn near its size, as the save popup draws its pictures.
void BM_UprightPhoto(benchmark::State& state) {
  constexpr int PHOTO_W = 1414, PHOTO_H = 1900;
  auto photo = Texture::create(PHOTO_W, PHOTO_H);
  for (int y = 0; y < PHOTO_H; ++y)
    for (int x = 0; x < PHOTO_W; ++x) photo->data()[y * PHOTO_W + x] = 0xff000000u | (x * 7 & 0xff) << 16 | (y * 3 & 0xff) << 8 | ((x + y) & 0xff);
  photo->findOpaque();
  photo->fixPixels();
  auto frame = Texture::create(CANVAS_W, CANVAS_H);
  Renderer renderer(*frame, 1);
  renderer.useOwnScaling(state.range(0) != 0);
  const float factor = state.range(1) / 100.0f;
  int step = 0;
  for (auto _ : state) {
    const float f = factor * (1 + 0.001f * (step++ % 16));
    renderer.drawTexture(*photo, Rect(0, 0, PHOTO_W, PHOTO_H), Size(PHOTO_W * f, PHOTO_H * f),
                         AffineTransform::translation(40.3f, 60.6f), 1, Color3B::white(), BlendFunc::alphaPremultiplied());
    benchmark::DoNotOptimize(frame->data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UprightPhoto)->Args({0, 107})->Args({1, 107})->Args({0, 87})->Args({1, 87})->Unit(benchmark::kMillisecond);

// A figure that stays put, as the dress scene's garments do: a soft, slim ellipse in wide clear margins,
// drawn at twice its size from its kept layer.
void BM_KeptFigure(benchmark::State& state) {
  constexpr int FIGURE_W = 640, FIGURE_H = 690;
  auto figure = softEllipse(FIGURE_W, FIGURE_H, FIGURE_W / 5.0);
  auto frame = Texture::create(CANVAS_W, CANVAS_H);
  ScaleCache cache;
  Renderer renderer(*frame, 1);
  renderer.useCache(&cache);
  auto draw = [&] {
    renderer.drawTexture(*figure, Rect(0, 0, FIGURE_W, FIGURE_H), Size(FIGURE_W * 2, FIGURE_H * 2),
                         AffineTransform::translation(120.3f, 300.6f), 1, Color3B::white(),
                         BlendFunc::alphaPremultiplied());
    cache.endFrame();
  };
  for (int i = 0; i < 4; ++i) draw();  // kept and settled
  for (auto _ : state) {
    draw();
    benchmark::DoNotOptimize(frame->data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_KeptFigure)->Unit(benchmark::kMillisecond);

// Snowflakes: a soft white disc in clear margins, sixty of them turned and faded at twice their size.
void BM_TurnedFlakes(benchmark::State& state) {
  constexpr int SIDE = 32;
  auto flake = Texture::create(SIDE, SIDE);
  for (int y = 0; y < SIDE; ++y)
    for (int x = 0; x < SIDE; ++x) {
      const double r = std::hypot(x + 0.5 - SIDE / 2.0, y + 0.5 - SIDE / 2.0) / (SIDE / 2.0);
      const uint32_t a = static_cast<uint32_t>(std::clamp((1 - r) * 3, 0.0, 1.0) * 255);
      flake->data()[y * SIDE + x] = a * 0x01010101u;
    }
  flake->fixPixels();
  auto frame = Texture::create(CANVAS_W, CANVAS_H);
  Renderer renderer(*frame, 1);
  renderer.useOwnScaling(state.range(0) != 0);
  int step = 0;
  for (auto _ : state) {
    ++step;
    for (int i = 0; i < 60; ++i) {
      const AffineTransform at = AffineTransform::translation(40.3f + 23.1f * i, 60.7f + 31.3f * (i % 19)) *
                                 AffineTransform::rotationDegrees(7.3f * i + step) *
                                 AffineTransform::translation(-SIDE, -SIDE);
      renderer.drawTexture(*flake, Rect(0, 0, SIDE, SIDE), Size(2 * SIDE, 2 * SIDE), at, 0.3f + 0.01f * i,
                           Color3B::white(), BlendFunc::alphaPremultiplied());
    }
    benchmark::DoNotOptimize(frame->data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TurnedFlakes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

TexturePtr canvas() {
  auto t = Texture::create(CANVAS_W, CANVAS_H);
  std::mt19937 rng(2);
  for (int i = 0; i < CANVAS_W * CANVAS_H; ++i) t->data()[i] = rng();
  return t;
}

void BM_CountTransparent(benchmark::State& state) {
  auto t = canvas();
  for (auto _ : state) benchmark::DoNotOptimize(countPixelsBelowAlpha(*t, 26));
}
BENCHMARK(BM_CountTransparent)->Unit(benchmark::kMillisecond);

void BM_CanvasCopy(benchmark::State& state) {
  auto t = canvas();
  std::vector<uint32_t> to(CANVAS_W * CANVAS_H);
  for (auto _ : state) {
    std::memcpy(to.data(), t->data(), to.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CanvasCopy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> ratios;
  for (const char* frame : {"BM_Frame/6/500/5", "BM_Frame/6/0/0", "BM_Frame/0/500/0", "BM_Frame/0/100/1"})
    ratios.emplace_back(frame, "BM_FrameCopy");
  ratios.emplace_back("BM_CountTransparent", "BM_CanvasCopy");
  for (const char* factor : {"200", "130", "107", "87", "70"})
    ratios.emplace_back(std::string("BM_UprightScaled/1/") + factor, std::string("BM_UprightScaled/0/") + factor);
  for (const char* factor : {"107", "87"})
    ratios.emplace_back(std::string("BM_UprightPhoto/1/") + factor, std::string("BM_UprightPhoto/0/") + factor);
  ratios.emplace_back("BM_TurnedFlakes/1", "BM_TurnedFlakes/0");
  return bench::runWithRatios(argc, argv, ratios);
}
