#pragma once
// The three benches along the bottom of the treatment scenes. The spa and makeup benches are six-page
// BenchLayers filled from fixed catalogues that say only how each tool looks and handles; the scenes
// find the tools again by page and place and give them their work. The dress bench is an unpaged row
// of eight category buttons and a next button.

#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "layers/BenchLayer.h"
#include "layers/ToolLayer.h"
#include "tools/DressBenchLayer.h"

namespace config_bench {

// One tool of a catalogue. x, y: bottom-left corner on its page, in points from the page's corner.
struct ToolRecord {
  std::string image;
  int tag = 0;
  int page = 1;
  float x = 0, y = 0;
  int z = 1;
  std::optional<std::string> shadow;
  std::optional<float> shadowX, shadowY;  // the tool's corner when absent
  ToolLayer::Attributes toolOptions;
  std::optional<std::string> pickupStateImage;  // shown as the "pickup" state while held
};

// Canvas width by 320 / 320 / 700 points.
engine::Size _benchSize();
// The shelf picture behind a bench, its bottom-left corner at `corner`, stretched to the bench's size:
// the picture is shared, the iPhone's bench size in points, and the iPad's bench is wider and taller.
void placeBenchBackground(engine::Node& shelf, engine::Vec2 corner);
inline constexpr int _benchPages = 6;
// The touch sound of every bench tool that names none of its own.
inline constexpr const char* _benchDefaultTouchSound = "sfx/common/bottom icon click.mp3";

// The catalogues for the current device class, in catalogue order.
std::vector<ToolRecord> _spaBench();
std::vector<ToolRecord> _makeupBench();

// A new bench holding the catalogue, the tools in catalogue order on their pages.
BenchLayerPtr createBenchFunc(const std::vector<ToolRecord>& catalogue);
BenchLayerPtr createSpaBench();
BenchLayerPtr createMakeupBench();
// The dress bench's first button corner, button size and gap between buttons.
engine::Vec2 _dressBenchFirstButtonOffset();
engine::Size _dressBenchButtonSize();
float _dressBenchButtonXPadding();
// A new w x h row: category buttons with tags 1 to 8, the next button with tag 9.
DressBenchLayerPtr createDressBench(float w, float h);

}  // namespace config_bench
