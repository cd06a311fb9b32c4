#pragma once
// Native dialogs. The chooser picks a button (a system message box in a window, or the input script's
// queued answers); the choice is traced as `dialog` and its callback runs on the game thread at the
// next frame.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class DialogChooser {
 public:
  virtual ~DialogChooser() = default;
  // The index of the button taken, or nullopt when none can be (the error is then set).
  virtual std::optional<size_t> choose(const std::string& title, const std::string& message,
                                       const std::vector<std::string>& buttons) = 0;
};

// Queued answers by button text; with none queued the last button is taken.
class ScriptedDialogChooser : public DialogChooser {
 public:
  std::optional<size_t> choose(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons) override;
};

// SDL_ShowMessageBox over the window (or free-standing without one).
std::unique_ptr<DialogChooser> makeSystemDialogChooser(void* sdlWindow);

class Dialogs {
 public:
  using Callback = std::function<void(size_t buttonIndex)>;

  static void setChooser(std::unique_ptr<DialogChooser> chooser);
  // Opens a dialog; the callback gets the index of the button taken.
  static void open(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                   Callback callback);

  // Told the button of every dialog as it is taken (a recording of the session keeps the answers).
  using AnswerListener = std::function<void(const std::string& button)>;
  static void setAnswerListener(AnswerListener listener);

  static void queueAnswer(std::string button);
  static std::optional<std::string> takeQueuedAnswer();
  static void setError(std::string message);
  static std::optional<std::string> takeError();
  // Forgets queued answers, the error and the listener; the scripted chooser again.
  static void reset();
};

}  // namespace platform
