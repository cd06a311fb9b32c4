#pragma once
// The loading screen of the ZUM brand, every build's but Android's.

#include "shell/loadings/LoadingScreen.h"
#include "shell/scene_loading.h"

namespace loadings::ZUM::scene_loading {

extern const Brand BRAND;

engine::ScenePtr create(const ::scene_loading::PathList& images, const ::scene_loading::PathList& sounds,
                        const ::scene_loading::PathList& musics,
                        ::scene_loading::SceneCreateFunc nextSceneCreateFunc);
// Has the screen's pictures decoded ahead (start-up, once the brand is chosen).
void decodeAhead();

}  // namespace loadings::ZUM::scene_loading
