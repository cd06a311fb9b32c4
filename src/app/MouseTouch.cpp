/*
 * Turns mouse events into one touch at a time: _down opens with Began and closes with Ended or
 * Cancelled, and events outside that span are dropped.
 */
#include "app/MouseTouch.h"

namespace app {

using engine::TouchKind;

void MouseTouch::press(engine::Vec2 world, FrameInput& out) {
  if (_down) return;
  _down = true;
  _last = world;
  out.push_back({TouchKind::Began, world});
}

void MouseTouch::motion(engine::Vec2 world, bool buttonHeld, FrameInput& out) {
  if (!_down) return;
  if (!buttonHeld) return cancel(out);
  _last = world;
  out.push_back({TouchKind::Moved, world});
}

void MouseTouch::release(engine::Vec2 world, FrameInput& out) {
  if (!_down) return;
  _down = false;
  out.push_back({TouchKind::Ended, world});
}

void MouseTouch::focusLost(FrameInput& out) {
  if (_down) cancel(out);
}

void MouseTouch::cancel(FrameInput& out) {
  _down = false;
  // Losing the focus brings no position, so the last known one is sent.
  out.push_back({TouchKind::Cancelled, _last});
}

}  // namespace app
