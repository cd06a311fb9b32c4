#pragma once
// A makeup layer as the makeup scene hands it on when nothing has been done to the face yet: the
// face's eyelashes and the character's default hair, the pupils and jewels hidden. --scene dress:N
// and show:N start with it, since no makeup scene ran before them.

#include "scenes/MakeupLayer.h"

namespace app {

MakeupLayerPtr createMakeupLayerStandIn(int characterId);

}  // namespace app
