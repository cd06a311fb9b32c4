/*
 * Routes each loading-screen request to one of two brand modules. load() picks a module by name
 * and has it decode its pictures ahead; create() then hands its lists and the next scene's
 * function to that pick, or to the platform's brand if none was made. The pick lasts until
 * reset(), which also drops the pictures.
 */
#include "shell/scene_loading.h"

#include "shell/common.h"
#include "shell/loadings/LoadingScreen.h"
#include "shell/loadings/QEV/scene_loading.h"
#include "shell/loadings/ZUM/scene_loading.h"

namespace scene_loading {

namespace {

using CreateFunc = engine::ScenePtr (*)(const PathList&, const PathList&, const PathList&, SceneCreateFunc);

struct Module {
  // Compared whole by load(), so the "loadings/" prefix is part of the name.
  const char* name;
  CreateFunc create;
  void (*decodeAhead)();
};

const Module _MODULES[] = {
    {"loadings/QEV/scene_loading", loadings::QEV::scene_loading::create, loadings::QEV::scene_loading::decodeAhead},
    {"loadings/ZUM/scene_loading", loadings::ZUM::scene_loading::create, loadings::ZUM::scene_loading::decodeAhead},
};

// Points into _MODULES, which lives as long as the program; null means no choice yet.
const Module* _loaded = nullptr;

}  // namespace

engine::ScenePtr create(const PathList& images, const PathList& sounds, const PathList& musics,
                        SceneCreateFunc nextSceneCreateFunc) {
  // Scenes built without start-up (tests, --scene) still get their platform's brand.
  CreateFunc brandCreate = _loaded          ? _loaded->create
                           : __G__isAndroid ? loadings::QEV::scene_loading::create
                                            : loadings::ZUM::scene_loading::create;
  return brandCreate(images, sounds, musics, std::move(nextSceneCreateFunc));
}

bool load(const std::string& module) {
  for (const Module& candidate : _MODULES) {
    if (module == candidate.name) {
      _loaded = &candidate;
      // The first screen comes from a tap on the first scene, which has time to spare meanwhile.
      candidate.decodeAhead();
      return true;
    }
  }
  return false;
}

std::string loadedModule() { return _loaded ? _loaded->name : ""; }

void reset() {
  _loaded = nullptr;
  loadings::LoadingScreen::forgetPictures();
}

}  // namespace scene_loading
