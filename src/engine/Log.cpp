/*
 * Sends game log lines and trace events to sinks that can be replaced at run time. Each sink sits
 * in a function-local static, built on first use, so a call made during static initialisation
 * still finds it ready. Without a log sink a line goes to standard output; without a trace sink an
 * event is dropped before any text is built.
 */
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

// One event a line, tab-separated: a control character inside a field is written as an escape.
void _appendField(std::string& line, std::string_view field) {
  // Unsigned, so that the bytes of UTF-8 text count as 0x80 and up and pass; as negative values
  // they would fall through to the escapes.
  for (unsigned char c : field) {
    if (c >= 0x20 && c != 0x7f) {
      line += static_cast<char>(c);
      continue;
    }
    static const char* const hex = "0123456789abcdef";
    switch (c) {
      case '\t':
        line += "\\t";
        break;
      case '\n':
        line += "\\n";
        break;
      case '\r':
        line += "\\r";
        break;
      default:
        line += "\\x";
        // High half, then low half: byte 0x1b becomes \x1b.
        line += hex[c >> 4];
        line += hex[c & 15];
    }
  }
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
  _appendField(line, kind);
  for (std::string_view f : fields) {
    line += '\t';
    _appendField(line, f);
  }
  sink(line);
}

void setTraceSink(std::function<void(std::string_view line)> sink) { _traceSink() = std::move(sink); }

bool traceEnabled() { return static_cast<bool>(_traceSink()); }

void reportMissing(const std::string& path, std::string_view why) {
  // A string_view need not end in a null byte, hence the explicit length.
  std::fprintf(stderr, "missing file: %s (%.*s)\n", path.c_str(), static_cast<int>(why.size()), why.data());
  trace("missing", {path});
}

}  // namespace engine
