#pragma once
// The parental gate's screen: a veil over the whole canvas, a card with a written instruction ("Tap
// seven, two, five"), ten digit keys and a close button. It answers once: passed when the asked digits
// are tapped in order, failed at the first wrong digit or the close button.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "layers/SpriteLayer.h"

class ParentalGateLayer : public SpriteLayer {
 public:
  using AnswerHandler = std::function<void(bool passed)>;

  // digits: the digits to tap, each 0 to 9.
  static std::shared_ptr<ParentalGateLayer> create(const std::vector<int>& digits, AnswerHandler answer);
  ParentalGateLayer();
  std::string className() const override { return "ParentalGateLayer"; }

  // "Tap seven, two, five".
  static std::string instructionFor(const std::vector<int>& digits);

 private:
  void build();
  void press(int digit);
  void finish(bool passed);

  std::vector<int> _digits;
  size_t _tapped = 0;
  AnswerHandler _answer;  // cleared once called: the gate answers once
};

using ParentalGateLayerPtr = std::shared_ptr<ParentalGateLayer>;
