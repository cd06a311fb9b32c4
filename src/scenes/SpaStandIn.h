#pragma once
// Where the character selection leads until the spa exists: a plain scene named "spa" that shows the
// character number it was given.

#include <string>

#include "engine/Scene.h"

class SpaStandIn {
 public:
  static engine::ScenePtr create(int character);
  // What the label says for the character.
  static std::string text(int character);
};
