#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ParticleLoader.h"
#include "engine/Random.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

float _clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Color4F _varied(Color4F base, Color4F var) {
  // One draw per channel, in a fixed order, so a seed gives the same colours every run.
  float r = _clamp01(base.r + var.r * randomMinus1To1());
  float g = _clamp01(base.g + var.g * randomMinus1To1());
  float b = _clamp01(base.b + var.b * randomMinus1To1());
  float a = _clamp01(base.a + var.a * randomMinus1To1());
  return {r, g, b, a};
}

// Half the size, each pixel the mean of four (premultiplied words average correctly).
TexturePtr _halved(const Texture& t) {
  const int w = std::max(1, t.getPixelsWide() / 2), h = std::max(1, t.getPixelsHigh() / 2);
  auto out = Texture::create(w, h);
  const int sw = t.getPixelsWide(), sh = t.getPixelsHigh();
  for (int y = 0; y < h; ++y) {
    const uint32_t* r0 = t.data() + static_cast<size_t>(std::min(2 * y, sh - 1)) * sw;
    const uint32_t* r1 = t.data() + static_cast<size_t>(std::min(2 * y + 1, sh - 1)) * sw;
    for (int x = 0; x < w; ++x) {
      const int x0 = std::min(2 * x, sw - 1), x1 = std::min(2 * x + 1, sw - 1);
      uint32_t word = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sum = ((r0[x0] >> shift) & 0xff) + ((r0[x1] >> shift) & 0xff) + ((r1[x0] >> shift) & 0xff) +
                       ((r1[x1] >> shift) & 0xff);
        word |= ((sum + 2) / 4) << shift;
      }
      out->data()[static_cast<size_t>(y) * w + x] = word;
    }
  }
  return out;
}

uint8_t _toByte(float v) { return static_cast<uint8_t>(_clamp01(v) * 255.0f + 0.5f); }

}  // namespace

ParticleSystem::ParticleSystem() = default;

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistPath) {
  auto system = make<ParticleSystem>();
  system->_path = plistPath;
  auto& files = FileUtils::getInstance();
  const std::string full = files.fullPathForFilename(plistPath);
  std::optional<std::string> text;
  if (!full.empty()) text = files.getStringFromFile(plistPath);
  if (!text) {
    reportMissing(plistPath);
    return system;
  }
  Config config;
  if (!parse(*text, config)) {
    reportMissing(plistPath, "not a particle description");
    return system;
  }
  system->applyConfig(config);
  system->_texture = ParticleLoader::loadTexture(config, plistPath, full);
  return system;
}

std::shared_ptr<ParticleSystem> ParticleSystem::createWithConfig(const Config& config) {
  auto system = make<ParticleSystem>();
  system->applyConfig(config);
  return system;
}

bool ParticleSystem::parse(const std::string& xml, Config& out) { return ParticleLoader::parse(xml, out); }

void ParticleSystem::applyConfig(const Config& config) {
  _config = config;
  _loaded = true;
  _maxParticles = config.maxParticles;
  _duration = config.duration;
  _mode = config.mode;
  _blend = config.blend;
  _posVar = config.posVar;
  _sourcePosition = {};
  setPosition(config.sourcePosition);
  // A lifespan of 0 would mean an endless rate: the whole budget is emitted at once.
  _emissionRate = config.life > 0 ? static_cast<float>(config.maxParticles) / config.life
                                  : std::numeric_limits<float>::infinity();
  _particles.clear();
  _particles.reserve(static_cast<size_t>(_maxParticles));
  resetSystem();
}

void ParticleSystem::resetSystem() {
  _active = _loaded;
  _elapsed = 0;
  _emitCounter = 0;
  _particles.clear();
}

void ParticleSystem::stopSystem() {
  _active = false;
  _elapsed = _duration;
  _emitCounter = 0;
}

void ParticleSystem::onNodeEvent(NodeEvent event) {
  // The tick is stored on this node and dies with it, so a raw `this` is safe here.
  if (event == NodeEvent::Enter) scheduleUpdate([this](float dt) { update(dt); });
}

void ParticleSystem::update(float dt) {
  if (!_loaded) return;
  if (_active && _emissionRate > 0) {
    const int room = _maxParticles - getParticleCount();
    // Time is banked only while there is room, so a full system does not burst when particles die.
    if (room > 0) _emitCounter += dt;
    int count = 0;
    if (std::isinf(_emissionRate)) {
      count = room;
      _emitCounter = 0;
    } else {
      // In double: a lifespan near zero makes the rate too large for an int.
      count = static_cast<int>(std::min<double>(room, static_cast<double>(_emitCounter) * _emissionRate));
      if (count > 0) _emitCounter -= static_cast<float>(count) / _emissionRate;
    }
    if (count > 0) {
      const Vec2 emitterWorld = nodeToWorldTransform().apply({0, 0});
      for (int i = 0; i < count; ++i) addParticle(emitterWorld);
    }
    _elapsed += dt;
    if (_duration >= 0 && _elapsed > _duration) stopSystem();
  }

  for (size_t i = 0; i < _particles.size();) {
    Particle& p = _particles[i];
    p.timeToLive -= dt;
    if (p.timeToLive > 0) {
      updateParticle(p, dt);
      ++i;
    } else {
      // Order does not matter for additive-looking clouds; swapping keeps removal O(1).
      p = _particles.back();
      _particles.pop_back();
    }
  }

  if (_autoRemove && !_active && _particles.empty() && getParent()) {
    unscheduleUpdate();
    removeFromParent(true);
  }
}

void ParticleSystem::addParticle(Vec2 emitterWorld) {
  const Config& c = _config;
  Particle p;
  p.timeToLive = std::max(0.0f, c.life + c.lifeVar * randomMinus1To1());
  const float inv = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
  p.pos.x = _sourcePosition.x + _posVar.x * randomMinus1To1();
  p.pos.y = _sourcePosition.y + _posVar.y * randomMinus1To1();
  p.startPos = emitterWorld;

  const Color4F start = _varied(c.startColor, c.startColorVar);
  const Color4F end = _varied(c.endColor, c.endColorVar);
  p.color = start;
  p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                  (end.a - start.a) * inv};

  p.size = std::max(0.0f, c.startSize + c.startSizeVar * randomMinus1To1());
  if (c.endSize != -1) {
    const float endSize = std::max(0.0f, c.endSize + c.endSizeVar * randomMinus1To1());
    p.deltaSize = (endSize - p.size) * inv;
  }

  p.rotation = c.startSpin + c.startSpinVar * randomMinus1To1();
  const float endSpin = c.endSpin + c.endSpinVar * randomMinus1To1();
  p.deltaRotation = (endSpin - p.rotation) * inv;

  if (_mode == EmitterMode::Gravity) {
    const float a = degreesToRadians(c.angle + c.angleVar * randomMinus1To1());
    const float speed = c.speed + c.speedVar * randomMinus1To1();
    p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVar * randomMinus1To1();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * randomMinus1To1();
  } else {
    p.radius = c.maxRadius + c.maxRadiusVar * randomMinus1To1();
    const float endRadius = c.minRadius + c.minRadiusVar * randomMinus1To1();
    p.deltaRadius = (endRadius - p.radius) * inv;
    p.angle = c.angle + c.angleVar * randomMinus1To1();
    p.degreesPerSecond = c.rotatePerSecond + c.rotatePerSecondVar * randomMinus1To1();
    const float a = degreesToRadians(p.angle);
    p.pos = _sourcePosition + Vec2(std::cos(a), std::sin(a)) * p.radius;
  }
  _particles.push_back(p);
}

void ParticleSystem::updateParticle(Particle& p, float dt) const {
  if (_mode == EmitterMode::Gravity) {
    // Radial and tangential accelerations point away from and around the particle's birth point.
    Vec2 radial;
    const float len = p.pos.length();
    if (len > 0) radial = p.pos / len;
    const Vec2 tangential(-radial.y, radial.x);
    const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _config.gravity;
    p.dir += accel * dt;
    p.pos += p.dir * dt;
  } else {
    p.angle += p.degreesPerSecond * dt;
    p.radius += p.deltaRadius * dt;
    const float a = degreesToRadians(p.angle);
    p.pos = _sourcePosition + Vec2(std::cos(a), std::sin(a)) * p.radius;
  }
  p.color.r += p.deltaColor.r * dt;
  p.color.g += p.deltaColor.g * dt;
  p.color.b += p.deltaColor.b * dt;
  p.color.a += p.deltaColor.a * dt;
  p.size = std::max(0.0f, p.size + p.deltaSize * dt);
  p.rotation += p.deltaRotation * dt;
}

const Texture& ParticleSystem::levelFor(float sizePixels) {
  if (_levels.empty() || _levels.front() != _texture) {
    _levels.assign(1, _texture);
    // Down to 4 pixels: below that a particle is a dot whatever it shows.
    while (_levels.back()->getPixelsWide() >= 8 && _levels.back()->getPixelsHigh() >= 8)
      _levels.push_back(_halved(*_levels.back()));
  }
  // The smallest copy still at least as large as the drawn particle, so nothing is magnified.
  size_t i = 0;
  while (i + 1 < _levels.size() && _levels[i + 1]->getPixelsWide() >= sizePixels &&
         _levels[i + 1]->getPixelsHigh() >= sizePixels)
    ++i;
  return *_levels[i];
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld, float opacity) {
  if (!_texture || _particles.empty() || opacity <= 0) return;
  const bool free = _positionType == PositionType::Free;
  // Free particles were born at points of the tree's own world; the drawing may map that world
  // elsewhere (a render texture drawing one layer), so carry them through the same map.
  const AffineTransform nodeToTree = free ? nodeToWorldTransform() : nodeToWorld;
  const bool remapped = free && !(nodeToTree == nodeToWorld);
  const AffineTransform treeToTarget =
      remapped ? nodeToWorld * nodeToTree.inverse() : AffineTransform::identity();
  // Points of particle size to target pixels, under the node's scale.
  const float pixelsPerPoint =
      std::sqrt(std::fabs(nodeToWorld.a * nodeToWorld.d - nodeToWorld.b * nodeToWorld.c)) *
      renderer.pixelsPerPoint();
  if (!(pixelsPerPoint > 0)) return;
  for (const Particle& p : _particles) {
    const float alpha = _clamp01(p.color.a) * opacity;
    if (p.size <= 0 || alpha <= 0) continue;
    AffineTransform base = nodeToWorld;
    if (free) {
      // The emitter's scale and rotation now, but anchored where the emitter was at birth.
      AffineTransform atBirth = nodeToTree;
      atBirth.tx = p.startPos.x;
      atBirth.ty = p.startPos.y;
      base = remapped ? treeToTarget * atBirth : atBirth;
    }
    const float half = p.size / 2;
    const AffineTransform local = AffineTransform::translation(p.pos.x, p.pos.y) *
                                  AffineTransform::rotationDegrees(p.rotation) *
                                  AffineTransform::translation(-half, -half);
    const Color3B tint{_toByte(p.color.r), _toByte(p.color.g), _toByte(p.color.b)};
    const Texture& image = levelFor(p.size * pixelsPerPoint);
    const Rect source(0, 0, static_cast<float>(image.getPixelsWide()),
                      static_cast<float>(image.getPixelsHigh()));
    renderer.drawTexture(image, source, Size(p.size, p.size), base * local, alpha, tint, _blend);
  }
}

}  // namespace engine
