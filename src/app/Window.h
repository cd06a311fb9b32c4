#pragma once
// The desktop window: shows the frame scaled to fit (or by --zoom), letterboxed in any window size and
// in fullscreen, turns the left mouse button into the single touch and keys into key presses, and runs
// the fixed clock against real time. Closing the window ends the game.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/HostKeys.h"
#include "app/RunOutcome.h"
#include "app/ScriptRunner.h"

namespace app {

// Where the frame sits in the window, in window coordinates.
struct FramePlacement {
  float x = 0, y = 0, width = 0, height = 0;
};
// The frame scaled as large as fits, centred.
FramePlacement fitFrame(int frameWide, int frameHigh, int windowWide, int windowHigh);
// A window position (y down) to world points (y up), through the placement.
engine::Vec2 windowToWorld(float wx, float wy, const FramePlacement& placement, const FrameGeometry& frame);

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window; the message says why not.
  bool open(const FrameGeometry& frame, std::optional<double> zoom, std::string& message);
  // The SDL_Window, for the platform's message boxes.
  void* nativeHandle() const;

  // What F11 and Escape switch.
  HostKeys::FullscreenSwitch fullscreenSwitch();

  // Runs until the window closes, the script quits or fails, or the game ends.
  RunOutcome run(ScriptRunner* script, HostKeys& keys, const std::function<void()>& afterFrame);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace app
