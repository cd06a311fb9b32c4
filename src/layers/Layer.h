#pragma once
// The touchable layer every screen element of the game is built from: a hit box, an ordered list of
// child responders that a touch travels down by priority, per-object handler slots, forwarding of node
// events, a declarative layout of children and actions that run with touch switched off.
//
// Operations and their replacement on one object
// ----------------------------------------------
// Each operation has two faces: a slot named as the game names the operation (`onTouch`,
// `onTouchBegan`, `onEnter`, ...), which is what everybody calls, and a protected virtual `doX`, the
// class behaviour, which subclasses override. A slot starts out calling the most derived `doX`;
// `replace` wraps it for one object, `restore` puts the class behaviour back.
//
//   class Carousel : public SpriteLayer {
//    protected:
//     bool doTouchBegan(float x, float y) override {       // class behaviour
//       spin();
//       return SpriteLayer::doTouchBegan(x, y);           // extend the base by naming it, never
//     }                                                    // through the slot (that would recurse)
//   };
//   auto root = Layer::create();
//   root->onEnter.replace([](const auto& previous) { previous(); startMusic(); });  // one object only
//   root->onTouch.set([](std::string_view, float, float) { return false; });         // silenced ...
//   root->performWithDelay([r = root.get()] { r->onTouch.restore(); }, 1.7f);        // ... and back
//
// A replacement of `onTouchBegan` on a Carousel receives Carousel::doTouchBegan as `previous`; a
// subclass override is therefore seen by replacements, and a replacement is seen by every caller
// (the dispatcher calls the slots), never by a base class calling its own `doX`.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Action.h"
#include "engine/LayerNode.h"
#include "engine/Math.h"
#include "engine/Replaceable.h"

class Layer;

// The priority of a responder that holds the current touch; it is asked before everything else.
inline constexpr int MAX_TOUCH_PRIORITY = 99999999;

// One child of a `layout`. Fields follow the layout tables of the scenes and popups.
struct LayoutEntry {
  using Class = std::function<std::shared_ptr<Layer>()>;
  // Sets members and handlers on the new child. A function rather than a table of names, so that
  // every value keeps its type; `configure<T>` gives the child as its own class.
  using Attributes = std::function<void(Layer& child)>;

  float x = 0, y = 0;  // bottom-left corner of the child's content, in the parent's space
  int z = 0;
  int tag = engine::INVALID_TAG;
  int touch = -1;      // touch priority; below 0 the child is not a responder
  Class layerClass;    // how to create the child; empty: a plain Layer (see `classOf`)
  std::optional<float> width, height;  // used only when both are given
  std::optional<engine::Color3B> color;
  std::optional<uint8_t> opacity;  // accepted and ignored, as the layout tables expect
  std::optional<float> scale;
  std::optional<std::string> image;
  // A texture already in the texture cache under this name; used when `image` is absent.
  std::optional<std::string> spriteFrameName;
  std::optional<bool> visible;
  Attributes attributes;
  std::vector<LayoutEntry> layout;  // laid out inside the child
};

// `LayoutEntry::layerClass` for the class T: classOf<ButtonLayer>().
template <class T>
LayoutEntry::Class classOf() {
  return [] { return std::shared_ptr<Layer>(T::create()); };
}

// `LayoutEntry::attributes` that sees the child as a T; a child of another class is reported.
template <class T>
LayoutEntry::Attributes configure(std::function<void(T&)> fn) {
  return [fn = std::move(fn)](Layer& child) {
    if (auto* typed = dynamic_cast<T*>(&child)) {
      fn(*typed);
    } else {
      throw std::logic_error("layout attributes for another class than the child's");
    }
  };
}

class Layer : public engine::LayerNode {
 public:
  // A began handler that returns nothing accepts the touch, as if it returned true.
  using TouchBeganHandler = std::function<std::optional<bool>(Layer& layer, float x, float y)>;
  using TouchHandler = std::function<void(Layer& layer, float x, float y)>;
  using TapHandler = std::function<void(Layer& layer)>;

  static std::shared_ptr<Layer> create();
  Layer();
  std::string className() const override { return "Layer"; }

  // --- members, each object with its own ---------------------------------------------------------------
  bool isTouchEnabled = false;  // while false, touchHit reports no hit
  TouchBeganHandler touchBeganHandler;
  TouchHandler touchMovedHandler;
  TouchHandler touchEndedHandler;
  TapHandler tapHandler;  // after touchEndedHandler, on every ended or cancelled that reaches the layer
  std::weak_ptr<Layer> touchDispatcher;  // the layer in whose responder list this one stands
  int touchPriority = 0;  // bigger is asked earlier; change it only through setTouchPriority
  float touchHitScaleX = 1.0f, touchHitScaleY = 1.0f;  // hit box relative to the content, about its centre
  engine::Vec2 touchHitOffset;  // shift of the hit box, in the layer's own space
  bool swallowTouch = true;  // dispatch stops at this responder once it has the touch
  bool touchThroughTransparent = false;  // a hit counts only where one of the own responders is hit
  bool touchThroughTransparentStrict = false;  // a hit counts only on a drawn pixel that is not transparent

  // Highest priority first; weak, so a destroyed responder simply drops out.
  std::vector<std::weak_ptr<Layer>> touchResponders;
  bool touchHasBegan = false;  // a sequence (began, not yet ended or cancelled) is open here
  int oldTouchPriority = 0;   // the own priority, kept while the touch is held at MAX_TOUCH_PRIORITY

  // --- class-wide ---------------------------------------------------------------------------------------
  // Set after a full-screen advertisement took the screen in the middle of a touch; possibly from the
  // advertising service's thread. The next dispatched event clears it.
  static inline std::atomic<bool> GLOBAL_TOUCH_INTERCEPTED{false};
  static void setGlobalTouchIntercepted(bool intercepted);

  // --- operations (slots; see the top of this file) ----------------------------------------------------
  // kind: "began", "moved", "ended" or "cancelled"; x, y: world points.
  engine::Replaceable<bool(std::string_view kind, float x, float y)> onTouch{
      [this](std::string_view kind, float x, float y) { return doTouch(kind, x, y); }};
  engine::Replaceable<bool(float x, float y)> onTouchBegan{[this](float x, float y) { return doTouchBegan(x, y); }};
  engine::Replaceable<void(float x, float y)> onTouchMoved{[this](float x, float y) { doTouchMoved(x, y); }};
  engine::Replaceable<void(float x, float y)> onTouchEnded{[this](float x, float y) { doTouchEnded(x, y); }};
  engine::Replaceable<void()> onEnter{[this] { doEnter(); }};
  engine::Replaceable<void()> onExit{[this] { doExit(); }};
  engine::Replaceable<void()> onEnterTransitionFinish{[this] { doEnterTransitionFinish(); }};
  engine::Replaceable<void()> onExitTransitionStart{[this] { doExitTransitionStart(); }};
  engine::Replaceable<void()> onCleanup{[this] { doCleanup(); }};

  // Is the world point inside the responsive area.
  virtual bool touchHit(float x, float y);

  // Only a scene's root registers with the director; every other layer gets touches from its dispatcher.
  void enableTouchDispatching(bool enable);
  // The Android back key: asks whether to quit. Does nothing on the other platforms.
  void enableKeypadHandling(bool enable);

  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority; }
  void addToTouchResponders(const std::shared_ptr<Layer>& child);
  void removeFromTouchResponders(const std::shared_ptr<Layer>& child);
  void removeAllTouchResponders();
  void reorderTouchResponders();
  // The live responders in order, as strong references: safe to walk while handlers change the list.
  std::vector<std::shared_ptr<Layer>> liveTouchResponders();

  void layout(const std::vector<LayoutEntry>& entries);

  // Runs the action with touch off on this layer; a second call first stops the first action and puts
  // the touch state back.
  engine::Action* runActionSafe(const engine::ActionPtr& action);

  void onNodeEvent(engine::NodeEvent event) override;

 protected:
  // Class behaviours behind the slots; call the base's version by name to extend it.
  virtual bool doTouch(std::string_view kind, float x, float y);
  virtual bool doTouchBegan(float x, float y);
  virtual void doTouchMoved(float x, float y);
  virtual void doTouchEnded(float x, float y);
  virtual void doEnter() {}
  virtual void doExit() {}
  virtual void doEnterTransitionFinish() {}
  virtual void doExitTransitionStart() {}
  virtual void doCleanup() {}
  // What a layout entry's image becomes for this class; only the sprite and button layers take one.
  virtual void takeLayoutImage(const engine::NodePtr& image) {}
  // Sets isTouchEnabled; while a runActionSafe action holds touch off, sets the value it puts back
  // instead, so that the change is neither lost when the action ends nor early.
  void setTouchEnabledAfterSafeAction(bool enabled);

 private:
  bool isResponder(const Layer* layer) const;

  engine::ActionPtr _actionRunningSafe;
  std::optional<bool> _origIsTouchEnabled;
  bool _touchOffBySafeAction = false;  // between the two instant steps of the runActionSafe sequence
  bool _touchEndLost = false;  // the open touch's ended or cancelled was discarded in the background
};

using LayerPtr = std::shared_ptr<Layer>;
