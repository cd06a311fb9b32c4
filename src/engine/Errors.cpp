/*
 * Passes errors to a replaceable handler, holding back repeats of a message by counting the
 * director's frames. Handler and report times share one state, created on first use.
 */
#include "engine/Errors.h"

#include <cstdio>
#include <string>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Log.h"

namespace engine {

namespace {
constexpr uint64_t REPORT_INTERVAL_FRAMES = 60;

struct ErrorState {
  ErrorHandler handler;
  std::unordered_map<std::string, uint64_t> lastReported;  // message -> frame
};

ErrorState& _state() {
  static ErrorState s;
  return s;
}

void _defaultHandler(const std::exception& error) {
  std::fprintf(stderr, "error: %s\n", error.what());
  trace("error", {error.what()});
}
}  // namespace

void setErrorHandler(ErrorHandler handler) { _state().handler = std::move(handler); }

void clearErrorReports() { _state().lastReported.clear(); }

void reportError(const std::exception& error) {
  ErrorState& s = _state();
  uint64_t frame = Director::getInstance().getTotalFrames();
  std::string message = error.what();
  auto it = s.lastReported.find(message);
  // A message reported at frame 100 is dropped up to frame 159 and reported again at 160. Dropped
  // repeats do not renew the time.
  if (it != s.lastReported.end() && frame < it->second + REPORT_INTERVAL_FRAMES) return;
  // Noted before the handler runs, so a handler that reports the same message again does not
  // recurse.
  s.lastReported[message] = frame;
  ErrorHandler handler = s.handler;  // a handler may replace itself while it runs
  try {
    if (handler) handler(error);
    else _defaultHandler(error);
  } catch (...) {
    // The handler is the last edge: nothing further to report to.
    std::fprintf(stderr, "error: the error handler failed while reporting: %s\n", message.c_str());
  }
}

}  // namespace engine
