/*
 * Replays recorded commands by turning each back into the renderer call it stands for. Full and
 * banded replay share one loop, differing only in which drawings are skipped.
 */
#include "engine/DrawList.h"

#include "engine/Renderer.h"

namespace engine {

namespace {

void _draw(Renderer& renderer, const DrawCommand& c) {
  switch (c.kind) {
    case DrawCommand::Kind::Clear:
      renderer.clear(c.color);
      break;
    case DrawCommand::Kind::Texture:
      renderer.drawTexture(*c.texture, c.rect, c.size, c.nodeToWorld, c.opacity, c.tint, c.blend);
      break;
    case DrawCommand::Kind::Fill:
      renderer.fillRect(c.rect, c.nodeToWorld, c.color, c.opacity);
      break;
    case DrawCommand::Kind::PushClip:
      if (c.pieces.empty()) {
        renderer.pushClip(c.rect);
      } else {
        renderer.pushClip(c.pieces);
      }
      break;
    case DrawCommand::Kind::PopClip:
      renderer.popClip();
      break;
  }
}

}  // namespace

void DrawList::replay(Renderer& renderer) const {
  // With no reaches the index test in skipped() fails for each command, so nothing is left out and
  // the row numbers do not matter.
  replayRows(renderer, {}, 0, 0);
}

void DrawList::replayRows(Renderer& renderer, const std::vector<PixelBox>& reaches, int rowBegin, int rowEnd) const {
  auto skipped = [&](size_t i) {
    const DrawCommand& c = _commands[i];
    const bool drawing = c.kind == DrawCommand::Kind::Texture || c.kind == DrawCommand::Kind::Fill;
    // Clears and clips are never skipped, which keeps pushes and pops paired. Rows are half-open:
    // for the band 100 to 200, a reach ending at y1 = 100 is skipped, one ending at 101 drawn.
    return drawing && i < reaches.size() && (reaches[i].empty() || reaches[i].y1 <= rowBegin || reaches[i].y0 >= rowEnd);
  };
  for (size_t i = 0; i < _commands.size(); ++i) {
    const DrawCommand& c = _commands[i];
    if (skipped(i)) continue;
    // A clear and the image drawn right over it, in one pass when the renderer can.
    if (c.kind == DrawCommand::Kind::Clear && i + 1 < _commands.size() && !skipped(i + 1) &&
        renderer.clearThenDraw(c.color, _commands[i + 1])) {
      ++i;
      continue;
    }
    _draw(renderer, c);
  }
}

}  // namespace engine
