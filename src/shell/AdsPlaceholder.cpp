/*
 * Shows and hides a solid band on the running scene's root: the first show on a root creates it
 * under a fixed tag, and later calls find it by that tag and only flip its visibility.
 */
#include "shell/AdsPlaceholder.h"

#include "engine/Director.h"
#include "engine/LayerNode.h"
#include "shell/common.h"

namespace {

constexpr int _Z_BANNER = 100000;

// The scene's root, when the scene is made of exactly one.
engine::NodePtr _root() {
  auto* scene = engine::Director::getInstance().getRunningScene();
  // No scene, no child or several children give null, and both calls then do nothing.
  if (!scene || scene->getChildrenCount() != 1) return nullptr;
  return scene->getChildren().front();
}

}  // namespace

void AdsPlaceholder::doShowBannerAd() {
  auto root = _root();
  if (!root) return;
  if (auto banner = root->getChildByTag(tagBannerPlaceHolder)) {
    banner->setVisible(true);
    return;
  }
  auto banner =
      engine::ColorLayer::create({255, 0, 0, 255}, __G__canvasSize.width, __G__iOSPoints2(100.0f, 90.0f));
  banner->setPosition(0, 0);
  root->addChild(banner, _Z_BANNER, tagBannerPlaceHolder);
}

void AdsPlaceholder::doHideBannerAd() {
  auto root = _root();
  if (!root) return;
  if (auto banner = root->getChildByTag(tagBannerPlaceHolder)) banner->setVisible(false);
}
