#pragma once
// A treatment tool: a button that, picked up from its bench, grows, may turn and change its picture,
// rises above the other tools, hides its shadow and follows the finger; at release it flies back and
// settles. While held it keeps its tool point (the spot that does the work) in world points and runs
// chains of actions on press, move and release, to which the tool behaviours and scenes add their work.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layers/ButtonLayer.h"
#include "platform/AudioEngine.h"
#include "platform/Scribble.h"

class BenchLayer;

// The z order of a held tool inside its bench's container.
inline constexpr int TOOL_MAX_ZORDER = 100860;

class ToolLayer : public ButtonLayer {
 public:
  // Callbacks receive the touch point in world points.
  using Action = std::function<void(ToolLayer& tool, float x, float y)>;
  // Sets any members on the new tool, after the defaults of create.
  using Attributes = std::function<void(ToolLayer& tool)>;

  // The image is the "normal" state; the tool point starts at its centre unless the attributes set it.
  static std::shared_ptr<ToolLayer> create(const ImageSource& image, const Attributes& attributes = {});
  ToolLayer();
  std::string className() const override { return "ToolLayer"; }

  bool canPickUp = true;
  float scaleOnPickUp = 1.0f;
  float rotateOnPickUp = 0.0f;                     // degrees, clockwise
  std::optional<std::string> spriteStateOnPickUp;  // the catalogues use "pickup"
  engine::Vec2 toolPointLocal;          // in the unscaled, unturned tool, from its lower-left corner
  engine::Vec2 toolPoint;               // world points, refreshed at every touch event
  float pickUpAnimationDuraton = 0.2f;  // the turn on pick-up and the settle on release
  std::weak_ptr<BenchLayer> benchParent;

  // State of the tool behaviours, shared by every behaviour of one kind on this tool.
  std::shared_ptr<platform::Scribble> scribblePainter;  // the current stroke's painter
  bool playingSoundInside = false;
  platform::EffectHandle loopSoundHandle = 0;
  bool oneOffSoundPlayed = false;          // in the current stroke
  bool oneOffSoundPlayedGlobally = false;  // ever; a scene may set it to keep a sister tool quiet
  platform::EffectHandle soundOnPickupHandle = 0;

  void addTouchBeganAction(Action action) { _touchBeganActions.push_back(std::move(action)); }
  void addTouchMovedAction(Action action) { _touchMovedActions.push_back(std::move(action)); }
  void addTouchEndedAction(Action action) { _touchEndedActions.push_back(std::move(action)); }

  // The tool point for the touch point, with the tool taken at its pick-up turn even mid-animation.
  void updateToolPoint(float x, float y);

 protected:
  bool doTouchBegan(float x, float y) override;
  void doTouchMoved(float x, float y) override;
  void doTouchEnded(float x, float y) override;

 private:
  void runActions(const std::vector<Action>& chain, float x, float y);
  void showShadow(bool visible);

  std::vector<Action> _touchBeganActions, _touchMovedActions, _touchEndedActions;
  int _toolOrigZOrder = 0;
};

using ToolLayerPtr = std::shared_ptr<ToolLayer>;
