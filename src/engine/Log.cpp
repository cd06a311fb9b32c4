#include "engine/Log.h"

#include <cstdio>
#include <string>

#include "engine/Director.h"

namespace engine {

namespace {
std::function<void(std::string_view)>& _logSink() {
  static std::function<void(std::string_view)> sink;
  return sink;
}
std::function<void(std::string_view)>& _traceSink() {
  static std::function<void(std::string_view)> sink;
  return sink;
}
}  // namespace

void logLine(std::string_view line) {
  if (auto& sink = _logSink()) {
    sink(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);  // the log interleaves with the host's own output
}

void setLogSink(std::function<void(std::string_view)> sink) { _logSink() = std::move(sink); }

void trace(std::string_view kind, std::initializer_list<std::string_view> fields) {
  auto& sink = _traceSink();
  if (!sink) return;
  std::string line = std::to_string(Director::getInstance().getTotalFrames());
  line += '\t';
  line += kind;
  for (std::string_view f : fields) {
    line += '\t';
    line += f;
  }
  sink(line);
}

void setTraceSink(std::function<void(std::string_view line)> sink) { _traceSink() = std::move(sink); }

bool traceEnabled() { return static_cast<bool>(_traceSink()); }

void reportMissing(const std::string& path, std::string_view why) {
  std::fprintf(stderr, "missing file: %s (%.*s)\n", path.c_str(), static_cast<int>(why.size()), why.data());
  trace("missing", {path});
}

}  // namespace engine
