#pragma once
// One of the three benches over a salon background, for looking at where the tools stand: "spa" and
// "makeup" show the six-page benches on their shelf, "dress" the row of category buttons.

#include <string>

#include "engine/Scene.h"

namespace app {

inline constexpr const char* BENCH_SCENE_NAME = "bench";
inline constexpr int BENCH_DEMO_TAG_BENCH = 1;

bool acceptsBenchName(const std::string& argument);
// The scene's root is a Layer registered for touch, with the bench among its responders.
engine::ScenePtr createBenchDemoScene(const std::string& which);

}  // namespace app
