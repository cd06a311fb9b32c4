#pragma once
// The loading screen of the QEV brand, the Android builds' one.

#include "shell/loadings/LoadingScreen.h"
#include "shell/scene_loading.h"

namespace loadings::QEV::scene_loading {

extern const Brand BRAND;

engine::ScenePtr create(const ::scene_loading::PathList& images, const ::scene_loading::PathList& sounds,
                        const ::scene_loading::PathList& musics,
                        ::scene_loading::SceneCreateFunc nextSceneCreateFunc);
// Has the screen's pictures decoded ahead (start-up, once the brand is chosen).
void decodeAhead();

}  // namespace loadings::QEV::scene_loading
