/*
 * Walks three optional path lists in turn, images into the texture cache, then effects and music
 * into the audio engine, and logs the counts with the time taken. A missing list is skipped and
 * counts as zero.
 */
#include "shell/loadResources.h"

#include <ctime>

#include "engine/TextureCache.h"
#include "platform/AudioEngine.h"
#include "shell/common.h"

void __G__loadResources(const shell::PathList& images, const shell::PathList& sounds,
                        const shell::PathList& musics) {
  const std::clock_t start = std::clock();

  int imageCount = 0;
  if (images) {
    auto& cache = engine::TextureCache::getInstance();
    for (const std::string& path : *images) {
      if (cache.addImage(path)) ++imageCount;
    }
  }
  auto& audio = platform::AudioEngine::getInstance();
  int soundCount = 0;
  if (sounds) {
    soundCount = static_cast<int>(sounds->size());
    for (const std::string& path : *sounds) audio.preloadEffect(path);
  }
  int musicCount = 0;
  if (musics) {
    musicCount = static_cast<int>(musics->size());
    for (const std::string& path : *musics) audio.preloadBackgroundMusic(path);
  }

  // std::clock measures processor time, so time the process spends waiting may be absent from the
  // figure.
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  cclog("loaded %d images, %d sounds and %d musics in %.2f seconds", imageCount, soundCount, musicCount,
        seconds);
}
