// The browsers start sound only after the player's first touch or key; the page calls this then.

#include <emscripten.h>

#include "engine/Log.h"

extern "C" EMSCRIPTEN_KEEPALIVE void salon_audioStarted() { engine::trace("audio", {"started"}); }
