#include "engine/DrawList.h"

#include "engine/Renderer.h"

namespace engine {

void DrawList::replay(Renderer& renderer) const {
  for (const DrawCommand& c : _commands) {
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
        renderer.pushClip(c.rect);
        break;
      case DrawCommand::Kind::PopClip:
        renderer.popClip();
        break;
    }
  }
}

}  // namespace engine
