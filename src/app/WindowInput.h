#pragma once
// What the window's events give the game: the left mouse button as the single touch (MouseTouch), and
// key presses by name. Events wait in a queue and the game takes at most one a frame, as a script gives them,
// so that a recording of the session replays frame for frame; moves that pile up behind each other merge into
// the last one, so that a fast mouse never lags behind.

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "app/MouseTouch.h"
#include "app/TouchFrames.h"

// SDL's own types, declared here so that only the source sees SDL's headers.
union SDL_Event;
struct SDL_Keysym;

namespace app {

// The key's name as scripts write it, or nothing for keys without one (modifiers alone, media keys).
std::optional<std::string> keyNameOf(const SDL_Keysym& key);

class WindowInput {
 public:
  using ToWorld = std::function<engine::Vec2(int x, int y)>;
  explicit WindowInput(ToWorld toWorld) : _toWorld(std::move(toWorld)) {}

  // Queues what the event means to the game; other events are ignored.
  void take(const SDL_Event& event);
  // The input of the next frame: the oldest queued event, or none.
  FrameInput nextFrame();
  bool touching() const { return _mouse.isDown(); }

 private:
  void push(const FrameInput& events);

  ToWorld _toWorld;
  MouseTouch _mouse;
  std::deque<InputEvent> _queue;
};

}  // namespace app
