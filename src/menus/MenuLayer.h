#pragma once
// The expandable menu that the treatment scenes lay over their content: the menu button in the top-left
// corner, the arrows in the top-right corner, and regular buttons that lie stacked under the menu
// button while closed and fly out into a column below it and a row to its right when it opens.
//
// A button's type is its tag, so the menu finds it again by type. Presses act when the touch ends,
// since several actions open native dialogs that would swallow the rest of a touch in progress.
//
// A scene replaces an action on its own menu only; the handler is looked up at the click:
//
//   auto menu = config_menu::createMakeupMenu(extras);
//   menu->onForward.set([](MenuLayer& m) { goToDress(); });
//   menu->onHome.replace([](const auto& previous, MenuLayer& m) { saveLook(); previous(m); });

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Replaceable.h"
#include "engine/Scene.h"
#include "layers/ButtonLayer.h"
#include "layers/ImageSource.h"
#include "layers/Layer.h"
#include "shell/services.h"

class MenuLayer : public Layer {
 public:
  // Button types; each is also the button's tag.
  static constexpr int typeForward = 10;
  static constexpr int typeBackward = 11;
  static constexpr int typeMenu = 12;
  static constexpr int typeSound = 13;
  static constexpr int typeReset = 14;
  static constexpr int typeCamera = 15;
  static constexpr int typeRateUs = 16;
  static constexpr int typeMorePage = 17;
  static constexpr int typeHome = 19;

  using SceneCreateFunc = std::function<engine::ScenePtr()>;
  using Handler = engine::Replaceable<void(MenuLayer& menu)>;
  // Sets members and handlers on a new menu: a function rather than a table of names, so that every
  // value keeps its type.
  using Attributes = std::function<void(MenuLayer& menu)>;

  // Class-wide values that new menus copy at creation.
  struct ClassDefaults {
    engine::Vec2 topLeftOffset;
    engine::Vec2 topRightOffset;
    std::string defaultClickSound;
  };
  static inline ClassDefaults classDefaults;

  // What the menu keeps about each of its buttons.
  struct ButtonInfo {
    bool closeMenuAfterClick = true;
    bool isFixed = false;
    engine::Vec2 closePosition;
    engine::Vec2 expandPosition;
  };

  static std::shared_ptr<MenuLayer> create(const Attributes& attributes = {});
  MenuLayer();
  std::string className() const override { return "MenuLayer"; }

  // --- attributes, each menu with its own -------------------------------------------------------------
  engine::Vec2 topLeftOffset;   // layer's top-left corner to the menu button's top-left corner
  engine::Vec2 topRightOffset;  // layer's top-right corner to the forward button's top-right corner
  float vButtonPadding = 9;
  float hButtonPadding = 9;  // also between the two arrows
  std::string defaultClickSound;
  SceneCreateFunc nextSceneCreateFunc;
  SceneCreateFunc previousSceneCreateFunc;
  SceneCreateFunc homeSceneCreateFunc;
  // Weak: the menu may lie inside the layer it photographs.
  std::weak_ptr<engine::Node> screenshotLayer;
  bool isExpanded = false;
  float menuExpandSpeed = 0.5f;  // seconds of each fly-out and fly-back
  int sceneStackDepth = 1;       // the home action pops all but one
  bool needHideBannerAdOnPopup = true;
  float defaultClickInterval = 0.5f;  // for buttons that leave the menu open

  // Tags of the column's and the row's buttons in order of adding; fixed buttons in each.
  std::vector<int> vButtonTags;
  std::vector<int> hButtonTags;
  int vFixedButtons = 0;
  int hFixedButtons = 0;

  // --- action handlers, called with the menu --------------------------------------------------------
  Handler onForward{[](MenuLayer& m) { m.doForward(); }};
  Handler onBackward{[](MenuLayer& m) { m.doBackward(); }};
  Handler onMenu{[](MenuLayer& m) { m.doMenu(); }};
  Handler onSound{[](MenuLayer& m) { m.doSound(); }};
  Handler onScreenshot{[](MenuLayer& m) { m.doScreenshot(); }};
  Handler onReset{[](MenuLayer& m) { m.doReset(); }};
  Handler onRateUs{[](MenuLayer& m) { m.doRateUs(); }};
  Handler onHome{[](MenuLayer& m) { m.doHome(); }};
  Handler onMorePage{[](MenuLayer& m) { m.doMorePage(); }};

  // The handler slot a button type runs; nullptr for the more-page button and unknown types.
  static Handler MenuLayer::*handlerOf(int type);

  // --- building ---------------------------------------------------------------------------------------
  // Regular buttons; meta types are ignored. Absent flags: closes the menu, not fixed.
  ButtonLayerPtr addVButton(int type, const ImageSource& normal, const ImageSource& selected = {},
                            const std::optional<std::string>& clickSound = {},
                            std::optional<bool> closeMenuAfterClick = {}, std::optional<bool> isFixed = {});
  ButtonLayerPtr addHButton(int type, const ImageSource& normal, const ImageSource& selected = {},
                            const std::optional<std::string>& clickSound = {},
                            std::optional<bool> closeMenuAfterClick = {}, std::optional<bool> isFixed = {});
  // The menu button and the arrows, always fixed; other types are ignored.
  ButtonLayerPtr addMetaButton(int type, const ImageSource& normal, const ImageSource& selected = {},
                               const std::optional<std::string>& clickSound = {},
                               std::optional<bool> closeMenuAfterClick = {});
  // The step the three share: makes, places at its close position and registers the button.
  ButtonLayerPtr addButton(int type, const ImageSource& normal, const ImageSource& selected = {},
                           const std::optional<std::string>& clickSound = {},
                           std::optional<bool> closeMenuAfterClick = {}, std::optional<bool> isFixed = {});

  ButtonLayerPtr getButton(int type) const;
  const ButtonInfo* getButtonInfo(int type) const;

  // --- opening and closing ----------------------------------------------------------------------------
  void expandMenu(bool animated);
  void closeMenu(bool animated);

  // Presents a popup over the menu's parent, with needHideBannerAdOnPopup as the banner flag.
  void showPopup(const PopupCreateFunc& create);

 protected:
  // The class behaviours behind the handlers.
  virtual void doForward();
  virtual void doBackward();
  virtual void doMenu();
  virtual void doSound();
  virtual void doScreenshot();
  virtual void doReset() {}
  virtual void doRateUs();
  virtual void doHome();
  virtual void doMorePage();

 private:
  ButtonLayerPtr addToLine(bool column, int type, const ImageSource& normal, const ImageSource& selected,
                           const std::optional<std::string>& clickSound,
                           std::optional<bool> closeMenuAfterClick, std::optional<bool> isFixed);
  void onButtonTapped(int type);
  std::vector<int> movingTags() const;  // the row's, then the column's
  void setOwnTouchPriority(int priority);  // kept across a touch the menu holds

  int _closedTouchPriority = 0;

  std::map<int, ButtonInfo> _buttons;
};

using MenuLayerPtr = std::shared_ptr<MenuLayer>;
