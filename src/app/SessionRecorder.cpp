#include "app/SessionRecorder.h"

#include <algorithm>
#include <cstdio>

#include "app/Clock.h"
#include "app/Script.h"
#include "app/WrittenFile.h"
#include "engine/NumberParser.h"

namespace app {

namespace {

// The shared formatter: libc++ in the web build has no floating-point to_chars.
template <class T>
std::string shortest(T value) {
  return engine::formatNumber(value);
}

// A word as a shell reads it back: quoted when it holds anything but the plain characters of paths and
// addresses (a space, '&' or '?' in a URL), and with control characters escaped, since a line break
// would end the header's comment line and turn the rest of the word into a command.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

std::string shellWord(const std::string& word) {
  const bool plain = !word.empty() && word.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789_./:=+,@%-") == std::string::npos;
  if (plain) return word;
  if (std::none_of(word.begin(), word.end(), isControl)) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }
  std::string escaped = "$'";
  for (char c : word) {
    if (c == '\'' || c == '\\') {
      escaped += '\\';
      escaped += c;
    } else if (isControl(c)) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
      escaped += hex;
    } else {
      escaped += c;
    }
  }
  return escaped + "'";
}

}  // namespace

std::string replayCommand(const HostOptions& options) {
  std::string command = "salon --headless";
  if (options.device != DeviceClass::IPhone5)
    command += options.device == DeviceClass::IPhone4 ? " --device iphone4" : " --device ipad";
  if (options.landscape) command += " --landscape";
  if (!options.sceneName.empty()) command += " --scene " + shellWord(options.sceneName);
  if (options.seed != 1) command += " --seed " + std::to_string(options.seed);
  if (options.captions) command += " --captions";
  if (options.parentalGate) command += std::string(" --parental-gate ") + (*options.parentalGate ? "on" : "off");
  if (!options.catalogueURL.empty()) command += " --catalogue " + shellWord(options.catalogueURL);
  return command + " --script " + shellWord(options.recordPath);
}

std::string secondsForFrames(int64_t frames) { return shortest(static_cast<double>(frames) / FRAMES_PER_SECOND); }

std::string commandFor(const InputEvent& event) {
  if (event.isKey()) return "key " + event.key;
  std::string at(1, ' ');
  at += shortest(event.point.x);
  at += ' ';
  at += shortest(event.point.y);
  switch (event.kind) {
    case engine::TouchKind::Began:
      return "down" + at;
    case engine::TouchKind::Moved:
      return "move" + at;
    case engine::TouchKind::Ended:
      return "up" + at;
    case engine::TouchKind::Cancelled:
      // Scripts have no cancel; the game treats a cancelled touch as one that ended.
      return "up" + at + "  # cancelled";
  }
  return "";
}

SessionRecorder::~SessionRecorder() { close(); }

bool SessionRecorder::open(const std::string& path, const std::string& replayCommand) {
  _file = std::fopen(path.c_str(), "w");
  if (!_file) return false;
  line("# A recorded session; replay it with:");
  line("#   " + replayCommand);
  return true;
}

void SessionRecorder::line(const std::string& text) {
  if (!_file) return;
  std::fputs(text.c_str(), _file);
  std::fputc('\n', _file);
}

void SessionRecorder::flushWait() {
  // Scripts refuse longer waits, so a long pause is written as several.
  const auto longest = static_cast<int64_t>(MAX_SCRIPT_SECONDS) * FRAMES_PER_SECOND;
  for (; _idleFrames > longest; _idleFrames -= longest) line("wait " + secondsForFrames(longest));
  if (_idleFrames > 0) line("wait " + secondsForFrames(_idleFrames));
  _idleFrames = 0;
}

void SessionRecorder::answered(const std::string& button) { _answers.push_back(button); }

void SessionRecorder::frame(const FrameInput& input) {
  // The answers go before the frame in which their dialogs opened, so that the replay queues them in time.
  if (!_answers.empty()) {
    flushWait();
    for (const auto& a : _answers) line("answer " + a);
    _answers.clear();
  }
  if (input.empty()) {
    ++_idleFrames;
    return;
  }
  flushWait();
  for (const auto& event : input) line(commandFor(event));
  if (_file) std::fflush(_file);
}

bool SessionRecorder::close() {
  if (!_file) return true;
  flushWait();
  const bool written = closeWritten(_file);
  _file = nullptr;
  return written;
}

}  // namespace app
