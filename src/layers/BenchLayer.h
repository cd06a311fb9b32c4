#pragma once
// The paged shelf of tools in the spa and makeup scenes: a horizontal paged scroll layer whose container
// holds the tools of every page side by side, each with an optional shadow beneath it. Tools are found
// again by tag or by page and place. The window does not clip, so a tool dragged up out of the bench
// stays visible while it is still a child of the container.

#include <memory>
#include <optional>
#include <vector>

#include "layers/ImageSource.h"
#include "layers/ScrollLayer.h"
#include "layers/ToolLayer.h"

class BenchLayer : public ScrollLayer {
 public:
  // The shadow of the tool with tag t has tag _SHADOW_TAG_START + t; tool tags stay below it.
  static constexpr int _SHADOW_TAG_START = 246800000;

  // A window of width x height with that many pages (at least one).
  static std::shared_ptr<BenchLayer> create(float width, float height, int pages);
  std::string className() const override { return "BenchLayer"; }

  // x, y: the tool's lower-left corner on its page, in the page's own points. The shadow is a path or
  // a node; its corner defaults to the tool's.
  void addTool(const ToolLayerPtr& tool, int tag, int page, float x, float y, int z = 0,
               const ImageSource& shadow = {}, std::optional<float> shadowX = {},
               std::optional<float> shadowY = {});
  // The container's child with that tag, when it is a tool.
  ToolLayerPtr getTool(int tag) const;
  // The n-th tool added to the page, both from 1.
  ToolLayerPtr getTool(int page, int n) const;
  // Nothing happens for a tool without a shadow.
  void toggleToolShadow(int toolTag, bool visible);

 private:
  // Weak: the container owns the tools.
  std::vector<std::vector<std::weak_ptr<ToolLayer>>> _toolPages;
};

using BenchLayerPtr = std::shared_ptr<BenchLayer>;
