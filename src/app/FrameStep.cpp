#include "app/FrameStep.h"

#include <cmath>

#include "app/Clock.h"
#include "app/FrameProfile.h"
#include "app/HostKeys.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "platform/Platform.h"

namespace app {

namespace {
FrameProfile* _profile = nullptr;
}

void setFrameProfile(FrameProfile* profile) { _profile = profile; }
FrameProfile* frameProfile() { return _profile; }

void runFrame(const FrameInput& input, HostKeys* keys) {
  auto& director = engine::Director::getInstance();
  const uint64_t frame = director.getTotalFrames();
  const Stopwatch watch;
  for (const auto& event : input) {
    if (event.isKey()) {
      pressKey(event.key, keys);
    } else {
      director.dispatchTouch(event.kind, event.point);
    }
  }
  platform::deliverPendingCallbacks();
  director.step(FRAME_SECONDS);
  if (_profile) _profile->updated(frame, director.getRunningScenePtr(), watch.elapsedUs());
}

engine::TexturePtr drawFrame() {
  auto& director = engine::Director::getInstance();
  const engine::Size frame = director.getFrameSize();
  auto texture = engine::Texture::create(static_cast<int>(std::lround(frame.width)),
                                         static_cast<int>(std::lround(frame.height)));
  drawFrameInto(*texture);
  return texture;
}

void drawFrameInto(engine::Texture& texture) {
  auto& director = engine::Director::getInstance();
  engine::Renderer renderer(texture, director.getContentScaleFactor());
  director.drawScene(renderer);
}

void drawShownFrame(engine::Texture& texture) {
  const Stopwatch watch;
  drawFrameInto(texture);
  if (_profile) _profile->rendered(watch.elapsedUs());
}

}  // namespace app
