#pragma once
// One frame of the game, in the fixed order: the frame's input events (touches and keys), the callbacks the
// platform has delivered, then the director's step (timers, delayed calls, ticks, actions, a pending scene
// change). Drawing is left to the caller, who ends the frame after it (finishFrame()).

#include <functional>

#include "app/TouchFrames.h"
#include "engine/DrawList.h"
#include "engine/ScaleCache.h"
#include "engine/Texture.h"

namespace app {

class FrameProfile;
class SessionRecorder;
class HostKeys;

// Key presses go to the host's keys first, when given. afterInput runs between the input and the
// delivery of answers: a headless run waits there, so that a request a touch started is answered in
// the same frame whoever fetches it and however fast.
void runFrame(const FrameInput& input, HostKeys* keys = nullptr, void (*afterInput)() = nullptr);

// Ends the frames run since the last call, once what is shown of them is drawn: when they took less than
// their share, the rest goes to the images being decoded ahead, if any.
// It comes after the drawing, whose cost is only known then: a tap's frame, cheap to update and dear to
// draw, gives nothing away. The profile counts that time in the last frame's update.
void finishFrame();

// Draws the running scene whole into a texture of the frame's pixel size.
engine::TexturePtr drawFrame();
// The same into a texture the caller keeps.
void drawFrameInto(engine::Texture& texture);
// Draws the frame that is shown (the window's, or every frame of a profiled headless run) into the
// texture that keeps it: only what changed since the last frame drawn into it, unless frame damage is
// off. The profile, when there is one, times it. Shots use drawFrame() and are not timed. Returns the
// pixels that may have changed.
engine::PixelBox drawShownFrame(engine::Texture& texture);
// Frame damage on (the default) or off: off, every shown frame is drawn whole. The pixels are the same.
void setFrameDamage(bool on);
// While set, called after every shown frame with its draw list and the texture that shows it.
void setShownFrameObserver(std::function<void(const engine::DrawList&, const engine::Texture&)> observer);

// The filtered images kept from the last frame drawn (a copy draws the next frame as the game would).
const engine::ScaleCache& frameCache();

// Frames drawn from now on are drawn in that many bands on as many threads (1: on the caller alone).
// The pixels are the same whatever the count.
void setDrawingThreads(int threads);

// While set, every frame's update and every shown frame's drawing are timed into it.
void setFrameProfile(FrameProfile* profile);
// While set, every frame's input is written into it (--record).
void setFrameRecorder(SessionRecorder* recorder);
FrameProfile* frameProfile();

}  // namespace app
