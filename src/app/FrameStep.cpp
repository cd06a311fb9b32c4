#include "app/FrameStep.h"

#include <cmath>

#include "app/Clock.h"
#include "app/FrameProfile.h"
#include "app/HostKeys.h"
#include "app/SessionRecorder.h"
#include "engine/BandPainter.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/ScaleCache.h"
#include "platform/Platform.h"

namespace app {

namespace {
FrameProfile* _profile = nullptr;
std::unique_ptr<engine::BandPainter> _bands;
// Images that stay put from frame to frame are filtered once, not every frame.
engine::ScaleCache _scaleCache;
SessionRecorder* _recorder = nullptr;
}  // namespace

void setDrawingThreads(int threads) {
  _bands = threads > 1 ? std::make_unique<engine::BandPainter>(threads) : nullptr;
}

void setFrameProfile(FrameProfile* profile) { _profile = profile; }
FrameProfile* frameProfile() { return _profile; }

void setFrameRecorder(SessionRecorder* recorder) { _recorder = recorder; }

void runFrame(const FrameInput& input, HostKeys* keys, void (*afterInput)()) {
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
  if (afterInput) afterInput();
  platform::deliverPendingCallbacks();
  director.step(FRAME_SECONDS);
  if (_profile) _profile->updated(frame, director.getRunningScenePtr(), watch.elapsedUs());
  if (_recorder) _recorder->frame(input);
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
  const float ppp = director.getContentScaleFactor();
  engine::Renderer renderer(texture, ppp);
  if (!_bands) {
    renderer.useCache(&_scaleCache);
    director.drawScene(renderer);
    _scaleCache.endFrame();
    return;
  }
  // The tree is walked once, here; the bands only composite what the walk recorded. The workers get
  // up meanwhile.
  _bands->prepare();
  engine::DrawList list;
  renderer.recordInto(&list);
  director.drawScene(renderer);
  renderer.recordInto(nullptr);
  _bands->paint(list, texture, ppp, &_scaleCache);
  _scaleCache.endFrame();
}

const engine::ScaleCache& frameCache() { return _scaleCache; }

void drawShownFrame(engine::Texture& texture) {
  const Stopwatch watch;
  drawFrameInto(texture);
  if (_profile) _profile->rendered(watch.elapsedUs());
}

}  // namespace app
