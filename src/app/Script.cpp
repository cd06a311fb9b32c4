/*
 * Turns the text of a script into a list of commands or the first error. parseScript strips each
 * line and passes it to parseLine, which looks up the command word and reads the rest either word
 * by word through Arguments or as one text. The helpers report trouble by throwing LineError,
 * which carries no line number; parseScript catches it, adds the number and gives up the whole
 * script.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "app/KeyName.h"
#include "engine/NumberParser.h"

namespace app {

namespace {

struct LineError {
  std::string message;
};

// A message quotes the script's words; a binary file given as a script must not write raw bytes or a
// whole line of them to the terminal.
std::string printable(const std::string& message) {
  constexpr size_t LONGEST = 160;
  std::string out;
  // Unsigned, so that bytes from 0x80 up give an index from 0 to 15 in the shift below.
  for (unsigned char c : message) {
    // Tested before each byte, so an escape of four characters begun at length 159 can bring the
    // text to 163 before the dots.
    if (out.size() >= LONGEST) return out + "...";
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      static const char* HEX = "0123456789abcdef";
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

// `#` starts a comment only at the start of a word, so that "@PATH#K" keeps its index.
std::string stripComment(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    // "tap @a.png#2 # note" is cut at the second `#`, since the first follows a letter.
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  }
  return line;
}

std::string trim(const std::string& s) {
  // "\r" is in the set so that scripts with Windows line ends parse the same.
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

double number(const std::string& word) {
  auto v = engine::parseNumber(word);
  if (!v) throw LineError{"bad number '" + word + "'"};
  return *v;
}

double duration(const std::string& word) {
  const double v = number(word);
  if (v < 0) throw LineError{"negative duration '" + word + "'"};
  // Exactly 0 and exactly MAX_SCRIPT_SECONDS are both accepted.
  if (v > MAX_SCRIPT_SECONDS)
    throw LineError{"duration '" + word + "' over the limit of " + std::to_string(int(MAX_SCRIPT_SECONDS)) +
                    " seconds"};
  return v;
}

// Expects a word that begins with "@", which is dropped unchecked.
ImageRef imageRef(const std::string& word) {
  ImageRef ref;
  ref.path = word.substr(1);
  // The last `#` splits the word, so "@a#b.png#2" means path "a#b.png" and index 2. Whatever
  // follows that `#` must be a number: "@a#b.png" alone is an error.
  if (auto hash = ref.path.rfind('#'); hash != std::string::npos) {
    const std::string k = ref.path.substr(hash + 1);
    ref.path = ref.path.substr(0, hash);
    int v = 0;
    auto [ptr, ec] = std::from_chars(k.data(), k.data() + k.size(), v);
    if (k.empty() || ec != std::errc() || ptr != k.data() + k.size() || v < 1)
      throw LineError{"bad index in '" + word + "' (a whole number from 1)"};
    ref.index = v;
  }
  // Both "@" and "@#2" end here.
  if (ref.path.empty()) throw LineError{"missing image path in '" + word + "'"};
  return ref;
}

// Reads the words of a command's arguments in order.
class Arguments {
 public:
  Arguments(std::vector<std::string> w, std::string command)
      : _words(std::move(w)), _command(std::move(command)) {}

  ScriptPoint point() {
    // Holding a reference is fine while the next word is taken, because _words does not change
    // after construction. Words are split at white space and so are never empty, which makes
    // first[0] valid.
    const std::string& first = take("a point (X Y or @PATH)");
    if (first[0] == '@') return imageRef(first);
    const double x = number(first);
    const double y = number(take("a point (X Y or @PATH)"));
    return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
  }
  double seconds() { return duration(take("a duration in seconds")); }
  void end() const {
    if (_next < _words.size()) throw LineError{"unexpected '" + _words[_next] + "' after '" + _command + "'"};
  }

 private:
  const std::string& take(const char* what) {
    if (_next >= _words.size()) throw LineError{"'" + _command + "' needs " + what};
    return _words[_next++];
  }
  std::vector<std::string> _words;
  std::string _command;
  size_t _next = 0;
};

// Expects a line already trimmed and not empty, so the command name has at least one character.
ScriptCommand parseLine(const std::string& content) {
  static const std::map<std::string, CommandKind> kinds = {
      {"wait", CommandKind::Wait}, {"down", CommandKind::Down}, {"move", CommandKind::Move},
      {"up", CommandKind::Up},     {"tap", CommandKind::Tap},   {"drag", CommandKind::Drag},
      {"shot", CommandKind::Shot}, {"dump", CommandKind::Dump}, {"answer", CommandKind::Answer},
      {"key", CommandKind::Key},   {"quit", CommandKind::Quit},
  };
  const auto split = content.find_first_of(" \t");
  const std::string name = content.substr(0, split);
  const std::string rest = split == std::string::npos ? "" : trim(content.substr(split));
  auto it = kinds.find(name);
  if (it == kinds.end()) throw LineError{"unknown command '" + name + "'"};

  ScriptCommand cmd;
  cmd.kind = it->second;
  Arguments args(words(rest), name);
  switch (cmd.kind) {
    case CommandKind::Wait:
      cmd.seconds = args.seconds();
      break;
    case CommandKind::Down:
    case CommandKind::Move:
    case CommandKind::Up:
    case CommandKind::Tap:
      cmd.from = args.point();
      break;
    case CommandKind::Drag:
      // The reads must follow the order of the words: "drag 10 20 @a.png 0.5" takes two words for
      // the start, one for the end and one for the time.
      cmd.from = args.point();
      cmd.to = args.point();
      cmd.seconds = args.seconds();
      break;
    case CommandKind::Shot:
    case CommandKind::Dump:
    case CommandKind::Answer:
      // The rest of the line, so that file names and button names may hold spaces.
      if (rest.empty())
        throw LineError{"'" + name + "' needs " +
                        (cmd.kind == CommandKind::Answer ? "a button name" : "a file")};
      cmd.text = rest;
      // Leaves before args.end(), which would report the words of the text as unexpected.
      return cmd;
    case CommandKind::Key: {
      if (rest.empty()) throw LineError{"'key' needs a key name (such as escape, f11, c, ctrl+z)"};
      const auto key = normalKeyName(rest);
      if (!key) throw LineError{"unknown key '" + rest + "' (such as escape, f11, c, ctrl+z)"};
      // The normal form is stored, so "Ctrl+Z" in a script becomes "ctrl+z", the lower-case form
      // that key handlers compare with.
      cmd.text = *key;
      return cmd;
    }
    case CommandKind::Quit:
      break;
  }
  // Refuses leftover words, as in "wait 1 2" or "quit now".
  args.end();
  return cmd;
}

}  // namespace

const char* commandName(CommandKind kind) {
  switch (kind) {
    case CommandKind::Wait:
      return "wait";
    case CommandKind::Down:
      return "down";
    case CommandKind::Move:
      return "move";
    case CommandKind::Up:
      return "up";
    case CommandKind::Tap:
      return "tap";
    case CommandKind::Drag:
      return "drag";
    case CommandKind::Shot:
      return "shot";
    case CommandKind::Dump:
      return "dump";
    case CommandKind::Answer:
      return "answer";
    case CommandKind::Key:
      return "key";
    case CommandKind::Quit:
      return "quit";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

ParsedScript parseScript(const std::string& text) {
  ParsedScript result;
  std::istringstream in(text);
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank and comment lines are skipped, so the number matches the line in the
    // script file.
    ++lineNumber;
    const std::string content = trim(stripComment(line));
    if (content.empty()) continue;
    try {
      ScriptCommand cmd = parseLine(content);
      cmd.line = lineNumber;
      result.commands.push_back(std::move(cmd));
    } catch (const LineError& e) {
      // Drops the good commands before the bad line, so that half a script cannot be run.
      result.commands.clear();
      result.error = ScriptError{lineNumber, printable(e.message)};
      return result;
    }
  }
  return result;
}

}  // namespace app
