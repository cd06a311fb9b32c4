#pragma once
// The scenes that --scene can start in, for development and tests. A name may carry an argument after
// a colon ("spa:2"); the entry says whether it takes one and which values it accepts.
//
// To add a scene, add one entry to the table in SceneCatalogue.cpp:
//   {"spa", "spa:N", acceptsNumber(1, 3), [](const std::string& n) { return scene_spa::create(std::stoi(n));
//   }},
// A game scene runs after the game's start-up (globals, profile, search paths) in place of the home
// scene; an engine-only fixture such as the stand-in sets `withStartUp` to false and runs bare.

#include <functional>
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace app {

struct SceneEntry {
  std::string name;   // before the colon
  std::string usage;  // as --help would show it: "standin", "spa:N"
  // Accepts the argument after the colon; an entry without one accepts only "" (no colon).
  std::function<bool(const std::string& argument)> accepts;
  std::function<engine::ScenePtr(const std::string& argument)> create;
  bool withStartUp = true;
};

class SceneCatalogue {
 public:
  static const std::vector<SceneEntry>& entries();
  // The entry for "NAME" or "NAME:ARG"; nullptr when there is none or the argument is not accepted.
  static const SceneEntry* find(const std::string& nameWithArgument, std::string* argument = nullptr);
  // "standin, spa:N, ...", for the message of an unknown name.
  static std::string names();
};

// Accepts no argument.
bool acceptsNoArgument(const std::string& argument);
// Accepts a whole number from low to high.
std::function<bool(const std::string&)> acceptsNumber(int low, int high);

}  // namespace app
