#include "app/HeadlessRunner.h"

#include <cmath>

#include "app/Clock.h"
#include "app/FrameStep.h"
#include "engine/Director.h"
#include "platform/Platform.h"

namespace app {

namespace {

// The clock stands still while a request is in flight, so answers land on the same frame every run.
void holdForRequests() {
  if (platform::hasRequestsInFlight()) platform::waitForRequests(REQUEST_WAIT_SECONDS);
}

// A profiled run draws every frame, as a window would; otherwise only shots draw.
class ShownFrames {
 public:
  ShownFrames() {
    if (!frameProfile()) return;
    const engine::Size size = engine::Director::getInstance().getFrameSize();
    _picture = engine::Texture::create(static_cast<int>(std::lround(size.width)),
                                       static_cast<int>(std::lround(size.height)));
  }
  void draw() {
    if (_picture) drawShownFrame(*_picture);
    finishFrame();
  }

 private:
  engine::TexturePtr _picture;
};

}  // namespace

RunOutcome runHeadless(ScriptRunner* script, HostKeys& keys, const std::function<void()>& afterFrame) {
  auto& director = engine::Director::getInstance();
  ShownFrames shown;
  if (!script) {
    for (int64_t frame = 0; frame < HEADLESS_DEFAULT_FRAMES && !director.hasEnded(); ++frame) {
      holdForRequests();
      runFrame({}, &keys);
      shown.draw();
      if (afterFrame) afterFrame();
    }
    return {};
  }
  FrameInput input;
  while (!director.hasEnded()) {
    switch (script->beforeFrame(input)) {
      case ScriptRunner::Next::Frame:
        break;
      case ScriptRunner::Next::Finished:
      case ScriptRunner::Next::Quit:
        return {};
      case ScriptRunner::Next::Failed:
        return {EXIT_BAD_INPUT, script->failure()};
    }
    holdForRequests();
    runFrame(input, &keys, holdForRequests);
    shown.draw();
    if (afterFrame) afterFrame();
    if (!script->afterFrame()) return {EXIT_BAD_INPUT, script->failure()};
  }
  return {};
}

}  // namespace app
