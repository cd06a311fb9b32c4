#pragma once
// A frame's input events, and how the script's touch commands spread over frames.

#include <cstdint>
#include <string>
#include <vector>

#include "app/Script.h"
#include "engine/Director.h"

namespace app {

// A touch, or a key press when key is not empty (kind and point are then unused).
struct InputEvent {
  InputEvent(engine::TouchKind touchKind, engine::Vec2 at) : kind(touchKind), point(at) {}
  static InputEvent keyPress(std::string name) {
    InputEvent press(engine::TouchKind::Began, {});
    press.key = std::move(name);
    return press;
  }
  engine::TouchKind kind;
  engine::Vec2 point;
  std::string key;
  bool isKey() const { return !key.empty(); }
  bool operator==(const InputEvent&) const = default;
};
using FrameInput = std::vector<InputEvent>;

// The frames of a down, move, up, tap or drag whose points are known, one a frame, made as they are
// taken: a long drag is never held whole.
class TouchFrames {
 public:
  TouchFrames() = default;
  TouchFrames(CommandKind kind, engine::Vec2 from, engine::Vec2 to = {}, double seconds = 0);
  bool empty() const { return _next >= _count; }
  int64_t size() const { return _count - _next; }
  FrameInput take();

 private:
  CommandKind _kind = CommandKind::Quit;
  engine::Vec2 _from, _to;
  int64_t _moves = 0;  // a drag's moves
  int64_t _count = 0, _next = 0;
};

}  // namespace app
