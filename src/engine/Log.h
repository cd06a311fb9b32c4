#pragma once
// The game log and the trace, with sinks that the host sets.
//
// The game log holds only the lines the game itself logs (its cclog). The trace holds one event a line,
// tab-separated: the frame number, the kind, then the fields. Diagnostics that are not events go to
// standard error.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// One line of the game log (without its line break). Default sink: standard output.
void logLine(std::string_view line);
void setLogSink(std::function<void(std::string_view)> sink);

// One trace event; no-op until the host sets a sink. The frame number is the director's.
void trace(std::string_view kind, std::initializer_list<std::string_view> fields = {});
void setTraceSink(std::function<void(std::string_view line)> sink);
bool traceEnabled();

// A file that could not be found or decoded: standard error and a `missing` event.
void reportMissing(const std::string& path, std::string_view why = "not found");

}  // namespace engine
