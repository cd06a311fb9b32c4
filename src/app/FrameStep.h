#pragma once
// One frame of the game, in the fixed order: the frame's input events, the callbacks the platform has
// delivered, then the director's step (timers, delayed calls, ticks, actions, a pending scene change).
// Drawing is left to the caller.

#include "app/TouchFrames.h"
#include "engine/Texture.h"

namespace app {

void runFrame(const FrameTouches& touches);

// Draws the running scene into a texture of the frame's pixel size.
engine::TexturePtr drawFrame();
// The same into a texture the caller keeps (the window draws every displayed frame).
void drawFrameInto(engine::Texture& texture);

}  // namespace app
