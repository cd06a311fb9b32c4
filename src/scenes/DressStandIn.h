#pragma once
// Where the makeup scene leads until the dress scene exists: a plain scene named "dress" that shows the
// makeup layer it was given, shrunk, and hands it back to a new makeup scene at a tap.

#include <string>

#include "engine/Scene.h"
#include "scenes/MakeupLayer.h"

class DressStandIn {
 public:
  static constexpr float MAKEUP_SCALE = 0.5f;

  static engine::ScenePtr create(int character, MakeupLayerPtr layerMakeup);
  // What the label says for the character.
  static std::string text(int character);
};
