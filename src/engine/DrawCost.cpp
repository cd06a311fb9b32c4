#include "engine/DrawCost.h"

#include <algorithm>
#include <cmath>

#include "engine/Blend.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

// A pixel's price by path, in eighths of a cleared pixel (rough ratios from the renderer's benchmarks).
constexpr int64_t CLEAR = 8, COPY = 8, BLEND = 16, FILL = 16, TURNED_FILL = 32, FILTERED = 40, TURNED = 96;

PixelBox _meet(const PixelBox& a, const PixelBox& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool _near(double v, double target) { return std::fabs(v - target) < 1e-3; }

// What a pixel of the drawing costs: its path, and the share of its source that holds paint.
int64_t _texturePrice(const DrawCommand& c, float ppp) {
  const double sx = c.size.width * ppp / c.rect.size.width, sy = c.size.height * ppp / c.rect.size.height;
  const AffineTransform& t = c.nodeToWorld;
  const double a = t.a * sx, b = t.b * sx, cc = t.c * sy, d = t.d * sy;
  int64_t price = FILTERED;
  if (!_near(b, 0) || !_near(cc, 0)) {
    price = TURNED;
  } else if (_near(std::fabs(a), 1) && _near(std::fabs(d), 1)) {
    price = c.texture->isOpaque() ? COPY : BLEND;
  }
  const CompositeOp op = compositeOpFor(c.blend);
  if (op == CompositeOp::In || op == CompositeOp::Src) return price;
  // Under the bounded operators only the painted part is drawn (a scratch layer holding a few strokes).
  const PixelBox src{static_cast<int>(std::floor(c.rect.origin.x)), static_cast<int>(std::floor(c.rect.origin.y)),
                     static_cast<int>(std::ceil(c.rect.origin.x + c.rect.size.width)),
                     static_cast<int>(std::ceil(c.rect.origin.y + c.rect.size.height))};
  const PixelBox painted = _meet(src, c.texture->paintedBounds());
  if (painted.empty()) return 0;
  const double share = double(painted.x1 - painted.x0) * (painted.y1 - painted.y0) /
                       (double(src.x1 - src.x0) * (src.y1 - src.y0));
  return static_cast<int64_t>(std::ceil(price * std::min(1.0, share)));
}

}  // namespace

std::vector<int64_t> drawCostByRow(const DrawList& list, const std::vector<PixelBox>& reaches, float ppp, int columns,
                                   int rowsHigh, const std::vector<PixelBox>* damage) {
  const int high = std::max(rowsHigh, 0);
  const PixelBox all{0, 0, std::max(columns, 0), high};
  // Per-row differences: a box adds its width times its price from its first row to past its last.
  std::vector<int64_t> rows(static_cast<size_t>(high) + 1, 0);
  auto addBox = [&](const PixelBox& box, int64_t price) {
    const PixelBox b = _meet(box, all);
    if (b.empty() || price <= 0) return;
    rows[b.y0] += price * (b.x1 - b.x0);
    rows[b.y1] -= price * (b.x1 - b.x0);
  };
  auto add = [&](const PixelBox& box, int64_t price) {
    if (!damage) return addBox(box, price);
    for (const PixelBox& d : *damage) addBox(_meet(box, d), price);
  };
  std::vector<PixelBox> clips;
  // By clip: the pieces it is made of, when it is a clip to pieces (drawings are priced within them).
  std::vector<const std::vector<PixelBox>*> pieces;
  auto addWithin = [&](const PixelBox& box, int64_t price) {
    const std::vector<PixelBox>* within = pieces.empty() ? nullptr : pieces.back();
    if (!within) return add(box, price);
    for (const PixelBox& p : *within) add(_meet(box, p), price);
  };
  const auto& commands = list.commands();
  for (size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& c = commands[i];
    const PixelBox clip = clips.empty() ? all : clips.back();
    const PixelBox reach = i < reaches.size() ? _meet(reaches[i], clip) : PixelBox{};
    switch (c.kind) {
      case DrawCommand::Kind::Clear:
        add(all, CLEAR);
        break;
      case DrawCommand::Kind::Fill:
        addWithin(reach, _near(c.nodeToWorld.b, 0) && _near(c.nodeToWorld.c, 0) ? FILL : TURNED_FILL);
        break;
      case DrawCommand::Kind::Texture:
        if (c.texture && c.rect.size.width > 0 && c.rect.size.height > 0) addWithin(reach, _texturePrice(c, ppp));
        break;
      case DrawCommand::Kind::PushClip:
        clips.push_back(_meet(Renderer::clipPixels(c.rect, ppp, high), clip));
        pieces.push_back(c.pieces.empty() ? (pieces.empty() ? nullptr : pieces.back()) : &c.pieces);
        break;
      case DrawCommand::Kind::PopClip:
        if (!clips.empty()) clips.pop_back();
        if (!pieces.empty()) pieces.pop_back();
        break;
    }
  }
  int64_t width = 0;
  for (int y = 0; y < high; ++y) {
    width += rows[y];
    rows[y] = width;
  }
  rows.pop_back();
  return rows;
}

}  // namespace engine
