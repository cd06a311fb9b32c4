// A frame of particles against a plain copy of the frame buffer, in one run: the ratio is what counts.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "MedianRatios.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Renderer.h"

using namespace engine;

namespace {

// The copy and the drawing target both use this size, 640 x 1136 = 727,040 pixels, so changing it
// in one place keeps the two comparable.
constexpr int WIDTH = 640, HEIGHT = 1136;

// A soft round dot, as particle images usually are.
TexturePtr softDot(int size) {
  auto t = Texture::create(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Sampling at pixel centres keeps the dot symmetric: at size 64 the first and last columns
      // give -0.984 and +0.984.
      float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      // Corners lie further than 1 from the centre (about 1.39 at size 64), so without the lower
      // clamp a negative value would reach the unsigned cast below.
      float a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      uint32_t v = static_cast<uint32_t>(a * 255 + 0.5f);
      // Equal channels make white premultiplied by its alpha: an alpha of 128 is stored as
      // 0x80808080.
      t->data()[y * size + x] = v << 24 | v << 16 | v << 8 | v;
    }
  return t;
}

// A fire-like emitter in steady state: a few hundred tinted particles of 20 to 40 points.
std::shared_ptr<ParticleSystem> fire(int particles, bool tinted, bool spinning = false) {
  ParticleSystem::Config c;
  if (spinning) {
    c.startSpinVar = 180;
    c.endSpin = 360;
    c.endSpinVar = 180;
  }
  c.maxParticles = particles;
  c.life = 1.5f;
  c.lifeVar = 0.5f;
  c.angle = 90;
  c.angleVar = 20;
  c.speed = 120;
  c.speedVar = 40;
  c.posVar = {60, 10};
  c.startSize = 30;
  c.startSizeVar = 10;
  c.endSize = 10;
  // Untinted means white at both ends of life, so neither colour nor alpha changes as a particle
  // ages.
  c.startColor = tinted ? Color4F{1, 0.5f, 0.1f, 1} : Color4F{1, 1, 1, 1};
  c.endColor = tinted ? Color4F{1, 0.1f, 0.0f, 0.2f} : Color4F{1, 1, 1, 1};
  c.blend = BlendFunc::additive();
  c.sourcePosition = {WIDTH / 2.0f, HEIGHT / 3.0f};
  // Seeded before the system is created and warmed up, so that runs start from the same random
  // sequence.
  setRandomSeed(1);
  auto ps = ParticleSystem::createWithConfig(c);
  ps->setTexture(softDot(64));
  // 180 steps of 1/60 s make 3 s, beyond the longest life of 1.5 + 0.5 = 2 s, so the first
  // particles have died before timing starts.
  for (int i = 0; i < 180; ++i) ps->update(1.0f / 60);
  return ps;
}

void BM_CopyFrame(benchmark::State& state) {
  auto a = Texture::create(WIDTH, HEIGHT), b = Texture::create(WIDTH, HEIGHT);
  for (auto _ : state) {
    std::memcpy(b->data(), a->data(), WIDTH * HEIGHT * 4);
    benchmark::DoNotOptimize(b->data());
  }
}
BENCHMARK(BM_CopyFrame);

void BM_ParticleDraw(benchmark::State& state) {
  Director::reset();
  auto ps = fire(static_cast<int>(state.range(0)), state.range(1) != 0, state.range(2) != 0);
  auto target = Texture::create(WIDTH, HEIGHT);
  Renderer r(*target, 1);
  for (auto _ : state) {
    // No update runs inside the loop: the particles stay where the warm-up left them.
    ps->visit(r, AffineTransform::identity(), 1);
    benchmark::DoNotOptimize(target->data());
  }
  state.counters["particles"] = ps->getParticleCount();
}
// Arguments: particles, tinted, turning.
BENCHMARK(BM_ParticleDraw)->Args({500, 1, 0})->Args({500, 0, 0})->Args({2000, 1, 0})->Args({500, 1, 1});

void BM_ParticleUpdate(benchmark::State& state) {
  Director::reset();
  auto ps = fire(2000, true);
  // Each iteration advances the same system by one frame, carrying on from the last.
  for (auto _ : state) ps->update(1.0f / 60);
  state.counters["particles"] = ps->getParticleCount();
}
// Registered without arguments, it is reported under its bare name, which the ratio list must
// match exactly.
BENCHMARK(BM_ParticleUpdate);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatios(argc, argv,
                              {{"BM_ParticleDraw/500/1", "BM_CopyFrame"},
                               {"BM_ParticleDraw/500/0", "BM_CopyFrame"},
                               {"BM_ParticleDraw/2000/1", "BM_CopyFrame"},
                               {"BM_ParticleUpdate", "BM_CopyFrame"}});
}
