#pragma once
// The keys the program keeps for itself, asked before the game's: Ctrl+Q quits, F11 switches fullscreen
// and Escape leaves it. Headless the fullscreen switch is only a state, so that scripts reach every key.

#include <functional>
#include <optional>
#include <string>

namespace app {

class HostKeys {
 public:
  // Switches the window; false when it could not.
  using FullscreenSwitch = std::function<bool(bool on)>;
  explicit HostKeys(FullscreenSwitch apply = nullptr) : _apply(std::move(apply)) {}

  // What the host did with the key ("quit", "window fullscreen=1"), or nothing when it is not the host's.
  std::optional<std::string> handle(const std::string& key);
  bool fullscreen() const { return _fullscreen; }

 private:
  std::string setFullscreen(bool on);

  FullscreenSwitch _apply;
  bool _fullscreen = false;
};

// A key press of the frame: the host's keys first, then the game's. A key taken is traced
// "key NAME WHAT"; one nobody takes does nothing.
void pressKey(const std::string& key, HostKeys* host);

}  // namespace app
