#pragma once
// The cross-promotion button of the home screen and the scene menus. It polls its catalogue while it
// is on stage; once the catalogue is ready it shows the games' icons in turn inside a frame, and a
// press opens the more-games popup (or, before the catalogue is ready, says it is still downloading).

#include <functional>
#include <memory>
#include <optional>

#include "engine/Action.h"
#include "layers/ButtonLayer.h"
#include "shell/services.h"

class MoreGamesData;

namespace MoreGamesUI {

inline constexpr int _tagIconFrame = 95536;
inline constexpr int _zIconFrame = 1000;
inline constexpr float ICON_FILL = 0.9f;  // of the button's size, across and up
inline constexpr float CLICK_INTERVAL_SECONDS = 1.0f;
inline constexpr const char* BUTTON_IMAGE = "moregames/mg.png";
inline constexpr const char* ICON_FRAME_IMAGE = "moregames/6.png";
inline constexpr const char* CLICK_SOUND = "sfx/common/bottom icon click.m4a";

class MoreGamesButtonLayer : public ButtonLayer {
 public:
  // The game knows the cross-promotion button as a button layer with a few members more; tree dumps
  // say so too.
  std::string className() const override { return "ButtonLayer"; }

  std::shared_ptr<MoreGamesData> catalogue;
  std::optional<bool> hideBanner;  // handed to the popup's presentation
  float checkInterval = 3;
  float revolveInterval = 5;
  engine::ActionPtr checkMoreGamesDataAction;  // absent when not polling
  engine::ActionPtr revolveMoreGamesIconsAction;
  std::optional<size_t> currAppIdx;  // from 1; absent before the first icon

  // True when the catalogue is ready; a failed catalogue is refreshed.
  bool checkMoreGamesData();
  // Shows the next game's icon now and then every revolve interval.
  void revolveMoreGamesIcons();
  // What a press does once the touch has ended: the popup, or the message box before the catalogue is
  // ready.
  void openMoreGames();
  // The popup's parent: the highest of the unbroken line of layers above the button.
  std::shared_ptr<Layer> topMostLayer() const;

 protected:
  void doEnter() override;
  void doExit() override;

 private:
  void startPolling();
  void stopPolling();
  void showNextIcon();
};

// hideBanner: true hides the banner while the popup is open, false never, absent only if it is showing.
std::shared_ptr<MoreGamesButtonLayer> createButton(std::shared_ptr<MoreGamesData> catalogue,
                                                   std::optional<bool> hideBanner = std::nullopt,
                                                   float checkInterval = 3, float revolveInterval = 5);

// How a press builds the popup for a ready catalogue: config_popup's more-games popup; tests may put
// a stand-in of their own here.
using PopupFactory = std::function<PopupCreateFunc(const std::shared_ptr<MoreGamesData>& catalogue)>;
extern PopupFactory popupFactory;

}  // namespace MoreGamesUI
