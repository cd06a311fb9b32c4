#pragma once
// Particle systems loaded from XML property-list description files (gravity and radial emitters).
// The texture is `textureFileName` relative to the description file's folder (then through the search
// paths), or else the embedded `textureImageData` (base64 of a gzip-compressed PNG or TIFF): a file on
// disk wins, so content can replace an image, and the embedded copy stands in when there is none. Key names
// are matched without regard to case, and integers may be written as reals. Random draws come from the
// engine's seeded source.
//
// The file's source position (where its editor showed the emitter) becomes the node's initial
// position, so placing the node places the emitter. Emission runs at maxParticles / particleLifespan
// per second, from creation until stopSystem() or the end of a finite duration. Position types:
// Free particles keep the world point where they were born (a moving emitter leaves a trail);
// Relative and Grouped particles move with the emitter.

#include <string>
#include <vector>

#include "engine/Blend.h"
#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

class ParticleSystem : public Node {
 public:
  enum class PositionType { Free, Relative, Grouped };
  enum class EmitterMode { Gravity = 0, Radius = 1 };

  struct Particle {
    Vec2 pos, startPos;  // pos in the node's space; startPos: the emitter's world position at birth (free
                         // particles)
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    // gravity mode
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    // radius mode
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
  };

  // Everything the description file sets (public so that the loader and tests can read it).
  struct Config {
    int maxParticles = 0;
    float duration = -1;  // -1: for ever
    EmitterMode mode = EmitterMode::Gravity;
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity, sourcePosition, posVar;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    float startSize = 0, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: same as start
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Color4F startColor, startColorVar, endColor, endColorVar;
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    BlendFunc blend;
    std::string textureFileName;
    std::string textureImageData;  // base64, as in the file
  };

  // Through the search paths; an unreadable file gives an empty, inactive system (and a `missing` event).
  static std::shared_ptr<ParticleSystem> create(const std::string& plistPath);
  // From a parsed description; the texture is set separately.
  static std::shared_ptr<ParticleSystem> createWithConfig(const Config& config);
  std::string className() const override { return "ParticleSystem"; }
  std::string imagePath() const override { return _path; }

  bool isLoaded() const { return _loaded; }
  // Starts emitting again from the beginning of the duration; living particles are dropped.
  void resetSystem();
  // Stops emitting; living particles run out their lives.
  void stopSystem();
  bool isActive() const { return _active; }
  int getParticleCount() const { return static_cast<int>(_particles.size()); }
  int getTotalParticles() const { return _maxParticles; }
  void setPositionType(PositionType t) { _positionType = t; }
  PositionType getPositionType() const { return _positionType; }
  // Once stopped (or at the end of its duration) with no particle left, it removes itself from its parent.
  void setAutoRemoveOnFinish(bool r) { _autoRemove = r; }
  bool isAutoRemoveOnFinish() const { return _autoRemove; }
  void setDuration(float d) { _duration = d; }
  float getDuration() const { return _duration; }
  EmitterMode getEmitterMode() const { return _mode; }
  BlendFunc getBlendFunc() const { return _blend; }
  void setBlendFunc(BlendFunc f) { _blend = f; }
  const TexturePtr& getTexture() const { return _texture; }
  void setTexture(const TexturePtr& t) { _texture = t; }
  // Where new particles are born, in the node's space (the emitter's source position is added).
  void setSourcePosition(Vec2 p) { _sourcePosition = p; }
  Vec2 getSourcePosition() const { return _sourcePosition; }
  Vec2 getPosVar() const { return _posVar; }
  void setPosVar(Vec2 v) { _posVar = v; }
  // Particles a second (maxParticles / life from the file).
  float getEmissionRate() const { return _emissionRate; }
  void setEmissionRate(float rate) { _emissionRate = rate; }
  const std::vector<Particle>& getParticles() const { return _particles; }

  // Advances the simulation (called by its per-frame tick while it runs).
  void update(float dt);
  void draw(Renderer& renderer, const AffineTransform& nodeToWorld, float opacity) override;
  void onNodeEvent(NodeEvent event) override;

  ParticleSystem();

  const Config& getConfig() const { return _config; }
  // Parses a description file's text; false when it is not a particle property list.
  static bool parse(const std::string& xml, Config& out);

 private:
  void applyConfig(const Config& config);
  void addParticle(Vec2 emitterWorld);
  void updateParticle(Particle& p, float dt) const;
  // The texture at about the size a particle is drawn (halved copies, made on first draw): tinting
  // and filtering then work on a few hundred pixels instead of the whole image.
  const Texture& levelFor(float sizePixels);

  std::string _path;
  Config _config;
  bool _loaded = false;
  bool _active = false;
  bool _autoRemove = false;
  int _maxParticles = 0;
  float _duration = -1;
  float _elapsed = 0;
  float _emitCounter = 0;
  float _emissionRate = 0;
  EmitterMode _mode = EmitterMode::Gravity;
  PositionType _positionType = PositionType::Free;
  BlendFunc _blend;
  TexturePtr _texture;
  std::vector<TexturePtr> _levels;  // [0] is _texture itself
  Vec2 _sourcePosition, _posVar;
  std::vector<Particle> _particles;
};

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

}  // namespace engine
