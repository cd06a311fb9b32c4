#pragma once
// Input scripts: one command a line, parsed whole before the run starts so that a typing mistake
// ends the run before any frame.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/Math.h"

namespace app {

// A point as the script writes it: world points, or the image shown by a node ("@PATH" or "@PATH#K",
// K counting from the front, 1-based), found when the command runs.
struct ImageRef {
  std::string path;
  int index = 1;
  bool operator==(const ImageRef&) const = default;
};
using ScriptPoint = std::variant<engine::Vec2, ImageRef>;

// The longest wait or drag: an hour of game time, far beyond any scene, and few enough frames that a
// headless run gets through them.
constexpr double MAX_SCRIPT_SECONDS = 3600;

enum class CommandKind { Wait, Down, Move, Up, Tap, Drag, Shot, Dump, Answer, Key, Quit };
const char* commandName(CommandKind kind);

struct ScriptCommand {
  CommandKind kind = CommandKind::Quit;
  int line = 0;          // 1-based line in the script file
  double seconds = 0;    // wait, drag
  ScriptPoint from, to;  // from: down/move/up/tap/drag; to: drag
  std::string text;      // shot and dump: the file; answer: the button; key: the key's name
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::optional<ScriptError> error;  // the first bad line; commands is empty then
};

ParsedScript parseScript(const std::string& text);

}  // namespace app
