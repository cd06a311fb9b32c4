#pragma once
// How the script's touch commands spread over frames.

#include <vector>

#include "app/Script.h"
#include "engine/Director.h"

namespace app {

struct TouchEvent {
  engine::TouchKind kind;
  engine::Vec2 point;
  bool operator==(const TouchEvent&) const = default;
};
using FrameTouches = std::vector<TouchEvent>;

// The frames of a down, move, up, tap or drag whose points are known; one entry a frame.
std::vector<FrameTouches> touchFrames(CommandKind kind, engine::Vec2 from, engine::Vec2 to = {},
                                      double seconds = 0);

}  // namespace app
