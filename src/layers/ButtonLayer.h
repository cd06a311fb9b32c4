#pragma once
// The game's button: a sprite layer with one image per named state, a touch sound, a short pop on
// press, darkening while pressed, and a click.
//
// States: "normal", "selected" and "disabled" have the members normalSprite, selectedSprite and
// disabledSprite; the image of any other state (e.g. "pickup", the game's pickupSprite) is reached
// through getStateSprite("pickup"). The "normal" image is the layer's sprite (tag kTagSprite).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "layers/SpriteLayer.h"

class ButtonLayer : public SpriteLayer {
 public:
  using ClickHandler = std::function<void(ButtonLayer& sender)>;

  // Class-wide values that new buttons copy at creation. A scene sets defaultTouchSound just before it
  // creates a group of buttons and clears it right after.
  struct ClassDefaults {
    std::optional<std::string> defaultTouchSound;
  };
  static inline ClassDefaults classDefaults;

  // Each image optional; the given ones are registered in this order, then "normal" is shown.
  static std::shared_ptr<ButtonLayer> create(const ImageSource& normal = {}, const ImageSource& selected = {},
                                             const ImageSource& disabled = {});
  ButtonLayer();
  std::string className() const override { return "ButtonLayer"; }

  // An empty path is a sound that plays nothing: it silences the button.
  std::optional<std::string> touchSound;
  std::optional<std::string> defaultTouchSound;  // used when touchSound is absent
  bool enableOnTouchAnimation = true;  // the pop on press; the click then fires after it
  bool enableAutoState = true;  // "selected" while pressed, "normal" after
  engine::NodePtr normalSprite, selectedSprite, disabledSprite;
  float minClickInterval = 0;  // seconds without touches after each release
  bool dimOnPress = true;
  ClickHandler clickHandler;
  bool doClickHandlerOnTouchEnded = false;  // click at release instead of at press

  // The press animation; a replacement takes over firing the click.
  engine::Replaceable<void()> onTouchAnimation{[this] { doTouchAnimation(); }};

  // Registers or replaces the image of a state; a replacement keeps the old image's z order and
  // visibility.
  void setStateSprite(const ImageSource& image, const std::string& state);
  // Shows the state's image and hides the others; a state without an image changes nothing.
  void setState(const std::string& state);
  engine::NodePtr getStateSprite(const std::string& state) const;
  bool hasState(const std::string& state) const { return _states.count(state) != 0; }

  // Calls clickHandler with this button, guarded.
  void fireClick();

  // A tap at the button's centre, as a finger's would be: sound, pop, click, tap handler. False when the
  // button takes no touch now (disabled, hidden, or held by a finger).
  bool press();
  // Presses the button on the desktop key while the button is on screen; `what` names the press for the
  // host's trace ("popup closed"). With `once`, the key is the button's for one press only: a close
  // button's click comes at the end of its pop, and a key pressed again meanwhile would close twice.
  void pressOnKey(const std::string& key, const std::string& what, bool once = false);

 protected:
  virtual void doTouchAnimation();
  bool doTouchBegan(float x, float y) override;
  void doTouchEnded(float x, float y) override;
  void takeLayoutImage(const engine::NodePtr& image) override;

 private:
  bool clicksOnPress() const { return clickHandler && !doClickHandlerOnTouchEnded; }
  void playTouchSound() const;

  std::map<std::string, engine::NodePtr> _states;  // every state with an image, presets included
  bool _touchAnimating = false;
};

using ButtonLayerPtr = std::shared_ptr<ButtonLayer>;
