/*
 * Plays a parsed script one frame at a time. beforeFrame() supplies the input of the coming frame:
 * it first uses up what the last command left pending (touch frames, a key or a wait) and starts
 * further commands only when nothing is left. afterFrame() then checks whether a dialog went
 * wrong. Once _over is set, beforeFrame() gives empty input and returns that result each time.
 */
#include "app/ScriptRunner.h"

#include "app/Clock.h"

namespace app {

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string scriptName,
                           ScriptActions& actions)
    : _commands(std::move(commands)), _name(std::move(scriptName)), _actions(actions) {}

ScriptRunner::Next ScriptRunner::fail(int line, const std::string& message) {
  _failure = _name + ":" + std::to_string(line) + ": " + message;
  // What was pending is dropped, so nothing of the failed command remains to be played.
  _pendingFrames = {};
  _pendingKey.reset();
  _pendingWait = 0;
  _over = Next::Failed;
  return Next::Failed;
}

// Called when a command starts, so an image is looked up in the scene as it is at that moment.
// Both ends of a drag are fixed before its first frame. When nothing is found, the failure is
// already recorded and the caller only has to stop.
std::optional<engine::Vec2> ScriptRunner::resolve(const ScriptPoint& point, int line) {
  if (auto* p = std::get_if<engine::Vec2>(&point)) return *p;
  const auto& ref = std::get<ImageRef>(point);
  auto found = _actions.locate(ref);
  if (!found) {
    std::string message = "no visible node shows @";
    message += ref.path;
    if (ref.index != 1) message += '#' + std::to_string(ref.index);
    fail(line, message);
  }
  return found;
}

bool ScriptRunner::start(const ScriptCommand& cmd) {
  switch (cmd.kind) {
    case CommandKind::Wait:
      _pendingWait = framesForSeconds(cmd.seconds);
      return true;
    case CommandKind::Down:
    case CommandKind::Move:
    case CommandKind::Up:
    case CommandKind::Tap:
    case CommandKind::Drag: {
      auto from = resolve(cmd.from, cmd.line);
      if (!from) return false;
      engine::Vec2 to;
      if (cmd.kind == CommandKind::Drag) {
        auto end = resolve(cmd.to, cmd.line);
        if (!end) return false;
        to = *end;
      }
      _pendingFrames = TouchFrames(cmd.kind, *from, to, cmd.seconds);
      return true;
    }
    case CommandKind::Shot:
    case CommandKind::Dump: {
      // Runs at once between two frames and leaves nothing pending, so a shot and a dump in a row
      // see the same state of the game.
      const std::string error =
          cmd.kind == CommandKind::Shot ? _actions.shot(cmd.text) : _actions.dump(cmd.text);
      if (!error.empty()) {
        fail(cmd.line, error);
        return false;
      }
      return true;
    }
    case CommandKind::Answer:
      _actions.answer(cmd.text);
      // Kept so that afterFrame() can trace a dialog error back to its script line.
      _answers.push_back({cmd.line, cmd.text});
      return true;
    case CommandKind::Key:
      _pendingKey = cmd.text;
      return true;
    case CommandKind::Quit:
      _over = Next::Quit;
      return true;
  }
  return true;
}

ScriptRunner::Next ScriptRunner::beforeFrame(FrameInput& input) {
  input.clear();
  while (!_over) {
    if (!_pendingFrames.empty()) {
      input = _pendingFrames.take();
      return Next::Frame;
    }
    if (_pendingKey) {
      input.push_back(InputEvent::keyPress(std::move(*_pendingKey)));
      _pendingKey.reset();
      return Next::Frame;
    }
    if (_pendingWait > 0) {
      // A wait of 3 frames returns Frame three times with empty input, and the next command starts
      // at the fourth call.
      --_pendingWait;
      return Next::Frame;
    }
    if (_next >= _commands.size()) {
      _over = Next::Finished;
      break;
    }
    // The result is not needed: a failure sets _over, which ends the loop. A command that leaves
    // nothing pending lets the loop go straight on to the next.
    start(_commands[_next++]);
  }
  return *_over;
}

bool ScriptRunner::afterFrame() {
  auto error = _actions.takeDialogError();
  if (!error) return true;
  // Name the answer that the message is about; the platform does not say which one it used.
  // A quoted mention beats a plain one: the button list in the message may hold another answer's text.
  int line = _answers.empty() ? (_next > 0 ? _commands[_next - 1].line : 0) : _answers.back().line;
  bool found = false;
  for (const std::string quote : {"\"", "'", ""}) {
    for (const auto& a : _answers) {
      if (error->find(quote + a.text + quote) != std::string::npos) {
        line = a.line;
        found = true;
        break;
      }
    }
    if (found) break;
  }
  fail(line, *error);
  return false;
}

}  // namespace app
