/*
 * Lays tools and their shadows side by side in the scroll container, one page width after another,
 * and also lists each page's tools in order of adding. addTool fills both records: lookup by tag
 * asks the container, lookup by page and place asks the list. The order of addTool calls on a page
 * therefore decides the numbers its tools are found by.
 */
#include "layers/BenchLayer.h"

#include <algorithm>

std::shared_ptr<BenchLayer> BenchLayer::create(float width, float height, int pages) {
  auto bench = engine::make<BenchLayer>();
  bench->setContentSize({width, height});
  bench->paginated = true;
  bench->pages = std::max(1, pages);
  bench->setupScroll();
  bench->scrollView->setClippingToBounds(false);
  bench->_toolPages.resize(bench->pages);
  return bench;
}

void BenchLayer::addTool(const ToolLayerPtr& tool, int tag, int page, float x, float y, int z,
                         const ImageSource& shadow, std::optional<float> shadowX,
                         std::optional<float> shadowY) {
  if (!tool || !container) return;
  // Pages count from 1: on a bench 320 wide, a tool 60 wide at x = 10 on page 2 is positioned at
  // 320 + 10 + 30 = 360.
  const float pageLeft = (page - 1) * getContentSize().width;
  const engine::Size size = tool->getContentSize();
  tool->setPosition(pageLeft + x + size.width / 2, y + size.height / 2);
  tool->setTouchPriority(1);
  container->addChild(tool, z, tag);
  container->addToTouchResponders(tool);

  if (auto node = shadow.makeNode()) {
    const engine::Size s = node->getContentSize();
    node->setPosition(pageLeft + shadowX.value_or(x) + s.width / 2, shadowY.value_or(y) + s.height / 2);
    container->addChild(node, -1, _SHADOW_TAG_START + tag);
  }

  tool->benchParent = std::static_pointer_cast<BenchLayer>(shared_from_this());
  if (page >= 1 && static_cast<size_t>(page) > _toolPages.size()) _toolPages.resize(page);
  if (page >= 1) _toolPages[page - 1].push_back(tool);
}

ToolLayerPtr BenchLayer::getTool(int tag) const {
  if (!container) return nullptr;
  return std::dynamic_pointer_cast<ToolLayer>(container->getChildByTag(tag));
}

ToolLayerPtr BenchLayer::getTool(int page, int n) const {
  if (page < 1 || static_cast<size_t>(page) > _toolPages.size()) return nullptr;
  const auto& tools = _toolPages[page - 1];
  if (n < 1 || static_cast<size_t>(n) > tools.size()) return nullptr;
  // A tool that no longer exists gives nullptr but keeps its place, so the numbers of those after
  // it do not shift.
  return tools[n - 1].lock();
}

void BenchLayer::toggleToolShadow(int toolTag, bool visible) {
  if (!container) return;
  if (auto shadow = container->getChildByTag(_SHADOW_TAG_START + toolTag)) shadow->setVisible(visible);
}
