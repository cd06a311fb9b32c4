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
};

class DrawList {
 public:
  const std::vector<DrawCommand>& commands() const { return _commands; }
  void add(DrawCommand command) { _commands.push_back(std::move(command)); }
  void clear() { _commands.clear(); }
  // Draws every command, in order, through the renderer.
  void replay(Renderer& renderer) const;

 private:
  std::vector<DrawCommand> _commands;
};

}  // namespace engine
