#pragma once
// The vertical strip of item buttons at the right of the makeup and dress scenes, also the list of the
// more-games popup: an unpaged vertical scroll layer filled from the bottom up, each new item above the
// ones before, the window opening on the top of the list. A click marks the item (scale 1.2), scrolls
// it fully into view and plays the click sound before the caller's handler runs.
//
//   auto sidebar = config_sidebar::createSidebar(141, 500, 15, 27);
//   sidebar->setPosition(centre);  // placed by its centre, as every scroll layer
//   sidebar->clear();
//   for (int i = last; i >= first; --i) sidebar->addItem(iconPath(i), i, onChoice);
//   sidebar->addItem("menu/18.png", 1000, onReset);  // added last: the topmost entry
//   sidebar->scanThroughAnimate(0.1f, 0.3f);
//   engine::TextureCache::getInstance().removeUnusedTextures();  // the old icons are gone by now
//
// Items are children and touch responders of `container`, at the default priority 0, never children
// of the sidebar itself; the sidebar must be a responder of an ordinary Layer above it.

#include <functional>
#include <memory>

#include "layers/ImageSource.h"
#include "layers/Layer.h"
#include "layers/ScrollLayer.h"
#include "layers/SpriteLayer.h"

class SidebarLayer : public ScrollLayer {
 public:
  using ClickHandler = std::function<void(Layer& item, float x, float y)>;
  // Run on the item last, so it may replace anything, the touch handlers included; configure<T>
  // (layers/Layer.h) sees the item as its own class.
  using Attributes = LayoutEntry::Attributes;

  // A window of width x height; the item centres lie centerXOffset right of its middle, and
  // buttonYPadding is the gap left above every item.
  static std::shared_ptr<SidebarLayer> create(float width, float height, float centerXOffset,
                                              float buttonYPadding, bool noScaleOnClick = false,
                                              bool noSoundOnClick = false);
  // In the node dump the game names it as what it is, a scroll layer with a few operations more.
  std::string className() const override { return "ScrollLayer"; }

  // --- members, each object with its own ---------------------------------------------------------------
  float totalItemHeight = 0;              // sum of (item height + gap); also the container's height
  std::weak_ptr<Layer> lastItemSelected;  // the item clicked last; empty when none
  float centerXOffset = 0;
  float buttonYPadding = 0;
  bool noScaleOnClick = false;
  bool noSoundOnClick = false;

  // --- operations ---------------------------------------------------------------------------------------
  // A sprite layer of the image, added as by addSubLayer.
  SpriteLayerPtr addItem(const ImageSource& image, int tag, ClickHandler onClick,
                         const Attributes& attrs = {});
  // The layer becomes the next item, above the ones before, and the window shows the top of the list.
  // onClick runs with (item, x, y) for a touch that did not travel along the list.
  LayerPtr addSubLayer(const LayerPtr& layer, int tag, ClickHandler onClick, const Attributes& attrs = {});
  // Removes every item (with clean-up) and forgets the selection; the container is the window again.
  void clear();
  // Shows the bottom of the list at once and, after delay seconds (a delayed call on the sidebar),
  // scrolls to its top over duration seconds.
  void scanThroughAnimate(float delay, float duration);

 private:
  void clickItem(Layer& item, float x, float y, float totalMoveY, const ClickHandler& onClick);
  void scrollIntoView(const Layer& item);
};

using SidebarLayerPtr = std::shared_ptr<SidebarLayer>;
