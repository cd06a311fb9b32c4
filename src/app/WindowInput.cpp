/*
 * Turns SDL events into input the game takes frame by frame. take() converts an event to zero or
 * more input events, using the mouse state for touches and keyNameOf for keys, and push() puts
 * them in the queue. nextFrame() removes one from the front, so a burst of events is spread over
 * as many frames.
 */
#include "app/WindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "app/KeyName.h"

namespace app {

using engine::TouchKind;

namespace {

constexpr std::array<std::pair<SDL_Keycode, const char*>, 10> NAMED_KEYS = {{
    {SDLK_ESCAPE, "escape"},
    {SDLK_SPACE, "space"},
    {SDLK_RETURN, "return"},
    {SDLK_TAB, "tab"},
    {SDLK_BACKSPACE, "backspace"},
    {SDLK_DELETE, "delete"},
    {SDLK_LEFT, "left"},
    {SDLK_RIGHT, "right"},
    {SDLK_UP, "up"},
    {SDLK_DOWN, "down"},
}};

}  // namespace

std::optional<std::string> keyNameOf(const SDL_Keysym& key) {
  std::string base;
  const SDL_Keycode k = key.sym;
  if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) {
    // SDL's codes for letters and digits are their ASCII values, so the cast gives the character.
    base = static_cast<char>(k);
  } else if (k >= SDLK_F1 && k <= SDLK_F12) {
    base = 'f';
    // The function key codes are consecutive: SDLK_F3 is two past SDLK_F1, and 2 + 1 gives "f3".
    base += std::to_string(k - SDLK_F1 + 1);
  } else {
    const auto named =
        std::find_if(NAMED_KEYS.begin(), NAMED_KEYS.end(), [k](const auto& n) { return n.first == k; });
    if (named == NAMED_KEYS.end()) return std::nullopt;
    base = named->second;
  }
  std::string name;
  if (key.mod & KMOD_CTRL) name += "ctrl+";
  if (key.mod & KMOD_ALT) name += "alt+";
  if (key.mod & KMOD_SHIFT) name += "shift+";
  return normalKeyName(name + base);
}

void WindowInput::push(const FrameInput& events) {
  for (const auto& event : events) {
    // Merges only with the last entry, so presses, releases and keys keep their place: press,
    // move, move, release becomes press, move, release with the second position.
    const bool merges = !event.isKey() && event.kind == TouchKind::Moved && !_queue.empty() &&
                        !_queue.back().isKey() && _queue.back().kind == TouchKind::Moved;
    if (merges) {
      _queue.back() = event;
    } else {
      _queue.push_back(event);
    }
  }
}

void WindowInput::take(const SDL_Event& e) {
  FrameInput events;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) _mouse.press(_toWorld(e.button.x, e.button.y), events);
      break;
    case SDL_MOUSEMOTION:
      _mouse.motion(_toWorld(e.motion.x, e.motion.y), e.motion.state & SDL_BUTTON_LMASK, events);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) _mouse.release(_toWorld(e.button.x, e.button.y), events);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _mouse.focusLost(events);
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;  // a held key is one press
      if (auto name = keyNameOf(e.key.keysym)) events.push_back(InputEvent::keyPress(*name));
      break;
    default:
      break;
  }
  push(events);
}

FrameInput WindowInput::nextFrame() {
  if (_queue.empty()) return {};
  FrameInput frame{std::move(_queue.front())};
  _queue.pop_front();
  return frame;
}

}  // namespace app
