#pragma once
// The left mouse button as the single touch. A release that never reaches the window (the focus went
// elsewhere mid-drag, or a motion arrives with the button already up) cancels the open touch, so the
// game is never left holding a touch that can no longer end.

#include "app/TouchFrames.h"

namespace app {

class MouseTouch {
 public:
  void press(engine::Vec2 world, FrameInput& out);
  void motion(engine::Vec2 world, bool buttonHeld, FrameInput& out);
  void release(engine::Vec2 world, FrameInput& out);
  void focusLost(FrameInput& out);
  bool isDown() const { return _down; }

 private:
  void cancel(FrameInput& out);

  bool _down = false;
  engine::Vec2 _last;  // where the open touch was last seen
};

}  // namespace app
