/*
 * Offers each key press to the host's handler first and sends it to the game's keyboard only when
 * that handler returns nothing. With a null host, every key goes to the game.
 */
#include "app/HostKeys.h"

#include <iostream>

#include "engine/Director.h"
#include "engine/Keyboard.h"
#include "engine/Log.h"

namespace app {

std::optional<std::string> HostKeys::handle(const std::string& key) {
  if (key == "ctrl+q") {
    engine::Director::getInstance().end();
    return "quit";
  }
  if (key == "f11") return setFullscreen(!_fullscreen);
  if (key == "escape" && _fullscreen) return setFullscreen(false);
  return std::nullopt;
}

std::string HostKeys::setFullscreen(bool on) {
  // Without a switch function only the state changes; when the switch fails, the old state stays.
  if (!_apply || _apply(on)) {
    _fullscreen = on;
  } else {
    std::cerr << "salon: cannot switch fullscreen " << (on ? "on" : "off") << std::endl;
  }
  return std::string("window fullscreen=") + (_fullscreen ? "1" : "0");
}

void pressKey(const std::string& key, HostKeys* host) {
  std::optional<std::string> done = host ? host->handle(key) : std::nullopt;
  if (!done) done = engine::Keyboard::getInstance().dispatchKey(key);
  if (done) engine::trace("key", {key, *done});
}

}  // namespace app
