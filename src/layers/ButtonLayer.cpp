/*
 * Carries a press from touch to click. doTouchBegan plays the sound, shows the "selected" image
 * and starts the pop, whose last step fires the click; doTouchEnded brings "normal" back and fires
 * the click itself when it is set for release. A desktop key takes the same path, because press()
 * sends both touch phases through onTouch. The state images sit in one map by name, and setState
 * shows one of them at a time.
 */
#include "layers/ButtonLayer.h"

#include <typeinfo>

#include "engine/Actions.h"
#include "engine/Errors.h"
#include "engine/Keyboard.h"
#include "platform/AudioEngine.h"
#include "platform/Utils.h"

namespace {
constexpr float _POP_SCALE = 1.2f;
constexpr float _POP_HALF_SECONDS = 0.1f;
}  // namespace

std::shared_ptr<ButtonLayer> ButtonLayer::create(const ImageSource& normal, const ImageSource& selected,
                                                 const ImageSource& disabled) {
  auto button = engine::make<ButtonLayer>();
  if (!normal.empty()) button->setStateSprite(normal, "normal");
  if (!selected.empty()) button->setStateSprite(selected, "selected");
  if (!disabled.empty()) button->setStateSprite(disabled, "disabled");
  button->setState("normal");
  return button;
}

ButtonLayer::ButtonLayer() : defaultTouchSound(classDefaults.defaultTouchSound) {}

void ButtonLayer::setStateSprite(const ImageSource& image, const std::string& state) {
  auto node = image.makeNode();
  if (!node) return;
  auto normal = _states.find("normal");
  const engine::Size own = node->getContentSize();
  // Images line up on the "normal" one, so it is best registered first; without it an 80 x 40
  // image goes to (40, 20), its lower-left corner at the origin if anchored at its centre.
  node->setPosition(normal != _states.end() ? normal->second->getPosition()
                                            : engine::Vec2(own.width / 2, own.height / 2));
  auto previous = _states.find(state);
  const int z = previous != _states.end() ? previous->second->getLocalZOrder() : 0;
  // A state's first image starts hidden unless it is "normal", so registering "selected" does not
  // cover the image on show.
  node->setVisible(previous != _states.end() ? previous->second->isVisible() : state == "normal");

  if (state == "normal") {
    setSprite(node);
    reorderChild(node, z);
  } else {
    if (previous != _states.end()) removeChild(previous->second, true);
    addChild(node, z);
  }
  _states[state] = node;
  if (state == "normal") normalSprite = node;
  else if (state == "selected") selectedSprite = node;
  else if (state == "disabled") disabledSprite = node;
}

void ButtonLayer::setState(const std::string& state) {
  if (!hasState(state)) return;
  for (const auto& [name, node] : _states) node->setVisible(name == state);
}

engine::NodePtr ButtonLayer::getStateSprite(const std::string& state) const {
  auto found = _states.find(state);
  return found != _states.end() ? found->second : nullptr;
}

void ButtonLayer::takeLayoutImage(const engine::NodePtr& image) {
  // Only a plain ButtonLayer takes the layout's image; for a derived class the call does nothing.
  if (typeid(*this) != typeid(ButtonLayer)) return;
  setStateSprite(image, "normal");
  setState("normal");
}

void ButtonLayer::fireClick() {
  // The handler is called through a copy, so it may replace or clear clickHandler while it runs.
  if (auto handler = clickHandler) engine::guard([&] { handler(*this); });
}

bool ButtonLayer::press() {
  if (!isTouchEnabled || !isVisible() || touchHasBegan) return false;
  // A click handler may drop the last other reference to the button; this one keeps it alive until
  // both touch phases are through.
  auto keep = shared_from_this();
  const engine::Size size = getContentSize();
  const engine::Vec2 centre = convertToWorldSpace({size.width / 2, size.height / 2});
  onTouch("began", centre.x, centre.y);
  onTouch("ended", centre.x, centre.y);
  return true;
}

void ButtonLayer::pressOnKey(const std::string& key, const std::string& what, bool once) {
  std::weak_ptr<ButtonLayer> weak = std::static_pointer_cast<ButtonLayer>(shared_from_this());
  engine::Keyboard::getInstance().addKeyHandler(
      key,
      // Shared: the keyboard calls a copy of the handler.
      [weak, what, once, pressed = std::make_shared<bool>(false)]() -> std::optional<std::string> {
        // Held weakly, so the key handler does not keep the button alive. A press that is refused
        // leaves `pressed` false, so `once` is not used up by it.
        auto button = weak.lock();
        if (!button || (once && *pressed) || !button->press()) return std::nullopt;
        *pressed = true;
        return what;
      },
      shared_from_this());
}

void ButtonLayer::doTouchAnimation() {
  if (_touchAnimating) {
    // A press during the pop of the last one clicks at once, without a second pop.
    if (clicksOnPress()) fireClick();
    return;
  }
  _touchAnimating = true;
  // Read only while no pop is running: a second pop begun at the peak of the first would take 1.2
  // for the resting scale, grow to 1.44 and leave the button enlarged.
  const float scale = getScale();
  // Settled at the press, so a handler first set during the 0.2 seconds of the pop does not get
  // this click.
  const bool click = clicksOnPress();
  // The steps run on this button and die with it, so a raw pointer is safe here.
  runAction(engine::actions::sequence({
      engine::actions::scaleTo(_POP_HALF_SECONDS, scale * _POP_SCALE),
      engine::actions::scaleTo(_POP_HALF_SECONDS, scale),
      engine::actions::call([this, click] {
        // The flag is still set here, so a press made from inside the handler takes the branch
        // without a pop.
        if (click) fireClick();
        _touchAnimating = false;
      }),
  }));
}

void ButtonLayer::playTouchSound() const {
  const auto& sound = touchSound ? touchSound : defaultTouchSound;
  if (sound && !sound->empty()) platform::AudioEngine::getInstance().playEffect(*sound, false);
}

bool ButtonLayer::doTouchBegan(float x, float y) {
  playTouchSound();
  if (enableAutoState) setState("selected");
  if (enableOnTouchAnimation) {
    onTouchAnimation();
  } else if (clicksOnPress()) {
    // Without the animation the click fires within the touch itself, before the button is dimmed.
    fireClick();
  }
  if (dimOnPress) platform::Utils::sharedUtils()->setColorDim(this, true);
  return SpriteLayer::doTouchBegan(x, y);
}

void ButtonLayer::doTouchEnded(float x, float y) {
  if (enableAutoState) setState("normal");
  if (minClickInterval > 0) {
    isTouchEnabled = false;
    // Through the fly-back's saved state: a pause shorter than the flight must not end disabled.
    performWithDelay([this] { setTouchEnabledAfterSafeAction(true); }, minClickInterval);
  }
  if (dimOnPress) platform::Utils::sharedUtils()->setColorDim(this, false);
  // clicksOnPress() is false in this mode, so one tap does not click at both press and release.
  if (doClickHandlerOnTouchEnded && clickHandler) fireClick();
  SpriteLayer::doTouchEnded(x, y);
}
