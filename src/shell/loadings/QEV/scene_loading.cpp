/*
 * Binds the QEV pictures and frame corners to the shared loading screen; both functions hand BRAND
 * to LoadingScreen and add no behaviour.
 */
#include "shell/loadings/QEV/scene_loading.h"

namespace loadings::QEV::scene_loading {

// A portrait iPad takes the third entries: 768x1024.png with the frame's corner at (136, 99). The
// frame and fill pictures vary by orientation only.
const Brand BRAND{
    .landscape = {.background = {"loadings/QEV/landscape/640x960.png", "loadings/QEV/landscape/640x1136.png",
                                 "loadings/QEV/landscape/768x1024.png"},
                  .frame = "loadings/QEV/landscape/2.png",
                  .fill = "loadings/QEV/landscape/1.png",
                  .framePosition = {{{232, 60}, {320, 61}, {264, 108}}}},
    .portrait = {.background = {"loadings/QEV/portrait/640x960.png", "loadings/QEV/portrait/640x1136.png",
                                "loadings/QEV/portrait/768x1024.png"},
                 .frame = "loadings/QEV/portrait/2.png",
                 .fill = "loadings/QEV/portrait/1.png",
                 .framePosition = {{{72, 72}, {72, 87}, {136, 99}}}},
};

// The leading :: is needed: a bare scene_loading here would name this namespace itself, not the
// global one that declares PathList.
engine::ScenePtr create(const ::scene_loading::PathList& images, const ::scene_loading::PathList& sounds,
                        const ::scene_loading::PathList& musics,
                        ::scene_loading::SceneCreateFunc nextSceneCreateFunc) {
  return LoadingScreen::create(BRAND, images, sounds, musics, std::move(nextSceneCreateFunc));
}

void decodeAhead() { LoadingScreen::decodeAhead(BRAND); }

}  // namespace loadings::QEV::scene_loading
