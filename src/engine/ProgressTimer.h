#pragma once
// A progress timer over a sprite: the bar kind shows the part of the sprite given by the percentage,
// growing from the midpoint in the directions of the change rate.

#include "engine/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
 public:
  enum class Type { Radial, Bar };
  static std::shared_ptr<ProgressTimer> create(const SpritePtr& sprite);
  std::string className() const override { return "ProgressTimer"; }
  std::string imagePath() const override;
  void setType(Type t) { _type = t; }
  Type getType() const { return _type; }
  void setMidpoint(Vec2 m) { _midpoint = m; }
  Vec2 getMidpoint() const { return _midpoint; }
  void setBarChangeRate(Vec2 r) { _rate = r; }
  Vec2 getBarChangeRate() const { return _rate; }
  void setPercentage(float p);
  float getPercentage() const { return _percentage; }
  const SpritePtr& getSprite() const { return _sprite; }
  void draw(Renderer& renderer, const AffineTransform& nodeToWorld, float opacity) override;

 private:
  SpritePtr _sprite;
  Type _type = Type::Radial;
  Vec2 _midpoint{0.5f, 0.5f};
  Vec2 _rate{1, 1};
  float _percentage = 0;
};

}  // namespace engine
