/*
 * Writes the engine's trace lines to a file by acting as its trace sink from open() to close().
 */
#include "app/TraceFile.h"

#include "app/WrittenFile.h"
#include "engine/Log.h"

namespace app {

TraceFile::~TraceFile() { close(); }

bool TraceFile::open(const std::string& path) {
  close();
  _file = std::fopen(path.c_str(), "wb");
  if (!_file) return false;
  // The sink keeps a pointer to this object, so it must be detached before the object goes; the
  // destructor does that through close().
  engine::setTraceSink([this](std::string_view line) { write(line); });
  return true;
}

void TraceFile::write(std::string_view line) {
  if (!_file) return;
  std::fwrite(line.data(), 1, line.size(), _file);
  std::fputc('\n', _file);
}

void TraceFile::flush() {
  if (_file) std::fflush(_file);
}

bool TraceFile::close() {
  if (!_file) return true;
  // Detached first, so that no line arrives for a closed file.
  engine::setTraceSink(nullptr);
  const bool written = closeWritten(_file);
  _file = nullptr;
  return written;
}

void traceSceneStart(const std::string& sceneName) { engine::trace("scene", {sceneName}); }

}  // namespace app
