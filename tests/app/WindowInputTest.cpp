/*
 * Hand-built SDL events go through the key naming and through take(), and nextFrame() is then
 * drained one frame at a time, so the results can be compared exactly without a window.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/WindowInput.h"

namespace app {
namespace {

using engine::TouchKind;

// Motion and button data are separate members of the event union, so the type decides which one is
// filled. A motion reports the left button as held even when no press came before it.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

TEST(WindowInput, KeysAreNamedAsScriptsNameThem) {
  // Each keysym is scancode, key code, modifiers, unused; num lock must not reach the name.
  const std::pair<SDL_Keysym, std::optional<std::string>> cases[] = {
      {{SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL, 0}, "ctrl+q"},
      {{SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, 0}, "ctrl+shift+z"},
      {{SDL_SCANCODE_C, SDLK_c, KMOD_NUM, 0}, "c"},
      {{SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, 0}, "f11"},
      {{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 0}, "escape"},
      {{SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, 0}, std::nullopt},
      {{SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, KMOD_NONE, 0}, std::nullopt},
  };
  for (const auto& [sym, name] : cases) EXPECT_EQ(keyNameOf(sym), name) << SDL_GetKeyName(sym.sym);
}

TEST(WindowInput, OneEventAFrameInOrderWithPiledUpMovesMergedAndHeldKeysPressedOnce) {
  // Flipping y shows that positions pass through this function: (10, 20) comes out as (10, -20).
  WindowInput input([](int x, int y) { return engine::Vec2(static_cast<float>(x), static_cast<float>(-y)); });
  input.take(mouse(SDL_MOUSEMOTION, 1, 1));  // no button down: nothing
  input.take(mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));
  input.take(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  input.take(mouse(SDL_MOUSEMOTION, 11, 21));
  input.take(mouse(SDL_MOUSEMOTION, 12, 22));
  input.take(key(SDLK_ESCAPE));
  input.take(key(SDLK_ESCAPE, KMOD_NONE, 1));
  input.take(mouse(SDL_MOUSEMOTION, 13, 23));
  input.take(mouse(SDL_MOUSEBUTTONDOWN, 14, 24));  // a second press of the held button: ignored
  input.take(mouse(SDL_MOUSEBUTTONUP, 15, 25));
  // The moves to (11, 21) and (12, 22) merge into the later one, but escape stands between them
  // and (13, 23), which keeps its own frame.
  const std::vector<FrameInput> expected = {
      {{TouchKind::Began, {10, -20}}}, {{TouchKind::Moved, {12, -22}}}, {InputEvent::keyPress("escape")},
      {{TouchKind::Moved, {13, -23}}}, {{TouchKind::Ended, {15, -25}}}, {},
  };
  for (const auto& frame : expected) EXPECT_EQ(input.nextFrame(), frame);
  EXPECT_FALSE(input.touching());
}

}  // namespace
}  // namespace app
