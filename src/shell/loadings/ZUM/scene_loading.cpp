/*
 * Supplies the ZUM pictures and frame corners to the shared loading screen; both functions forward
 * to LoadingScreen with BRAND.
 */
#include "shell/loadings/ZUM/scene_loading.h"

namespace loadings::ZUM::scene_loading {

// A landscape iPhone 5 takes the second entries: 640x1136.png with the frame's corner at (358,
// 66). Landscape names carry the same numbers as the portrait ones, so the folder tells them
// apart.
const Brand BRAND{
    .landscape = {.background = {"loadings/ZUM/landscape/640x960.png", "loadings/ZUM/landscape/640x1136.png",
                                 "loadings/ZUM/landscape/768x1024.png"},
                  .frame = "loadings/ZUM/landscape/2.png",
                  .fill = "loadings/ZUM/landscape/1.png",
                  .framePosition = {{{270, 58}, {358, 66}, {302, 64}}}},
    .portrait = {.background = {"loadings/ZUM/portrait/640x960.png", "loadings/ZUM/portrait/640x1136.png",
                                "loadings/ZUM/portrait/768x1024.png"},
                 .frame = "loadings/ZUM/portrait/2.png",
                 .fill = "loadings/ZUM/portrait/1.png",
                 .framePosition = {{{108, 143}, {110, 220}, {174, 112}}}},
};

// Without the leading :: the name scene_loading would resolve to this inner namespace, where
// PathList is not declared.
engine::ScenePtr create(const ::scene_loading::PathList& images, const ::scene_loading::PathList& sounds,
                        const ::scene_loading::PathList& musics,
                        ::scene_loading::SceneCreateFunc nextSceneCreateFunc) {
  return LoadingScreen::create(BRAND, images, sounds, musics, std::move(nextSceneCreateFunc));
}

void decodeAhead() { LoadingScreen::decodeAhead(BRAND); }

}  // namespace loadings::ZUM::scene_loading
