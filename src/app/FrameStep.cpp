#include "app/FrameStep.h"

#include <cmath>

#include "app/Clock.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "platform/Platform.h"

namespace app {

void runFrame(const FrameTouches& touches) {
  auto& director = engine::Director::getInstance();
  for (const auto& touch : touches) director.dispatchTouch(touch.kind, touch.point);
  platform::deliverPendingCallbacks();
  director.step(FRAME_SECONDS);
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

}  // namespace app
