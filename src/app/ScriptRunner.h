#pragma once
// Plays a parsed script frame by frame. The run loop asks before each frame for that frame's touches;
// commands that take no game time (shot, dump, answer) run at once, between frames. Whatever touches
// the engine (finding a node, drawing, the dialogs) goes through ScriptActions, so the runner itself
// is plain bookkeeping.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/Script.h"
#include "app/TouchFrames.h"

namespace app {

class ScriptActions {
 public:
  virtual ~ScriptActions() = default;
  // The centre of the node showing the image, when the command runs.
  virtual std::optional<engine::Vec2> locate(const ImageRef& ref) = 0;
  // Each returns an error message, "" on success.
  virtual std::string shot(const std::string& path) = 0;
  virtual std::string dump(const std::string& path) = 0;
  virtual void answer(const std::string& button) = 0;
  virtual std::optional<std::string> takeDialogError() = 0;
};

class ScriptRunner {
 public:
  enum class Next { Frame, Finished, Quit, Failed };

  ScriptRunner(std::vector<ScriptCommand> commands, std::string scriptName, ScriptActions& actions);

  // Runs commands until one needs a frame; fills the input events of that frame.
  Next beforeFrame(FrameInput& input);
  // Checks what the frame did to the script's answers; false when the run must fail.
  bool afterFrame();
  // "script.txt:3: message", when beforeFrame() or afterFrame() failed.
  const std::string& failure() const { return _failure; }

 private:
  Next fail(int line, const std::string& message);
  // Starts a command; false when it failed.
  bool start(const ScriptCommand& cmd);
  std::optional<engine::Vec2> resolve(const ScriptPoint& point, int line);

  std::vector<ScriptCommand> _commands;
  std::string _name;
  ScriptActions& _actions;
  size_t _next = 0;
  TouchFrames _pendingFrames;
  std::optional<std::string> _pendingKey;
  int64_t _pendingWait = 0;
  struct QueuedAnswer {
    int line;
    std::string text;
  };
  std::deque<QueuedAnswer> _answers;
  std::optional<Next> _over;
  std::string _failure;
};

}  // namespace app
