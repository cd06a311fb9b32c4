#pragma once
// The edge of every game callback. The frame loop never dies of a callback's exception: the engine
// runs each callback (handler slots, action-chain entries, call steps, timers, ticks, HTTP and dialog
// answers) through guard(), which reports an escaping exception to the error handler that the game
// installs (its trace handler) and carries on. The same message from the same place is reported at most
// once a second, so a callback that fails every frame does not flood the log.

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace engine {

using ErrorHandler = std::function<void(const std::exception& error)>;
void setErrorHandler(ErrorHandler handler);  // default: standard error and an `error` trace event
void reportError(const std::exception& error);
// Forgets which messages were reported recently (tests start from a clean slate).
void clearErrorReports();

// Runs fn; an exception stops fn only and is reported. Returns false when fn threw.
template <class F>
bool guard(F&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    reportError(e);
  } catch (...) {
    reportError(std::runtime_error("unknown error"));
  }
  return false;
}

}  // namespace engine
