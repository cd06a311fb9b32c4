#pragma once
// The loading screen shared by the brands: a background, a progress frame and a bar that fills in half
// a second. On entry it hides the banner; 0.3 seconds in it frees the unused textures and preloads; a
// check every half second sees the preload done, fades everything out and only then builds the next
// scene, so that scene's images land in a cache already rid of the previous scene's.

#include <array>
#include <memory>
#include <optional>

#include "engine/Math.h"
#include "engine/Node.h"
#include "shell/scene_loading.h"

class Layer;

namespace loadings {

// The images and frame position of one orientation; per class in the order iPhone 4, iPhone 5, iPad.
struct BrandOrientation {
  std::array<const char*, 3> background;
  const char* frame;
  const char* fill;
  std::array<engine::Vec2, 3> framePosition;  // bottom-left corner, points
};

// What differs between the brands' loading screens.
struct Brand {
  BrandOrientation landscape, portrait;
};

class LoadingScreen {
 public:
  static constexpr int _tagBg = 10;
  static constexpr int _tagProgressBg = 11;
  static constexpr int _tagProgress = 12;  // child of the frame layer
  static constexpr float _checkCompletionInterval = 0.5f;

  // The scene's root is a plain Layer that is not registered for touch, so touches go nowhere.
  static engine::ScenePtr create(const Brand& brand, const scene_loading::PathList& images,
                                 const scene_loading::PathList& sounds, const scene_loading::PathList& musics,
                                 scene_loading::SceneCreateFunc nextSceneCreateFunc);

  // Has the brand's pictures for this orientation and class decoded ahead, off the game thread, so that
  // the first screen, brought by a tap, does not decode them in that tap's frame.
  static void decodeAhead(const Brand& brand);
  // Lets go of the pictures kept from one loading screen to the next (a fresh start, tests).
  static void forgetPictures();

  bool loadResourcesDone = false;
  void checkResourcesLoad();

 private:
  LoadingScreen(Layer* root, const scene_loading::PathList& images, const scene_loading::PathList& sounds,
                const scene_loading::PathList& musics, scene_loading::SceneCreateFunc nextSceneCreateFunc);
  void onEnterTransitionFinish();
  void loadResources();
  engine::Node* bar() const;
  // The image of the sprite layer with the tag, or the layer itself when it shows none.
  engine::Node* imageOf(int tag) const;

  Layer* _root;  // owns this screen through its slots
  scene_loading::PathList _images, _sounds, _musics;
  scene_loading::SceneCreateFunc _nextSceneCreateFunc;
  std::optional<engine::TimerId> _checkHandle;
};

}  // namespace loadings
