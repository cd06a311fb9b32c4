#pragma once
// The game log's sink: standard output always, and the --log file when one is given.

#include <cstdio>
#include <string>
#include <string_view>

namespace app {

class LogFile {
 public:
  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Makes this the engine's log sink; with a path, also writes there (false when it cannot).
  bool install(const std::string& path);
  void write(std::string_view line);
  void flush();
  // Detaches from the engine and closes the file; false when some of the log did not reach it.
  bool close();
  // False when some of the log did not reach standard output (a full disk behind a redirection).
  bool shownWhole() const;

 private:
  std::FILE* _file = nullptr;
  bool _installed = false;
};

}  // namespace app
