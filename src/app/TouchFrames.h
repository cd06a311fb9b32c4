#pragma once
// How the script's touch commands spread over frames.

#include <cstdint>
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

// The frames of a down, move, up, tap or drag whose points are known, one a frame, made as they are
// taken: a long drag is never held whole.
class TouchFrames {
 public:
  TouchFrames() = default;
  TouchFrames(CommandKind kind, engine::Vec2 from, engine::Vec2 to = {}, double seconds = 0);
  bool empty() const { return _next >= _count; }
  int64_t size() const { return _count - _next; }
  FrameTouches take();

 private:
  CommandKind _kind = CommandKind::Quit;
  engine::Vec2 _from, _to;
  int64_t _moves = 0;  // a drag's moves
  int64_t _count = 0, _next = 0;
};

}  // namespace app
