#pragma once
// The layer that carries the made-up face from the makeup scene to the dress scene and back: a sprite
// layer without an image, placed by its bottom-left corner so that its space is the space of the
// layer it lies on, and the one value the dress scene leaves on it for the makeup scene.

#include <memory>
#include <optional>

#include "layers/SpriteLayer.h"

class MakeupLayer : public SpriteLayer {
 public:
  static std::shared_ptr<MakeupLayer> create();
  MakeupLayer();
  // The game treats it as a plain sprite layer; tree dumps say so too.
  std::string className() const override { return "SpriteLayer"; }

  // The necklace chosen in the dress scene; absent until one is chosen there.
  std::optional<int> makeupNecklaceId;
};

using MakeupLayerPtr = std::shared_ptr<MakeupLayer>;
