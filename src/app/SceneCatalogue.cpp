/*
 * Ties each scene name to a test for its argument and a function that creates the scene. find()
 * splits the text at the first colon, looks up the name and runs the test, and hands back the
 * entry with the argument. The create functions convert that argument without checking it again,
 * so they rely on the entry's test having passed.
 */
#include "app/SceneCatalogue.h"

#include <charconv>

#include "app/BenchDemoScene.h"
#include "app/MakeupLayerStandIn.h"
#include "app/MenuDemoScene.h"
#include "app/StandInScene.h"
#include "scenes/scene_characters.h"
#include "scenes/scene_dress.h"
#include "scenes/scene_home.h"
#include "scenes/scene_makeup.h"
#include "scenes/scene_show.h"
#include "scenes/scene_spa.h"
#include "app/ToolkitDemoScene.h"

namespace app {

bool acceptsNoArgument(const std::string& argument) { return argument.empty(); }

std::function<bool(const std::string&)> acceptsNumber(int low, int high) {
  // The limits are copied into the returned function, which outlives this call.
  return [low, high](const std::string& a) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(a.data(), a.data() + a.size(), v);
    // from_chars stops at the first character it cannot use, so "2x" yields 2 but leaves ptr short
    // of the end and is refused; a number too big for int is refused through ec.
    return !a.empty() && ec == std::errc() && ptr == a.data() + a.size() && v >= low && v <= high;
  };
}

const std::vector<SceneEntry>& SceneCatalogue::entries() {
  // Built at the first call and kept until the program ends, so the pointers that find() returns
  // stay valid.
  static const std::vector<SceneEntry> table = {
      {STANDIN_SCENE_NAME, STANDIN_SCENE_NAME, acceptsNoArgument,
       [](const std::string&) -> engine::ScenePtr { return createStandInScene(); }, false},
      {"home", "home", acceptsNoArgument, [](const std::string&) { return scene_home::create(); }},
      {"characters", "characters", acceptsNoArgument,
       [](const std::string&) { return scene_characters::create(); }},
      {"spa", "spa:N", acceptsNumber(1, 3), [](const std::string& n) { return scene_spa::create(std::stoi(n)); }},
      {"makeup", "makeup:N", acceptsNumber(1, 3),
       [](const std::string& n) { return scene_makeup::create(std::stoi(n)); }},
      {"dress", "dress:N", acceptsNumber(1, 3),
       [](const std::string& n) {
         return scene_dress::create(std::stoi(n), createMakeupLayerStandIn(std::stoi(n)));
       }},
      {"show", "show:N", acceptsNumber(1, 3),
       [](const std::string& n) {
         const int character = std::stoi(n);
         return scene_show::create(character,
                                   scene_dress::createModel(character, createMakeupLayerStandIn(character)));
       }},
      {BENCH_SCENE_NAME, "bench:spa|makeup|dress", acceptsBenchName,
       [](const std::string& which) { return createBenchDemoScene(which); }},
      {MENU_SCENE_NAME, MENU_SCENE_NAME, acceptsNoArgument,
       [](const std::string&) -> engine::ScenePtr { return createMenuDemoScene(); }},
      {TOOLKIT_SCENE_NAME, TOOLKIT_SCENE_NAME, acceptsNoArgument,
       [](const std::string&) -> engine::ScenePtr { return createToolkitDemoScene(); }},
  };
  return table;
}

const SceneEntry* SceneCatalogue::find(const std::string& nameWithArgument, std::string* argument) {
  // Without a colon this is npos, and substr(0, npos) below takes the whole text as the name.
  const auto colon = nameWithArgument.find(':');
  const std::string name = nameWithArgument.substr(0, colon);
  const std::string arg = colon == std::string::npos ? "" : nameWithArgument.substr(colon + 1);
  // "spa:" names an argument that is empty, which no numbered scene accepts.
  if (colon != std::string::npos && arg.empty()) return nullptr;
  for (const auto& entry : entries()) {
    if (entry.name != name) continue;
    // A known name with a refused argument ends the search, and `argument` is left untouched.
    if (!entry.accepts(arg)) return nullptr;
    if (argument) *argument = arg;
    return &entry;
  }
  return nullptr;
}

std::string SceneCatalogue::names() {
  std::string out;
  for (const auto& entry : entries()) {
    if (!out.empty()) out += ", ";
    out += entry.usage;
  }
  return out;
}

}  // namespace app
