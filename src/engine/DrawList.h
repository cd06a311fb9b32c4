#pragma once
// The renderer's calls of one frame, kept instead of drawn: drawn later in bands on several threads,
// or replayed by benchmarks. It holds its textures, so it outlives the nodes that drew it.

#include <vector>

#include "engine/Blend.h"
#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

class Renderer;

struct DrawCommand {
  enum class Kind { Clear, Texture, Fill, PushClip, PopClip };
  Kind kind = Kind::Clear;
  std::shared_ptr<const Texture> texture;  // Texture
  Rect rect;                    // Texture: source pixels; Fill: node-space rectangle; PushClip: world
  Size size;                    // Texture: quad in points
  AffineTransform nodeToWorld;  // Texture, Fill
  float opacity = 1;            // Texture, Fill
  Color3B tint;                 // Texture
  Color4B color;                // Clear, Fill
  BlendFunc blend;              // Texture
  uint64_t textureChanges = 0;  // Texture: the texture's change count when recorded
  // PushClip: when not empty, the clip is these disjoint boxes of target pixels (a drawing cut around what
  // hides it), and `rect` their bounds.
  std::vector<PixelBox> pieces;

  // The same drawing: equal fields and the same texture object with the same pixels. (A recorded
  // texture is held by the list, so its address names it for as long as the list lives.)
  bool operator==(const DrawCommand& o) const {
    return kind == o.kind && texture == o.texture && textureChanges == o.textureChanges && rect == o.rect &&
           size == o.size && nodeToWorld == o.nodeToWorld && opacity == o.opacity && tint == o.tint &&
           color == o.color && blend == o.blend && pieces == o.pieces;
  }
};

class DrawList {
 public:
  const std::vector<DrawCommand>& commands() const { return _commands; }
  void add(DrawCommand command) { _commands.push_back(std::move(command)); }
  void clear() { _commands.clear(); }
  bool empty() const { return _commands.empty(); }
  // Draws every command, in order, through the renderer.
  void replay(Renderer& renderer) const;
  // The same, skipping the drawings whose reach (one box a command) misses the rows [rowBegin, rowEnd):
  // a band passes over what other bands draw without working out where it would go.
  void replayRows(Renderer& renderer, const std::vector<PixelBox>& reaches, int rowBegin, int rowEnd) const;

 private:
  std::vector<DrawCommand> _commands;
};

}  // namespace engine
