#include "app/FrameStep.h"

#include <algorithm>
#include <cmath>

#include "app/Clock.h"
#include "app/FrameProfile.h"
#include "app/FreedMemory.h"
#include "app/HostKeys.h"
#include "app/SessionRecorder.h"
#include "engine/BandPainter.h"
#include "engine/DecodeAhead.h"
#include "engine/Director.h"
#include "engine/FrameDamage.h"
#include "engine/FreedPixels.h"
#include "engine/OpaqueCover.h"
#include "engine/PixelReserve.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/ScaleCache.h"
#include "engine/ShownFrame.h"
#include "platform/Platform.h"

namespace app {

namespace {
FrameProfile* _profile = nullptr;
std::unique_ptr<engine::BandPainter> _bands;
// Images that stay put from frame to frame are filtered once, not every frame.
engine::ScaleCache _scaleCache;
// The last shown frame's list: the next one draws only what differs from it.
engine::FrameDamage _damage;
bool _damageOn = true;
std::function<void(const engine::DrawList&, const engine::Texture&)> _observer;
SessionRecorder* _recorder = nullptr;
std::weak_ptr<engine::Scene> _lastScene;
uint64_t _lastSceneFrame = 0;
// A scene that runs no longer than this stands between two others (a loading screen).
constexpr uint64_t BRIEF_SCENE_FRAMES = 120;
// A frame cheaper than this, update and drawing together, lends the rest to the images being decoded
// ahead: within the smallest device's frame goal.
constexpr int64_t GIVE_WAY_FRAME_US = 1500;
// A tablet's frame, whose goal is twice a phone's, lends a decoder on the game's core up to this: its
// pictures are four times the pixels, and what the first loading screen shows must be decoded while home
// plays.
constexpr int64_t GIVE_WAY_LARGE_FRAME_US = 2000;
constexpr float LARGE_FRAME_PIXELS = 2e6f;
int64_t _unfinishedUs = 0;  // the updates and drawing since the last finished frame
// Bytes of kept layers' memory written at a time in a frame's spare time: 16 pages, some 40 microseconds.
constexpr size_t LAYER_WARM_SLICE = 64u << 10;

// Draws the running scene into the texture; a shown frame, when damage is on, only what changed since
// the last frame drawn into it. Returns the pixels that may have changed.
engine::PixelBox drawInto(engine::Texture& texture, bool shown) {
  const bool damage = shown && _damageOn;
  engine::RenderTexture::drawFromLayersOf(&_scaleCache);
  auto& director = engine::Director::getInstance();
  const float ppp = director.getContentScaleFactor();
  engine::Renderer renderer(texture, ppp);
  // The tree is walked once, here; the list is drawn after, by this renderer or in bands (whose
  // workers get up meanwhile).
  if (_bands) _bands->prepare();
  engine::DrawList list;
  renderer.recordInto(&list);
  director.drawScene(renderer);
  renderer.recordInto(nullptr);
  engine::FrameDamage::Plan plan;
  if (damage) {
    plan = _damage.plan(list, texture, ppp);
  } else {
    _damage.forget();
  }
  engine::PixelBox changed{0, 0, texture.getPixelsWide(), texture.getPixelsHigh()};
  if (!plan.whole) {
    changed = {};
    for (const engine::PixelBox& b : plan.boxes)
      changed = changed.empty() ? b
                                : engine::PixelBox{std::min(changed.x0, b.x0), std::min(changed.y0, b.y0),
                                                   std::max(changed.x1, b.x1), std::max(changed.y1, b.y1)};
  }
  // Nothing changed: nothing is drawn, and the cache's frame goes on, so its layers stay.
  if (!changed.empty()) {
    const std::vector<engine::PixelBox>* limits = plan.whole ? nullptr : &plan.boxes;
    // What later opaque drawings hide is not drawn; the list kept for the damage is the whole one.
    engine::DrawList uncovered;
    const engine::DrawList& drawn =
        engine::OpaqueCover::cut(list, ppp, texture.getPixelsWide(), texture.getPixelsHigh(), uncovered, limits)
            ? uncovered
            : list;
    if (_bands) {
      _bands->paint(drawn, texture, ppp, &_scaleCache, limits);
    } else {
      renderer.useCache(&_scaleCache);
      if (limits) renderer.limitTo(*limits);
      drawn.replay(renderer);
    }
    _scaleCache.endFrame();
  }
  if (shown && _observer) _observer(list, texture);
  if (damage) _damage.keep(std::move(list), texture, ppp);
  if (shown) {
    if (damage) {
      engine::ShownFrame::set(&_damage.last(), texture);
    } else {
      engine::ShownFrame::clear();
    }
  }
  return changed;
}
}  // namespace

void setFrameDamage(bool on) {
  _damageOn = on;
  _damage.forget();
}

void setShownFrameObserver(std::function<void(const engine::DrawList&, const engine::Texture&)> observer) {
  _observer = std::move(observer);
}

void setDrawingThreads(int threads) {
  _bands = threads > 1 ? std::make_unique<engine::BandPainter>(threads, engine::BandPainter::MEASURED) : nullptr;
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
  // A change right after another (past a loading screen): the next scene has been built from what the
  // last big one freed, and the rest goes back to the system, in a frame that may be long. Leaving a scene
  // that ran longer hands nothing back, so that the scene built next reuses its pages instead of faulting
  // fresh ones in; the images decoded ahead for that scene's taps go then, being of no use to the next.
  if (auto running = director.getRunningScenePtr(); running != _lastScene.lock()) {
    const uint64_t ran = frame - _lastSceneFrame;
    _lastScene = running;
    _lastSceneFrame = frame;
    if (ran < BRIEF_SCENE_FRAMES) {
      engine::FreedPixels::releaseAll();
      returnFreedMemory();
    } else {
      engine::DecodeAhead::getInstance().clear();
    }
  }
  const int64_t us = watch.elapsedUs();
  _unfinishedUs += us;
  if (_profile) _profile->updated(frame, director.getRunningScenePtr(), us);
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

void drawFrameInto(engine::Texture& texture) { drawInto(texture, false); }

const engine::ScaleCache& frameCache() { return _scaleCache; }

engine::PixelBox drawShownFrame(engine::Texture& texture) {
  const Stopwatch watch;
  const engine::PixelBox changed = drawInto(texture, true);
  const int64_t us = watch.elapsedUs();
  _unfinishedUs += us;
  if (_profile) _profile->rendered(us);
  return changed;
}

void finishFrame() {
  const engine::Size frame = engine::Director::getInstance().getFrameSize();
  const float pixels = std::max(0.0f, frame.width) * std::max(0.0f, frame.height);
  auto& ahead = engine::DecodeAhead::getInstance();
  const bool large = pixels > LARGE_FRAME_PIXELS && ahead.sharedCore();
  const int64_t decodeSpare = (large ? GIVE_WAY_LARGE_FRAME_US : GIVE_WAY_FRAME_US) - _unfinishedUs;
  const int64_t spare = GIVE_WAY_FRAME_US - _unfinishedUs;
  _unfinishedUs = 0;
  if (decodeSpare <= 0) return;
  const Stopwatch watch;
  ahead.giveWay(decodeSpare);
  // What is left of the phones' share gives back the pages of pictures gone, then writes those of a
  // capture kept ready.
  engine::FreedPixels::releaseFor(spare - watch.elapsedUs());
  engine::PixelReserve::getInstance().warmFor(spare - watch.elapsedUs());
  // Then those of the next new kept layers, up to a frame's worth, so that a figure's first layer is
  // not filled into fresh pages.
  const size_t frameBytes = static_cast<size_t>(pixels) * 4;
  while (watch.elapsedUs() < spare && _scaleCache.prepare(frameBytes, LAYER_WARM_SLICE)) {
  }
  if (_profile) _profile->alsoUpdated(watch.elapsedUs());
}

}  // namespace app
