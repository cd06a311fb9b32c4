#pragma once
// Where the spa leads until the makeup scene exists: a plain scene named "makeup" that shows the
// character number it was given.

#include <string>

#include "engine/Scene.h"

class MakeupStandIn {
 public:
  static engine::ScenePtr create(int character);
  // What the label says for the character.
  static std::string text(int character);
};
