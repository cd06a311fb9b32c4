/*
 * Copies each log line to its outputs through a callback that install() hands to the engine and
 * close() takes back. When the file cannot be opened, install() returns before registering
 * anything.
 */
#include "app/LogFile.h"

#include "app/WrittenFile.h"
#include "engine/Log.h"

namespace app {

LogFile::~LogFile() { close(); }

bool LogFile::install(const std::string& path) {
  // Standard output's error flag is the run's own: shownWhole() reports what this run lost there.
  std::clearerr(stdout);
  if (!path.empty()) {
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) return false;
  }
  engine::setLogSink([this](std::string_view line) { write(line); });
  _installed = true;
  return true;
}

void LogFile::write(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  if (_file) {
    std::fwrite(line.data(), 1, line.size(), _file);
    std::fputc('\n', _file);
  }
}

bool LogFile::shownWhole() const { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

void LogFile::flush() {
  std::fflush(stdout);
  if (_file) std::fflush(_file);
}

bool LogFile::close() {
  // The callback holds this object's address, so it must go before the object does; the flag keeps
  // an object that was never installed from removing another's sink.
  if (_installed) engine::setLogSink(nullptr);
  _installed = false;
  std::fflush(stdout);
  const bool written = closeWritten(_file);
  _file = nullptr;
  return written;
}

}  // namespace app
