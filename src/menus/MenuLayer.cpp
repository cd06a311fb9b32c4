/*
 * Builds a menu whose buttons fold out from the top-left corner in a row and a column, and runs
 * their actions. Adding a button works out its closed and open positions once, from the layer's
 * size, offsets and paddings, so those must be set first. Opening and closing then only move the
 * buttons between the stored positions and switch their touch and the menu's own touch priority. A
 * tap goes through one dispatcher to the handler slot of the button's type. The default actions at
 * the end change scene through the loading scene, toggle the menu or the sound, or show popups and
 * dialogs.
 */
#include "menus/MenuLayer.h"

#include <algorithm>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Errors.h"
#include "engine/Keyboard.h"
#include "engine/RenderTexture.h"
#include "menus/MoreGamesUI.h"
#include "menus/config_popup.h"
#include "menus/parental_gate.h"
#include "platform/AboutUsPage.h"
#include "platform/Utils.h"
#include "shell/common.h"
#include "shell/scene_loading.h"

namespace {

constexpr const char* _HOME_MESSAGE =
    "Are you sure you want to return to the main menu? Your current progress will be lost.";
// A scene change started from a dialog's answer waits this long: on Android the answer can arrive
// while the dialog is still being taken down.
constexpr float _DIALOG_SETTLE_SECONDS = 0.2f;
// The fly-out or fly-back of a button, so that a new one replaces a move still under way.
constexpr int _tagMoveAction = 0x6d656e75;
// The menu button's return to "normal" after a fly-back, dropped if the menu opens again first.
constexpr int _tagNormalStateAction = 0x6d656e76;

// These types have fixed places in the corners: addToLine refuses them and addMetaButton refuses
// all others.
bool _isMeta(int type) {
  return type == MenuLayer::typeMenu || type == MenuLayer::typeForward || type == MenuLayer::typeBackward;
}

// The create function is handed to the loading scene and not called here.
void _goThroughLoading(const MenuLayer::SceneCreateFunc& next) {
  engine::Director::getInstance().replaceScene(
      scene_loading::create(std::nullopt, std::nullopt, std::nullopt, next));
}

}  // namespace

std::shared_ptr<MenuLayer> MenuLayer::create(const Attributes& attributes) {
  auto menu = engine::make<MenuLayer>();
  // Runs after the constructor, so the attributes override the class defaults taken there.
  if (attributes) attributes(*menu);
  return menu;
}

MenuLayer::MenuLayer()
    : topLeftOffset(classDefaults.topLeftOffset),
      topRightOffset(classDefaults.topRightOffset),
      defaultClickSound(classDefaults.defaultClickSound) {
  touchThroughTransparent = true;
}

// Returns which slot belongs to a type, not the handler in it, so the caller reads the slot at the
// moment of the tap. A type without a slot, such as typeMorePage, gives nullptr.
MenuLayer::Handler MenuLayer::*MenuLayer::handlerOf(int type) {
  static const std::map<int, Handler MenuLayer::*> handlers = {
      {typeForward, &MenuLayer::onForward}, {typeBackward, &MenuLayer::onBackward},
      {typeMenu, &MenuLayer::onMenu},       {typeSound, &MenuLayer::onSound},
      {typeReset, &MenuLayer::onReset},     {typeCamera, &MenuLayer::onScreenshot},
      {typeRateUs, &MenuLayer::onRateUs},   {typeHome, &MenuLayer::onHome},
  };
  auto found = handlers.find(type);
  return found != handlers.end() ? found->second : nullptr;
}

// --- building ------------------------------------------------------------------------------------------

ButtonLayerPtr MenuLayer::addButton(int type, const ImageSource& normal, const ImageSource& selected,
                                    const std::optional<std::string>& clickSound,
                                    std::optional<bool> closeMenuAfterClick, std::optional<bool> isFixed) {
  ButtonLayerPtr button;
  if (type == typeMorePage) {
    button = MoreGamesUI::createButton(__G__moreGamesData);
  } else {
    button = ButtonLayer::create(normal, selected);
    button->enableAutoState = false;  // the menu sets its buttons' states itself
    button->touchSound = clickSound ? *clickSound : defaultClickSound;
  }
  // Nothing has been registered yet, so a failed button leaves no entry, child or line position
  // behind.
  if (!button) return nullptr;

  ButtonInfo info;
  info.closeMenuAfterClick = closeMenuAfterClick.value_or(true);
  info.isFixed = isFixed.value_or(false);
  // The sound may already be muted when the menu is built, so the button has to start with the
  // matching picture.
  if (type == typeSound && button->selectedSprite && __G__isSoundMute) button->setState("selected");

  const engine::Size own = button->getContentSize();
  const float height = getContentSize().height;
  // This is the button's centre, with y counted upwards: in a layer 640 high, offsets of 10 and a
  // button of 80 by 80 give (50, 590). Line buttons start from this spot too, stacked on one
  // another.
  info.closePosition = {topLeftOffset.x + own.width / 2, height - topLeftOffset.y - own.height / 2};
  info.expandPosition = info.closePosition;
  button->setPosition(info.closePosition);

  if (type != typeMorePage) {
    // Held weakly, since the menu owns the button and a strong pointer would form a cycle. The
    // lock inside the handler keeps the menu alive until the tap is done, even if it changes the
    // scene. It needs a menu already owned by a shared pointer, so buttons can't be added from the
    // constructor.
    std::weak_ptr<engine::Node> weakMenu = weak_from_this();
    button->tapHandler = [weakMenu, type](Layer&) {
      auto keep = weakMenu.lock();
      if (keep) static_cast<MenuLayer&>(*keep).onButtonTapped(type);
    };
  }

  // The type is both the key here and the child's tag below, which is how getButton and _buttons
  // find the same button; a menu holds one button of each type.
  _buttons[type] = info;
  addChild(button, 1, type);
  button->setTouchPriority(1);
  addToTouchResponders(button);
  // A button that isn't fixed starts folded away and gets touch only when expandMenu brings it
  // out.
  button->isTouchEnabled = info.isFixed;
  if (!info.closeMenuAfterClick) button->minClickInterval = defaultClickInterval;
  // Not again while the buttons are still moving, so they never turn back in mid-flight.
  if (type == typeMenu) {
    // Set after the general interval above, so it wins for the menu button. With a menuExpandSpeed
    // of 0.3 the next click counts after 0.4 seconds. The speed is read here, so a later change to
    // it doesn't reach the interval.
    button->minClickInterval = menuExpandSpeed + 0.1f;
    // Escape on the desktop closes the open menu as its button does.
    std::weak_ptr<engine::Node> weakMenu = weak_from_this();
    std::weak_ptr<ButtonLayer> weakButton = button;
    engine::Keyboard::getInstance().addKeyHandler(
        "escape",
        [weakMenu, weakButton]() -> std::optional<std::string> {
          auto menu = std::static_pointer_cast<MenuLayer>(weakMenu.lock());
          auto menuButton = weakButton.lock();
          // A closed or destroyed menu, or a button that refuses the press, returns nullopt, so
          // the key is reported as handled only when the press went through.
          if (!menu || !menuButton || !menu->isExpanded || !menuButton->press()) return std::nullopt;
          return "menu closed";
        },
        button);
  }
  return button;
}

ButtonLayerPtr MenuLayer::addToLine(bool column, int type, const ImageSource& normal,
                                    const ImageSource& selected, const std::optional<std::string>& clickSound,
                                    std::optional<bool> closeMenuAfterClick, std::optional<bool> isFixed) {
  if (_isMeta(type)) return nullptr;
  auto& tags = column ? vButtonTags : hButtonTags;
  // Looked up before the new tag is pushed; afterwards the back of the list would be the new
  // button itself.
  const ButtonLayerPtr last = tags.empty() ? nullptr : getButton(tags.back());

  auto button = addButton(type, normal, selected, clickSound, closeMenuAfterClick, isFixed);
  if (!button) return nullptr;
  tags.push_back(type);
  // Counted after the push, so the first button gets 1 and lands one step away from the corner
  // button, not on top of it.
  const int n = static_cast<int>(tags.size());

  // The cross-promotion image need not be the size of the others; it keeps the line's spacing.
  const engine::Size slot = type == typeMorePage && last ? last->getContentSize() : button->getContentSize();
  // The open place is n times this button's own step, not a running sum, so the spacing is even
  // only when the buttons of a line share one size. With a height of 80 and a padding of 10 the
  // step is 90, and the second button of a column under a corner at y 590 opens at 410.
  const float step = column ? slot.height + vButtonPadding : slot.width + hButtonPadding;
  ButtonInfo& info = _buttons[type];
  if (column) {
    info.expandPosition = {info.closePosition.x, info.closePosition.y - n * step};
  } else {
    info.expandPosition = {info.closePosition.x + n * step, info.closePosition.y};
  }

  if (info.isFixed) {
    // Fixed buttons stay visible while the menu is closed, so they are counted apart and close up
    // into the first places. If the third button of a row is its first fixed one, it rests one
    // step out when closed and three steps out when open.
    int& fixed = column ? vFixedButtons : hFixedButtons;
    ++fixed;
    if (column) {
      info.closePosition.y -= fixed * step;
    } else {
      info.closePosition.x += fixed * step;
    }
    button->setPosition(info.closePosition);
  } else {
    // Later buttons lie beneath earlier ones, and all beneath the menu button.
    reorderChild(button, -n);
  }
  return button;
}

ButtonLayerPtr MenuLayer::addVButton(int type, const ImageSource& normal, const ImageSource& selected,
                                     const std::optional<std::string>& clickSound,
                                     std::optional<bool> closeMenuAfterClick, std::optional<bool> isFixed) {
  return addToLine(true, type, normal, selected, clickSound, closeMenuAfterClick, isFixed);
}

ButtonLayerPtr MenuLayer::addHButton(int type, const ImageSource& normal, const ImageSource& selected,
                                     const std::optional<std::string>& clickSound,
                                     std::optional<bool> closeMenuAfterClick, std::optional<bool> isFixed) {
  return addToLine(false, type, normal, selected, clickSound, closeMenuAfterClick, isFixed);
}

ButtonLayerPtr MenuLayer::addMetaButton(int type, const ImageSource& normal, const ImageSource& selected,
                                        const std::optional<std::string>& clickSound,
                                        std::optional<bool> closeMenuAfterClick) {
  if (!_isMeta(type)) return nullptr;
  // Always fixed, so it can be touched while the menu is closed. The menu button keeps the
  // top-left place that addButton gave it.
  auto button = addButton(type, normal, selected, clickSound, closeMenuAfterClick, true);
  if (!button || type == typeMenu) return button;

  const engine::Size layer = getContentSize();
  const engine::Size own = button->getContentSize();
  float x = layer.width - topRightOffset.x - own.width / 2;
  // The backward button leaves room for the forward one whether or not that exists. In a layer 960
  // wide, with offset 10, button width 80 and padding 10, forward is centred at 910 and backward
  // at 820.
  if (type == typeBackward) x -= own.width + hButtonPadding;
  ButtonInfo& info = _buttons[type];
  info.closePosition = {x, layer.height - topRightOffset.y - own.height / 2};
  // Both positions are equal, and these types are in neither tag list, so opening and closing
  // never move them.
  info.expandPosition = info.closePosition;
  button->setPosition(info.closePosition);
  return button;
}

ButtonLayerPtr MenuLayer::getButton(int type) const {
  return std::dynamic_pointer_cast<ButtonLayer>(getChildByTag(type));
}

const MenuLayer::ButtonInfo* MenuLayer::getButtonInfo(int type) const {
  // A find rather than an index, so asking about an unknown type doesn't create an entry.
  auto found = _buttons.find(type);
  return found != _buttons.end() ? &found->second : nullptr;
}

void MenuLayer::onButtonTapped(int type) {
  const auto handler = handlerOf(type);
  // Without a slot the tap does nothing at all; it doesn't close the menu either.
  if (!handler) return;
  // Looked up now, so a handler the scene replaced is the one that runs.
  engine::guard([&] { (this->*handler)(*this); });
  const ButtonInfo* info = getButtonInfo(type);
  // Runs after the handler, even when the menu is already closed. A menu button whose handler
  // opens the menu must therefore be added with closeMenuAfterClick false, or this call would fold
  // it up again at once.
  if (info && info->closeMenuAfterClick) closeMenu(true);
}

// --- opening and closing -------------------------------------------------------------------------------

std::vector<int> MenuLayer::movingTags() const {
  std::vector<int> tags = hButtonTags;
  tags.insert(tags.end(), vButtonTags.begin(), vButtonTags.end());
  return tags;
}

// An open column may reach over the scene's bench or sidebar (a landscape iPhone frame is 640 points
// high), which stand above the menu; what it shows must answer first, so while open the menu is asked
// before the scene's layers, still after popups. It hits only on its buttons.
constexpr int _OPEN_TOUCH_PRIORITY = 100;

void MenuLayer::setOwnTouchPriority(int priority) {
  if (touchPriority == MAX_TOUCH_PRIORITY)
    oldTouchPriority = priority;  // the dispatcher puts it back when the touch ends
  else
    setTouchPriority(priority);
}

void MenuLayer::expandMenu(bool animated) {
  // Only the change from closed to open saves the priority. Saving it on a second call would
  // record the raised value, and closing would then leave the menu above the scene's layers.
  if (!isExpanded) {
    _closedTouchPriority = touchPriority == MAX_TOUCH_PRIORITY ? oldTouchPriority : touchPriority;
    // Raises but never lowers: a closed priority of 5 becomes 100, while 150 stays 150.
    setOwnTouchPriority(std::max(_closedTouchPriority, _OPEN_TOUCH_PRIORITY));
  }
  for (int tag : movingTags()) {
    auto button = getButton(tag);
    // A hidden button is skipped and keeps its position and touch state, so one made visible later
    // moves only at the next call.
    if (!button || !button->isVisible()) continue;
    const engine::Vec2 target = _buttons[tag].expandPosition;
    // Stopping a fly-back also drops its last step, which would otherwise switch touch off on a
    // button that is now open.
    button->stopActionByTag(_tagMoveAction);
    if (animated) {
      // The steps run on the button and die with it, so a raw pointer is safe here.
      ButtonLayer* raw = button.get();
      auto move = engine::actions::sequence({
          engine::actions::easeBackOut(engine::actions::moveTo(menuExpandSpeed, target)),
          engine::actions::call([raw] { raw->isTouchEnabled = true; }),
      });
      move->setTag(_tagMoveAction);
      button->runAction(move);
    } else {
      button->setPosition(target);
      button->isTouchEnabled = true;
    }
  }
  if (auto menuButton = getButton(typeMenu)) {
    // A close just before this may still have its return to "normal" waiting, which would undo the
    // picture set below.
    menuButton->stopActionByTag(_tagNormalStateAction);
    if (menuButton->selectedSprite) menuButton->setState("selected");
  }
  // Set when the move starts, not when it lands, so a call during the flight already sees the new
  // state.
  isExpanded = true;
}

void MenuLayer::closeMenu(bool animated) {
  // Buttons that are touchable in a closed menu also lead here. Without the test, such a call
  // would set a priority that no opening had saved.
  if (isExpanded) setOwnTouchPriority(_closedTouchPriority);
  for (int tag : movingTags()) {
    auto button = getButton(tag);
    if (!button || !button->isVisible()) continue;
    const ButtonInfo info = _buttons[tag];
    // Touch goes off before the flight starts, so a folding button can't be tapped on its way;
    // fixed ones stay live.
    button->isTouchEnabled = info.isFixed;
    button->stopActionByTag(_tagMoveAction);
    if (animated) {
      ButtonLayer* raw = button.get();
      const bool fixed = info.isFixed;
      // Again at the end: a click interval that ran out during the flight has switched touch back on.
      auto move = engine::actions::sequence({
          engine::actions::easeBackIn(engine::actions::moveTo(menuExpandSpeed, info.closePosition)),
          engine::actions::call([raw, fixed] { raw->isTouchEnabled = fixed; }),
      });
      move->setTag(_tagMoveAction);
      button->runAction(move);
    } else {
      button->setPosition(info.closePosition);
    }
  }
  if (auto menuButton = getButton(typeMenu)) {
    if (animated) {
      ButtonLayer* raw = menuButton.get();
      menuButton->stopActionByTag(_tagNormalStateAction);
      // Waits as long as the buttons fly, so the picture changes when they arrive.
      menuButton->performWithDelay([raw] { raw->setState("normal"); }, menuExpandSpeed)
          ->setTag(_tagNormalStateAction);
    } else if (menuButton->selectedSprite) {
      menuButton->setState("normal");
    }
  }
  isExpanded = false;
}

void MenuLayer::showPopup(const PopupCreateFunc& create) {
  // The popup is placed on the menu's parent, not in the menu. Without a parent that is a Layer,
  // nothing is shown.
  auto* parent = getParent();
  auto layer = parent ? std::dynamic_pointer_cast<Layer>(parent->shared_from_this()) : nullptr;
  if (!layer) return;
  __G__showPopup(create, layer, needHideBannerAdOnPopup);
}

// --- default actions -----------------------------------------------------------------------------------

void MenuLayer::doMenu() {
  if (isExpanded) {
    closeMenu(true);
  } else {
    expandMenu(true);
  }
}

void MenuLayer::doForward() {
  if (nextSceneCreateFunc) _goThroughLoading(nextSceneCreateFunc);
}

void MenuLayer::doBackward() {
  if (previousSceneCreateFunc) _goThroughLoading(previousSceneCreateFunc);
}

void MenuLayer::doSound() {
  const bool mute = !__G__isSoundMute;
  __G__soundMute(mute);
  // Uses the local value for both the sound and the picture, so the two agree.
  if (auto button = getButton(typeSound)) button->setState(mute ? "selected" : "normal");
}

void MenuLayer::doScreenshot() {
  // The layer is held weakly, so once it is gone no picture is taken and no popup appears.
  auto node = screenshotLayer.lock();
  if (!node) return;
  auto picture = engine::RenderTexture::create(__G__canvasSize.width, __G__canvasSize.height);
  picture->beginCapture();
  // Draws just this node and its children into the texture, so the menu is in the picture only if
  // it lies beneath that node. The popup's create function holds the texture, which keeps it alive
  // until the popup is built.
  node->visit();
  picture->end();
  showPopup([picture](PopupDismissFunc dismiss) { return config_popup::createSaveImage(picture, dismiss); });
}

void MenuLayer::doRateUs() {
  showPopup([](PopupDismissFunc dismiss) { return config_popup::createRateUs(dismiss); });
}

void MenuLayer::doHome() {
  // Tested before asking, so the player isn't shown a question whose "Yes" could do nothing.
  if (!homeSceneCreateFunc) return;
  // The answer can come after the menu is gone, so the dialog must not hold it by a raw or owning
  // pointer.
  std::weak_ptr<engine::Node> weakMenu = weak_from_this();
  platform::Utils::sharedUtils()->startAlertView(
      "", _HOME_MESSAGE, "Yes", "Cancel", [weakMenu](const std::string& event, platform::Utils*) {
        auto keep = weakMenu.lock();
        if (!keep) return;
        auto* menu = static_cast<MenuLayer*>(keep.get());
        // A delayed call on the menu: it dies with the menu's scene.
        menu->performWithDelay(
            [menu, event] {
              // Any answer but "Yes" ends here. The create function is tested again because it may
              // have been cleared while the dialog was open.
              if (event != "alertViewYes" || !menu->homeSceneCreateFunc) return;
              auto& director = engine::Director::getInstance();
              // Leaves one scene for the replacement to take over: a depth of 3 pops two scenes, a
              // depth of 1 pops none.
              for (int i = 1; i < menu->sceneStackDepth; ++i) director.popScene();
              _goThroughLoading(menu->homeSceneCreateFunc);
            },
            _DIALOG_SETTLE_SECONDS);
      });
}

void MenuLayer::doMorePage() {
  // The page is opened from the gate's callback, so it appears only when the gate calls it.
  parental_gate::guard(*this, [] { platform::AboutUsPage::sharedAboutUsPage()->show(); });
}
