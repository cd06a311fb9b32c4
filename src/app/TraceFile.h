#pragma once
// The --trace file: the engine hands over whole event lines ("FRAME\tKIND\tFIELDS..."), one a line.

#include <cstdio>
#include <string>
#include <string_view>

namespace app {

class TraceFile {
 public:
  TraceFile() = default;
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Opens (truncates) the file and makes it the engine's trace sink; false when it cannot be written.
  bool open(const std::string& path);
  void write(std::string_view line);
  void flush();
  // Detaches from the engine and closes the file; false when some of the trace did not reach it.
  bool close();

 private:
  std::FILE* _file = nullptr;
};

// The scene-start listener's event: "scene NAME".
void traceSceneStart(const std::string& sceneName);

}  // namespace app
