#include "menus/MoreGamesUI.h"

#include <cstdio>

#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "menus/MoreGamesData.h"
#include "menus/config_popup.h"
#include "platform/Utils.h"
#include "shell/common.h"

namespace MoreGamesUI {

// The popup reads the document only while it is built, so a later refresh leaves an open one alone.
PopupFactory popupFactory = [](const std::shared_ptr<MoreGamesData>& catalogue) -> PopupCreateFunc {
  return [catalogue](PopupDismissFunc dismiss) {
    return config_popup::createMoreGames(std::move(dismiss), *catalogue);
  };
};

namespace {

// A repeating action: `fn` every `interval`, the first time one interval from now.
engine::ActionPtr _every(float interval, std::function<void()> fn) {
  return engine::actions::repeatForever(
      engine::actions::sequence({engine::actions::delay(interval), engine::actions::call(std::move(fn))}));
}

}  // namespace

std::shared_ptr<MoreGamesButtonLayer> createButton(std::shared_ptr<MoreGamesData> catalogue,
                                                   std::optional<bool> hideBanner, float checkInterval,
                                                   float revolveInterval) {
  auto button = engine::make<MoreGamesButtonLayer>();
  button->setStateSprite(BUTTON_IMAGE, "normal");
  button->setState("normal");
  button->catalogue = std::move(catalogue);
  button->hideBanner = hideBanner;
  button->checkInterval = checkInterval;
  button->revolveInterval = revolveInterval;
  button->touchSound = CLICK_SOUND;
  button->minClickInterval = CLICK_INTERVAL_SECONDS;
  // The press may open a native message box, which would swallow the end of the touch.
  button->doClickHandlerOnTouchEnded = true;
  button->clickHandler = [](ButtonLayer& sender) {
    static_cast<MoreGamesButtonLayer&>(sender).openMoreGames();
  };
  return button;
}

bool MoreGamesButtonLayer::checkMoreGamesData() {
  const bool ready = catalogue && catalogue->isReady();
  cclog("check More Games data ready -- %s", ready ? "true" : "false");
  if (!ready && catalogue && catalogue->hasError()) catalogue->refresh();
  return ready;
}

void MoreGamesButtonLayer::doEnter() {
  ButtonLayer::doEnter();
  startPolling();
}

void MoreGamesButtonLayer::doExit() {
  stopPolling();
  ButtonLayer::doExit();
}

// The steps run on this button and die with it, so they may hold it by a raw pointer.
void MoreGamesButtonLayer::startPolling() {
  stopPolling();
  checkMoreGamesDataAction = _every(checkInterval, [this] {
    if (!checkMoreGamesData()) return;
    stopPolling();
    revolveMoreGamesIcons();
  });
  runAction(checkMoreGamesDataAction);
}

void MoreGamesButtonLayer::stopPolling() {
  if (!checkMoreGamesDataAction) return;
  stopAction(checkMoreGamesDataAction.get());
  checkMoreGamesDataAction.reset();
}

void MoreGamesButtonLayer::revolveMoreGamesIcons() {
  if (!getChildByTag(_tagIconFrame)) {
    auto frame = engine::Sprite::create(ICON_FRAME_IMAGE);
    const engine::Size size = getContentSize();
    frame->setPosition(size.width / 2, size.height / 2);
    frame->setVisible(false);
    addChild(frame, _zIconFrame, _tagIconFrame);
  }
  if (revolveMoreGamesIconsAction) stopAction(revolveMoreGamesIconsAction.get());
  showNextIcon();
  revolveMoreGamesIconsAction = _every(revolveInterval, [this] { showNextIcon(); });
  runAction(revolveMoreGamesIconsAction);
}

void MoreGamesButtonLayer::showNextIcon() {
  auto frame = getChildByTag(_tagIconFrame);
  const nlohmann::json* apps = catalogue ? catalogue->apps() : nullptr;
  if (!apps || apps->empty()) {
    frame->setVisible(false);
    return;
  }
  currAppIdx = !currAppIdx || *currAppIdx >= apps->size() ? 1 : *currAppIdx + 1;
  const nlohmann::json& app = (*apps)[*currAppIdx - 1];
  const auto iconFile = app.find("icon_file");
  auto icon = iconFile != app.end() && iconFile->is_string()
                  ? engine::Sprite::create(iconFile->get<std::string>())
                  : nullptr;
  const engine::Size iconSize = icon ? icon->getContentSize() : engine::Size();
  if (iconSize.width <= 0 || iconSize.height <= 0) {
    // An icon file that does not decode leaves the last picture in place rather than divide by nothing.
    std::fprintf(stderr, "MoreGamesUI: no icon to show for game %zu\n", *currAppIdx);
    return;
  }
  setStateSprite(icon, "normal");
  const engine::Size size = getContentSize();
  const float scaleX = ICON_FILL * size.width / iconSize.width;
  const float scaleY = ICON_FILL * size.height / iconSize.height;
  icon->setScaleX(scaleX);
  icon->setScaleY(scaleY);
  // The frame covers the icon's box whatever the sizes of the two pictures; the icon's own scales
  // would shrink it with every icon bigger than the frame.
  const engine::Size frameSize = frame->getContentSize();
  if (frameSize.width > 0 && frameSize.height > 0) {
    frame->setScaleX(ICON_FILL * size.width / frameSize.width);
    frame->setScaleY(ICON_FILL * size.height / frameSize.height);
  }
  frame->setVisible(true);
}

void MoreGamesButtonLayer::openMoreGames() {
  if (!catalogue || !catalogue->isReady()) {
    platform::Utils::sharedUtils()->messageBox(
        "More Games", "Downloading More Games! Please try again later.", "Ok", nullptr);
    return;
  }
  auto parent = topMostLayer();
  if (!parent || !popupFactory) {
    std::fprintf(stderr, "MoreGamesUI: no layer or no popup to show the games in\n");
    return;
  }
  __G__showPopup(popupFactory(catalogue), parent, hideBanner);
}

std::shared_ptr<Layer> MoreGamesButtonLayer::topMostLayer() const {
  auto* layer = dynamic_cast<Layer*>(getParent());
  if (!layer) return nullptr;
  while (auto* up = dynamic_cast<Layer*>(layer->getParent())) layer = up;
  return std::static_pointer_cast<Layer>(layer->shared_from_this());
}

}  // namespace MoreGamesUI
