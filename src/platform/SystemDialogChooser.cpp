// The desktop's message boxes, over the game's window.
#include <SDL.h>

#include <cstdio>

#include "platform/Dialogs.h"

namespace platform {

namespace {

class SystemDialogChooser : public DialogChooser {
 public:
  explicit SystemDialogChooser(void* window) : _window(static_cast<SDL_Window*>(window)) {}

  // Returns the index of the button taken, or nullopt only for an empty list; a failed or closed
  // box yields the last index.
  std::optional<size_t> choose(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons) override {
    if (buttons.empty()) return std::nullopt;
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i) {
      Uint32 flags = 0;
      // Return takes the first button and Escape the last: with three buttons, indexes 0 and 2. A
      // single button gets both flags.
      if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
      if (i + 1 == buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
      // The index doubles as the button's id, so SDL's answer needs no lookup. The text is
      // borrowed from the caller's strings, which outlive the box.
      data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = _window;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    // Starts outside the valid range, so an answer SDL leaves unset is treated like a closed box.
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
      std::fprintf(stderr, "salon: cannot show the dialog \"%s\" (%s); taking \"%s\"\n", title.c_str(),
                   SDL_GetError(), buttons.back().c_str());
      // A dialog that cannot be shown still gets an answer, so its caller is not left waiting.
      return buttons.size() - 1;
    }
    // Closing the box without a button counts as the last one (the cancelling one).
    if (chosen < 0 || chosen >= static_cast<int>(buttons.size())) return buttons.size() - 1;
    return static_cast<size_t>(chosen);
  }

 private:
  SDL_Window* _window;
};

}  // namespace

std::unique_ptr<DialogChooser> makeSystemDialogChooser(void* sdlWindow) {
  return std::make_unique<SystemDialogChooser>(sdlWindow);
}

}  // namespace platform
