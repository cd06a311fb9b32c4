#include "app/LogFile.h"

#include "engine/Log.h"

namespace app {

LogFile::~LogFile() { close(); }

bool LogFile::install(const std::string& path) {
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

void LogFile::flush() {
  std::fflush(stdout);
  if (_file) std::fflush(_file);
}

void LogFile::close() {
  if (_installed) engine::setLogSink(nullptr);
  _installed = false;
  flush();
  if (_file) std::fclose(_file);
  _file = nullptr;
}

}  // namespace app
