#include "platform/Analytics.h"

#include "engine/Log.h"

namespace platform {

namespace {
bool _started = false;
}

void Analytics::startSession(const std::optional<std::string>& key) {
  if (!key || key->empty()) {
    engine::trace("analytics", {"startSession", "key=absent"});
    return;
  }
  _started = true;
  // The key identifies the build's account; it stays out of traces and logs.
  engine::trace("analytics", {"startSession", "key=given"});
}

bool Analytics::isSessionStarted() { return _started; }

void Analytics::reset() { _started = false; }

}  // namespace platform
