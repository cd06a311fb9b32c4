#pragma once
// A scrolling window onto a container of touchable items, paged (the benches) or unpaged (the
// sidebars). It owns the whole gesture and decides, event by event, whether the finger scrolls the
// window, turns a page, lifts a draggable item out of the window, or clicks an item.
//
// Items go into `container` (children and its touch responders), never into the scroll layer itself,
// and the scroll layer must be a responder of an ordinary Layer above it, which hands it the gesture.
// The engine's scroll view is only the clipped viewport; it takes no touches.

#include <functional>
#include <memory>

#include "engine/ScrollView.h"
#include "layers/Layer.h"

inline constexpr engine::ScrollView::Direction SCROLL_DIRECTION_HORIZONTAL =
    engine::ScrollView::Direction::Horizontal;
inline constexpr engine::ScrollView::Direction SCROLL_DIRECTION_VERTICAL =
    engine::ScrollView::Direction::Vertical;

// Points along the scrolling direction the finger must leave before the window follows it.
inline constexpr float SCROLL_MOVE_THRESHOLD = 5;
// How far past either end of the container the window may be dragged, in window sizes.
inline constexpr float SCROLL_BORDER_RESTRICTION_FACTOR = 3.0f / 4.0f;
// Every settling animation of the content offset.
inline constexpr float SCROLL_MOVE_DURATION = 0.2f;
// Movement across the scrolling direction that lifts an item out; per device class, so read at use.
float SCROLL_TOOL_PICKUP_THRESHOLD();
// Largest path length along the scrolling direction at which a release still clicks.
float SCROLL_STATIC_TOOL_CLICK_MOVE_THRESHOLD();

class ScrollLayer : public Layer {
 public:
  using PagingDoneHandler = std::function<void(ScrollLayer& layer, int currentPage, int previousPage)>;

  static std::shared_ptr<ScrollLayer> create();
  ScrollLayer();
  std::string className() const override { return "ScrollLayer"; }

  // --- members, each object with its own ---------------------------------------------------------------
  bool paginated = true;
  int pages = 1;
  float paginateFactor = 1.0f / 8.0f;  // in page sizes: turns the page at release, bounds a pick-up
  int currentPage = 1;                 // from 1
  PagingDoneHandler onPagingDone;      // after a release changed the page
  engine::ScrollView::Direction direction = SCROLL_DIRECTION_HORIZONTAL;
  engine::Size containerSize;
  LayerPtr container;
  std::shared_ptr<engine::ScrollView> scrollView;

  // Gesture state. Points are world points; offsets are the container's lower-left corner in the window.
  engine::Vec2 touchPoint, lastPoint, touchOffset;
  float totalMoveDistance = 0;       // path length along the scrolling direction
  std::weak_ptr<Layer> toolTouched;  // the item under the finger at touch-down
  bool containerTouched = false;     // the container was sent a began in this gesture
  bool untouchScrollOnToolPickup = false;
  bool isScrollMoving = false;

  // Builds the viewport and the container the first time; afterwards only resizes the container.
  void setupScroll();
  // Some item of the container holds the current touch.
  bool hasContainerItemTouched();
  void touchContainer(float x, float y);

 protected:
  // Replaces the Layer dispatch: the scroll layer takes every event and its own handler slots stay unused.
  bool doTouch(std::string_view kind, float x, float y) override;

 private:
  void scrollBegan(float x, float y);
  void scrollMoved(float x, float y);
  void scrollEnded(std::string_view kind, float x, float y);
  void settle(float x, float y);
  float along(engine::Vec2 v) const { return direction == SCROLL_DIRECTION_VERTICAL ? v.y : v.x; }
  float across(engine::Vec2 v) const { return direction == SCROLL_DIRECTION_VERTICAL ? v.x : v.y; }
  // The offset with its component along the scrolling direction replaced.
  engine::Vec2 withAlong(engine::Vec2 offset, float value) const;
  float pageSize() const { return along({getContentSize().width, getContentSize().height}); }
  // The container's own size: unpaged users enlarge the container itself after setupScroll.
  float containerLength() const {
    const engine::Size size = container ? container->getContentSize() : containerSize;
    return along({size.width, size.height});
  }
  // The draggable-or-absent test of a pick-up.
  bool toolTouchedAllowsPickUp() const;
  // The container's responder hit at the point, highest priority first; nullptr when none.
  LayerPtr itemAt(float x, float y);
};

using ScrollLayerPtr = std::shared_ptr<ScrollLayer>;
