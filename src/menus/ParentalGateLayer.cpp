#include "menus/ParentalGateLayer.h"

#include <algorithm>

#include "engine/Actions.h"
#include "engine/Label.h"
#include "layers/ButtonLayer.h"
#include "menus/config_popup.h"
#include "shell/common.h"

namespace {

constexpr const char* _CARD_IMAGE = "gate/bg.png";
constexpr const char* _CLOSE_IMAGE = "gate/close.png";
constexpr const char* _KEY_SOUND = "sfx/common/bottom icon click.mp3";
constexpr const char* _CLOSE_SOUND = "sfx/common/share close.mp3";
constexpr const char* _FONT = "Marker Felt";
constexpr int _Z_VEIL = -100;
constexpr int _TAG_CLOSE = 10;

// In the card's own space (560 x 820): the keypad's centre lines and the text lines above it.
constexpr float _KEY_STEP = 150;  // a key of 130 and a gap of 20
constexpr float _KEYPAD_TOP_ROW = 555;
constexpr float _TITLE_Y = 760;
constexpr float _INSTRUCTION_Y = 676;
constexpr float _TEXT_WIDTH = 480;
constexpr float _CLOSE_INSET = 38;  // of the close button's centre from the card's top-right corner
constexpr float _FIT = 0.94f;       // of the canvas the card may take: landscape phones shrink it

const char* const _DIGIT_NAMES[] = {"zero", "one", "two",   "three", "four",
                                    "five", "six", "seven", "eight", "nine"};

std::shared_ptr<engine::Label> _text(const std::string& words, float size, engine::Vec2 at) {
  auto label = engine::Label::create(words, _FONT, size, {_TEXT_WIDTH, 0});
  label->setTextColor({58, 63, 143, 255});
  label->setPosition(at);
  return label;
}

}  // namespace

std::shared_ptr<ParentalGateLayer> ParentalGateLayer::create(const std::vector<int>& digits,
                                                             AnswerHandler answer) {
  auto gate = engine::make<ParentalGateLayer>();
  gate->_digits = digits;
  gate->_answer = std::move(answer);
  gate->build();
  return gate;
}

ParentalGateLayer::ParentalGateLayer() = default;

std::string ParentalGateLayer::instructionFor(const std::vector<int>& digits) {
  std::string words = "Tap";
  for (size_t i = 0; i < digits.size(); ++i) {
    words += i == 0 ? " " : ", ";
    words += digits[i] >= 0 && digits[i] <= 9 ? _DIGIT_NAMES[digits[i]] : "?";
  }
  return words;
}

void ParentalGateLayer::build() {
  const engine::Size canvas = __G__canvasSize;
  setContentSize(canvas);
  // The popups' veil: the game beneath stays visible but out of reach.
  auto veil = config_popup::createFullScreenDarkLayer();
  veil->setPosition(canvas.width / 2, canvas.height / 2);
  addChild(veil, _Z_VEIL);

  auto card = SpriteLayer::create(_CARD_IMAGE);
  const engine::Size size = card->getContentSize();
  card->setPosition(canvas.width / 2, canvas.height / 2);
  addChild(card);
  addToTouchResponders(card);

  card->addChild(_text("Grown-ups only", 34, {size.width / 2, _TITLE_Y}));
  card->addChild(_text(instructionFor(_digits), 46, {size.width / 2, _INSTRUCTION_Y}));

  // The keys are the gate's alone: weak references back to it, so the card holds no cycle.
  std::weak_ptr<ParentalGateLayer> weak = std::static_pointer_cast<ParentalGateLayer>(shared_from_this());
  auto addKey = [&](Layer& parent, const std::string& image, engine::Vec2 at, int tag, const char* sound,
                    std::function<void(ParentalGateLayer&)> pressed) {
    auto key = ButtonLayer::create(image);
    key->touchSound = sound;
    // Whatever the gate lets through may open a native page, which must not swallow a touch in progress.
    key->doClickHandlerOnTouchEnded = true;
    key->clickHandler = [weak, pressed = std::move(pressed)](ButtonLayer&) {
      if (auto gate = weak.lock()) pressed(*gate);
    };
    key->setPosition(at);
    parent.addChild(key, 1, tag);
    parent.addToTouchResponders(key);
  };
  const float middle = size.width / 2;
  for (int digit = 0; digit <= 9; ++digit) {
    // 1 2 3 / 4 5 6 / 7 8 9 / 0, as on a telephone.
    const int row = digit == 0 ? 3 : (digit - 1) / 3;
    const int column = digit == 0 ? 1 : (digit - 1) % 3;
    const engine::Vec2 at(middle + (column - 1) * _KEY_STEP, _KEYPAD_TOP_ROW - row * _KEY_STEP);
    addKey(*card, "gate/" + std::to_string(digit) + ".png", at, digit, _KEY_SOUND,
           [digit](ParentalGateLayer& gate) { gate.press(digit); });
  }

  const float fit = std::min({1.0f, _FIT * canvas.width / size.width, _FIT * canvas.height / size.height});
  // On the gate rather than the card, so that a card shrunk for a landscape phone keeps a close button of
  // full size at its corner.
  const engine::Vec2 corner(canvas.width / 2 + (size.width / 2 - _CLOSE_INSET) * fit,
                            canvas.height / 2 + (size.height / 2 - _CLOSE_INSET) * fit);
  addKey(*this, _CLOSE_IMAGE, corner, _TAG_CLOSE, _CLOSE_SOUND,
         [](ParentalGateLayer& gate) { gate.finish(false); });
  // Escape closes the gate, newest of the escape keys, before any popup beneath it.
  if (auto close = std::dynamic_pointer_cast<ButtonLayer>(getChildByTag(_TAG_CLOSE)))
    close->pressOnKey("escape", "gate closed");
  using namespace engine::actions;
  card->setScale(fit);
  card->runAction(sequence({scaleTo(0.1f, fit * 1.1f), scaleTo(0.1f, fit)}));
}

void ParentalGateLayer::press(int digit) {
  if (!_answer) return;
  if (_tapped >= _digits.size() || digit != _digits[_tapped]) return finish(false);
  if (++_tapped == _digits.size()) finish(true);
}

void ParentalGateLayer::finish(bool passed) {
  // Moved out first: the answer usually removes this gate.
  AnswerHandler answer = std::move(_answer);
  _answer = nullptr;
  if (answer) answer(passed);
}
