/*
 * Builds the scene menus from tables. Constant button descriptions are grouped into sets, and each
 * factory hands one meta set and one regular set to a shared builder, which adds the buttons, runs
 * the caller's extras and then sets the click intervals. The spa and show factories adjust the
 * finished menu after that, so their changes come later than the extras. The class-wide defaults
 * are assigned during static initialisation, not by the factories.
 */
#include "menus/config_menu.h"

#include <optional>
#include <string>
#include <vector>

namespace config_menu {
namespace {

constexpr const char* _ARROW_SOUND = "sfx/common/arrow.mp3";

// One row of a button table. The type is also the key by which the builder finds the button again
// to set its click interval.
struct _ButtonDescription {
  int type;
  bool inColumn;
  const char* normal;
  const char* selected;    // nullptr: none
  const char* clickSound;  // nullptr: the menu's default
  bool closeMenuAfterClick;
  bool isFixed;
};

// Meta buttons.
const _ButtonDescription _MENU_BUTTON{
    MenuLayer::typeMenu, false, "menu/11.png", "menu/10.png", "sfx/common/menu toggle.mp3", false, true,
};
const _ButtonDescription _FORWARD_ARROW{
    MenuLayer::typeForward, false, "menu/5.png", nullptr, _ARROW_SOUND, false, true,
};
const _ButtonDescription _BACKWARD_ARROW{
    MenuLayer::typeBackward, false, "menu/4.png", nullptr, _ARROW_SOUND, false, true,
};
// The single arrow of the show scene stands in the forward place but points back.
const _ButtonDescription _BACK_ONLY_ARROW{
    MenuLayer::typeForward, false, "menu/4.png", nullptr, _ARROW_SOUND, false, true,
};

// Regular buttons.
const _ButtonDescription _SOUND{
    MenuLayer::typeSound, true, "menu/14.png", "menu/15.png", nullptr, false, false,
};
const _ButtonDescription _RESET{
    MenuLayer::typeReset, true, "menu/9.png", nullptr, nullptr, true, false,
};
const _ButtonDescription _CAMERA{
    MenuLayer::typeCamera, true, "menu/7.png", nullptr, "sfx/common/camera.mp3", true, false,
};
const _ButtonDescription _RATE_US{
    MenuLayer::typeRateUs, true, "menu/12.png", nullptr, nullptr, true, false,
};
// The cross-promotion button brings its own image and sound.
const _ButtonDescription _MORE_PAGE{
    MenuLayer::typeMorePage, true, "menu/13.png", nullptr, nullptr, false, true,
};
const _ButtonDescription _HOME{
    MenuLayer::typeHome, false, "menu/8.png", nullptr, nullptr, true, false,
};

using _Set = std::vector<_ButtonDescription>;
const _Set _ALL_ARROWS{_MENU_BUTTON, _FORWARD_ARROW, _BACKWARD_ARROW};
// The lone arrow has the forward type, so it gets its click interval as typeForward, and a lookup
// of typeBackward is not served by this set.
const _Set _BACK_ONLY{_MENU_BUTTON, _BACK_ONLY_ARROW};
// The order here is the order in which the buttons are added. The set below repeats it without
// reset, so a button meant for all scenes must go into both.
const _Set _FULL{_SOUND, _RESET, _CAMERA, _RATE_US, _MORE_PAGE, _HOME};
const _Set _NO_RESET{_SOUND, _CAMERA, _RATE_US, _MORE_PAGE, _HOME};

// The null check comes first because building a std::string from a null pointer is undefined; a
// missing picture becomes an empty ImageSource, a missing sound nullopt.
ImageSource _image(const char* path) { return path ? ImageSource(path) : ImageSource(); }
std::optional<std::string> _sound(const char* path) {
  return path ? std::optional<std::string>(path) : std::nullopt;
}

// A type the menu lacks is skipped, so the builder can name both arrows for every menu.
void _setClickInterval(MenuLayer& menu, int type, float seconds) {
  if (auto button = menu.getButton(type)) button->minClickInterval = seconds;
}

MenuLayerPtr _build(const _Set& meta, const _Set& regular, const MenuLayer::Attributes& extras) {
  auto menu = MenuLayer::create();
  for (const auto& d : meta) {
    // Only the type, pictures and sound of a meta description are passed on; the column, closing
    // and fixed flags are read for regular buttons alone.
    menu->addMetaButton(d.type, _image(d.normal), _image(d.selected), _sound(d.clickSound), false);
  }
  for (const auto& d : regular) {
    // Of the regular buttons home is the one with inColumn false, so it alone goes through
    // addHButton.
    if (d.inColumn) {
      menu->addVButton(d.type, _image(d.normal), _image(d.selected), _sound(d.clickSound),
                       d.closeMenuAfterClick, d.isFixed);
    } else {
      menu->addHButton(d.type, _image(d.normal), _image(d.selected), _sound(d.clickSound),
                       d.closeMenuAfterClick, d.isFixed);
    }
  }
  // The buttons exist by now, so the extras can reach them. The intervals are set afterwards and
  // override any the extras gave to these three types.
  if (extras) extras(*menu);
  _setClickInterval(*menu, MenuLayer::typeMorePage, MORE_PAGE_CLICK_INTERVAL_SECONDS);
  _setClickInterval(*menu, MenuLayer::typeForward, ARROW_CLICK_INTERVAL_SECONDS);
  _setClickInterval(*menu, MenuLayer::typeBackward, ARROW_CLICK_INTERVAL_SECONDS);
  return menu;
}

// The settings hold from the moment the game is loaded, before any menu exists.
[[maybe_unused]] const bool _classDefaultsSet = (setUpClassDefaults(), true);

}  // namespace

void setUpClassDefaults() {
  MenuLayer::classDefaults.topLeftOffset = {9, 11};
  MenuLayer::classDefaults.topRightOffset = {4, 14};
  MenuLayer::classDefaults.defaultClickSound = "sfx/common/menu-item-click.mp3";
}

// The home handler is read after the extras have run, so one they put in place serves the back
// arrow too.
MenuLayerPtr createSpaMenu(const MenuLayer::Attributes& extras) {
  auto menu = _build(_ALL_ARROWS, _NO_RESET, extras);
  // The spa has no scene before it but home, so its back arrow asks first.
  menu->onBackward.set(menu->onHome.current());
  return menu;
}

MenuLayerPtr createMakeupMenu(const MenuLayer::Attributes& extras) {
  return _build(_ALL_ARROWS, _FULL, extras);
}

// Shares both sets with the makeup menu: an edit to either set changes both scenes.
MenuLayerPtr createDressMenu(const MenuLayer::Attributes& extras) {
  return _build(_ALL_ARROWS, _FULL, extras);
}

MenuLayerPtr createShowMenu(const MenuLayer::Attributes& extras) {
  auto menu = _build(_BACK_ONLY, _NO_RESET, extras);
  // Set after the extras, so they cannot turn it off; a caller can still do so on the returned
  // menu.
  menu->needHideBannerAdOnPopup = true;
  return menu;
}

}  // namespace config_menu
