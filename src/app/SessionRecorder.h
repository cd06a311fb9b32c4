#pragma once
// --record: writes the session's input as an input script that replays it frame for frame. Each frame
// holds at most one input event (the window feeds them so), which becomes one command; the frames
// without one become waits; a dialog's answer is written before the frame that opened the dialog.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/TouchFrames.h"

namespace app {

class SessionRecorder {
 public:
  SessionRecorder() = default;
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Opens (truncates) the file and writes the header: how to replay it. False when it cannot be written.
  bool open(const std::string& path, const std::string& replayCommand);
  // The button a dialog of the current frame took.
  void answered(const std::string& button);
  // The input of a frame that has run.
  void frame(const FrameInput& input);
  // Writes what is left (the last frames' wait) and closes the file; false when some of it was not written.
  bool close();

 private:
  void line(const std::string& text);
  void flushWait();

  std::FILE* _file = nullptr;
  int64_t _idleFrames = 0;
  std::vector<std::string> _answers;
};

// The command that replays a recording made with these options (the same device, scene, seed, ...).
std::string replayCommand(const HostOptions& options);
// A frame count as a script's seconds, in the shortest form that gives back exactly that count.
std::string secondsForFrames(int64_t frames);
// One input event as a script command ("down 12.5 300", "key escape").
std::string commandFor(const InputEvent& event);

}  // namespace app
