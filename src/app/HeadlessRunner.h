#pragma once
// The headless run: the fixed clock as fast as it goes, the script (or ten seconds of game time
// without one) and nothing drawn but the script's shots, unless the frames are profiled.

#include <functional>

#include "app/HostKeys.h"
#include "app/RunOutcome.h"
#include "app/ScriptRunner.h"

namespace app {

// Longest wait for HTTP answers before a frame; the platform's own timeout ends a request sooner.
constexpr double REQUEST_WAIT_SECONDS = 60;

// `script` may be null. `afterFrame` runs after every frame (the host flushes its files there).
RunOutcome runHeadless(ScriptRunner* script, HostKeys& keys, const std::function<void()>& afterFrame);

}  // namespace app
