#include "shell/services.h"

#include <cmath>
#include <cstdio>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ImageWriter.h"
#include "engine/RenderTexture.h"
#include "layers/Layer.h"
#include "platform/AdsPopupManager.h"
#include "platform/AudioEngine.h"
#include "shell/common.h"

namespace {

constexpr int _POPUP_TOUCH_PRIORITY = 1000000;
constexpr int _Z_POPUP = 1000000;
constexpr float _DISMISS_DELAY = 0.1f;

}  // namespace

void __G__soundMute(bool mute) {
  auto& audio = platform::AudioEngine::getInstance();
  audio.setBackgroundMusicVolume(mute ? 0.0f : __G__defaultMusicVolume);
  audio.setEffectsVolume(mute ? 0.0f : __G__defaultEffectsVolume);
  __G__isSoundMute = mute;
}

void __G__showPopup(const PopupCreateFunc& create, const std::shared_ptr<Layer>& parent,
                    std::optional<bool> hideBanner) {
  // Asked only when the caller leaves it open: a given flag never touches the banner.
  const bool hide = hideBanner ? *hideBanner : platform::AdsPopupManager::sharedManager()->bannerIsShowing();

  // The dismiss function lives on the popup (and in its handlers): weak references only. It is made
  // before the popup exists, so the popup reaches it through a shared slot.
  auto slot = std::make_shared<std::weak_ptr<Layer>>();
  std::weak_ptr<Layer> weakParent = parent;
  PopupDismissFunc dismiss = [slot, weakParent, hide] {
    auto popup = slot->lock();
    if (!popup) return;
    // A delayed call on the popup: a second dismissal dies with the popup the first one removed.
    popup->performWithDelay(
        [slot, weakParent, hide] {
          auto popup = slot->lock();
          if (!popup) return;
          if (auto parent = weakParent.lock()) parent->removeFromTouchResponders(popup);
          popup->removeFromParent(true);
          if (hide) platform::AdsPopupManager::sharedManager()->showBannerAd();
        },
        _DISMISS_DELAY);
  };

  std::shared_ptr<Layer> popup = create(dismiss);
  if (!popup) return;
  *slot = popup;
  popup->setPosition(__G__canvasSize.width / 2, __G__canvasSize.height / 2);
  popup->setTouchPriority(_POPUP_TOUCH_PRIORITY);
  parent->addChild(popup, _Z_POPUP);
  parent->addToTouchResponders(popup);
  if (hide) platform::AdsPopupManager::sharedManager()->hideBannerAd();

  using namespace engine::actions;
  popup->runAction(sequence({scaleTo(0.1f, 1.1f), scaleTo(0.1f, 1.0f)}));
}

engine::Rect __G__nodeRect(const engine::Node& node) {
  const engine::Vec2 p = node.getPosition();
  const engine::Size s = node.getContentSize();
  return {p.x - s.width / 2, p.y - s.height / 2, s.width, s.height};
}

std::optional<std::string> __G__saveImageFile(engine::Node& node, const std::string& fileName) {
  // A bare name only: the picture stays inside the writable directory.
  if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos) {
    std::fprintf(stderr, "saveImageFile: refused file name \"%s\"\n", fileName.c_str());
    return std::nullopt;
  }
  // The canvas in screen pixels. Render textures are sized in points and carry the director's
  // points-to-pixels factor, so the sizes and the node's scale are given in points of that texture.
  const float pixelsPerPoint = engine::Director::getInstance().getContentScaleFactor();
  const float pixelsWide = std::round(__G__canvasSize.width / __G__canvasScaleFactor);
  const float pixelsHigh = std::round(__G__canvasSize.height / __G__canvasScaleFactor);
  auto texture = engine::RenderTexture::create(pixelsWide / pixelsPerPoint, pixelsHigh / pixelsPerPoint);

  // Put back however the drawing ends.
  struct Restore {
    engine::Node& node;
    float scaleX, scaleY;
    engine::Vec2 position;
    ~Restore() {
      node.setScaleX(scaleX);
      node.setScaleY(scaleY);
      node.setPosition(position);
    }
  };
  {
    Restore restore{node, node.getScaleX(), node.getScaleY(), node.getPosition()};
    node.setScale(1.0f / (__G__canvasScaleFactor * pixelsPerPoint));
    node.setPosition(pixelsWide / pixelsPerPoint / 2, pixelsHigh / pixelsPerPoint / 2);
    texture->begin();
    node.visit();
    texture->end();
  }

  const std::string path = engine::FileUtils::getInstance().getWritablePath() + fileName;
  // Nobody draws into the texture again: the writer may encode it while the game goes on.
  if (!engine::ImageWriter::getInstance().write(texture->getTexturePtr(), path, engine::ImageFormat::JPEG)) {
    // Like a failing album: the player sees nothing, so the failure is told here.
    std::fprintf(stderr, "saveImageFile: cannot write %s\n", path.c_str());
    engine::trace("photo", {path, "failed"});
    return std::nullopt;
  }
  return path;
}
