#pragma once
// What each stage of the game preloads, handed to the loading screen before the stage's scene is built
// (start-up preloads `global` and then `home` itself). This game preloads nothing: the lists are empty
// or missing, and the loading screen only frees the textures the previous scene left behind.

#include "shell/loadResources.h"

namespace config_preload {

struct PreloadLists {
  shell::PathList images, sounds, musics;
};

// Built lists; before build() every list is missing.
const PreloadLists& global();
const PreloadLists& home();
const PreloadLists& characters();
const PreloadLists& spa();
const PreloadLists& makeup();
const PreloadLists& dress();
const PreloadLists& show();

// At start-up, once the screen profile is known: class-dependent images are chosen here.
void build();

}  // namespace config_preload
