#include "shell/config_preload.h"

namespace config_preload {

namespace {

struct Stages {
  PreloadLists global, home, characters, spa, makeup, dress, show;
};

Stages _stages;

// A stage that preloads would list, for instance, images {"home/1.png"} (class-dependent names through
// __G__iOSValue) and sounds {"sfx/common/arrow.mp3"}. Scenes decode their images as they build their
// nodes, which is soon enough, so no stage lists any.
Stages _build() {
  const shell::PathList none = std::vector<std::string>{};
  Stages stages;
  for (PreloadLists* lists : {&stages.global, &stages.home, &stages.characters, &stages.spa, &stages.makeup,
                              &stages.dress, &stages.show}) {
    lists->images = none;  // sounds and musics stay missing
  }
  return stages;
}

}  // namespace

const PreloadLists& global() { return _stages.global; }
const PreloadLists& home() { return _stages.home; }
const PreloadLists& characters() { return _stages.characters; }
const PreloadLists& spa() { return _stages.spa; }
const PreloadLists& makeup() { return _stages.makeup; }
const PreloadLists& dress() { return _stages.dress; }
const PreloadLists& show() { return _stages.show; }

void build() { _stages = _build(); }

}  // namespace config_preload
