#include "menus/parental_gate.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "layers/Layer.h"
#include "menus/ParentalGateLayer.h"
#include "shell/common.h"

namespace parental_gate {

namespace {

// The gate's stream number beside the run's seed; any fixed number other than the shared source's.
constexpr uint64_t _STREAM = 0x9a7e;

bool _tableSaysOn = true;
std::optional<bool> _choice;
std::weak_ptr<ParentalGateLayer> _open;
std::optional<engine::RandomStream> _stream;

engine::RandomStream& _digitStream() {
  if (!_stream) _stream.emplace(engine::randomSeed(), _STREAM);
  return *_stream;
}

// The gate goes over everything the asker's scene shows: the outermost layer that holds it, also
// through plain nodes between (a list's scrolled content would clip the gate).
std::shared_ptr<Layer> _topMostLayer(engine::Node& asker) {
  Layer* layer = dynamic_cast<Layer*>(&asker);
  for (engine::Node* up = asker.getParent(); up; up = up->getParent()) {
    if (auto* upLayer = dynamic_cast<Layer*>(up)) layer = upLayer;
  }
  if (!layer) return nullptr;
  return std::static_pointer_cast<Layer>(layer->shared_from_this());
}

void _close(const std::weak_ptr<Layer>& weakParent) {
  auto gate = _open.lock();
  _open.reset();
  if (!gate) return;
  if (auto parent = weakParent.lock()) parent->removeFromTouchResponders(gate);
  gate->removeFromParent(true);
}

}  // namespace

bool isOn() { return _choice.value_or(_tableSaysOn); }

void setOn(bool on) { _choice = on; }

void configure(const std::optional<std::string>& tableValue) { _tableSaysOn = tableValue != "off"; }

bool isOpen() { return !_open.expired(); }

void guard(engine::Node& asker, std::function<void()> action) {
  if (!isOn()) {
    if (action) action();
    return;
  }
  if (isOpen()) return;
  auto parent = _topMostLayer(asker);
  if (!parent) {
    // No layer to take the gate's touches: nothing may leave unguarded.
    std::fprintf(stderr, "parental gate: no layer to show the gate on; the way out stays closed\n");
    return;
  }

  std::vector<int> digits;
  std::string asked;
  for (int i = 0; i < DIGIT_COUNT; ++i) {
    digits.push_back(_digitStream().range(0, 9));
    asked += static_cast<char>('0' + digits.back());
  }
  std::weak_ptr<Layer> weakParent = parent;
  auto gate = ParentalGateLayer::create(digits, [weakParent, action = std::move(action)](bool passed) {
    _close(weakParent);
    engine::trace("gate", {passed ? "passed" : "failed"});
    if (passed && action) action();
  });
  gate->setPosition(__G__canvasSize.width / 2, __G__canvasSize.height / 2);
  gate->setTouchPriority(TOUCH_PRIORITY);
  parent->addChild(gate, Z_GATE);
  parent->addToTouchResponders(gate);
  _open = gate;
  engine::trace("gate", {"shown", asked});
}

void resetRunState() {
  _tableSaysOn = true;
  _choice.reset();
  _open.reset();
  _stream.reset();
}

}  // namespace parental_gate
