/*
 * Puts a question to the current chooser, then traces the choice, tells the listener and posts the
 * callback to CallbackQueue, so the callback runs at a later deliver() and not inside open(). All
 * the static methods share one DialogState, which no lock protects. The scripted chooser takes its
 * answers from that state and leaves an error there when one does not fit; takeError() collects
 * it.
 */
#include "platform/Dialogs.h"

#include "engine/Log.h"
#include "platform/CallbackQueue.h"

namespace platform {

namespace {

struct DialogState {
  std::unique_ptr<DialogChooser> chooser = std::make_unique<ScriptedDialogChooser>();
  std::deque<std::string> answers;
  std::optional<std::string> error;
  Dialogs::AnswerListener listener;
};

DialogState& _state() {
  static DialogState state;
  return state;
}

std::string _join(const std::vector<std::string>& buttons) {
  std::string out;
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (i) out += '|';
    out += buttons[i];
  }
  return out;
}

}  // namespace

std::optional<size_t> ScriptedDialogChooser::choose(const std::string& title, const std::string& message,
                                                    const std::vector<std::string>& buttons) {
  if (buttons.empty()) return std::nullopt;
  auto answer = Dialogs::takeQueuedAnswer();
  // With "Yes" and "No" offered and nothing queued, this gives index 1.
  if (!answer) return buttons.size() - 1;
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] == *answer) return i;
  // The answer has already left the queue, so a wrong one is not tried again on the next dialog.
  Dialogs::setError("answer \"" + *answer + "\" names no button of the dialog \"" + title + "\" (" +
                    _join(buttons) + ")");
  return std::nullopt;
}

void Dialogs::setChooser(std::unique_ptr<DialogChooser> chooser) {
  // A null chooser is never stored, which is why open() calls it without a check.
  _state().chooser = chooser ? std::move(chooser) : std::make_unique<ScriptedDialogChooser>();
}

void Dialogs::open(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                   Callback callback) {
  auto index = _state().chooser->choose(title, message, buttons);
  if (!index) return;  // the error ends the run; no answer is delivered
  engine::trace("dialog", {title, message, _join(buttons), "answer=" + buttons[*index]});
  // Works on a copy, so the listener may replace or clear itself while it runs.
  if (auto listener = _state().listener) listener(buttons[*index]);
  if (!callback) return;
  // The index is captured by value because the optional is gone by the time the callback runs.
  CallbackQueue::getInstance().post([callback = std::move(callback), i = *index] { callback(i); });
}

void Dialogs::setAnswerListener(AnswerListener listener) { _state().listener = std::move(listener); }

void Dialogs::queueAnswer(std::string button) { _state().answers.push_back(std::move(button)); }

std::optional<std::string> Dialogs::takeQueuedAnswer() {
  auto& answers = _state().answers;
  if (answers.empty()) return std::nullopt;
  std::string front = std::move(answers.front());
  answers.pop_front();
  return front;
}

void Dialogs::setError(std::string message) {
  if (!_state().error) _state().error = std::move(message);  // the first error is the one to report
}

std::optional<std::string> Dialogs::takeError() {
  // Moving out of an optional leaves it engaged; without the reset below, setError() would take
  // the emptied string for a first error and drop later ones.
  auto error = std::move(_state().error);
  _state().error.reset();
  return error;
}

void Dialogs::reset() {
  _state().answers.clear();
  _state().error.reset();
  _state().listener = nullptr;
  setChooser(nullptr);
}

}  // namespace platform
