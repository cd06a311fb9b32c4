#pragma once
// The audio engine the game plays its sounds with: effects with handles, one looping background
// music, separate music and effects volumes. Every call is traced (`effect`, `effect-stop`, `music`,
// `music-stop`, `volume`) whichever backend plays it; paths resolve through the search paths, and a
// missing sound is reported and plays nothing (handle 0).

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioBackend;

using EffectHandle = unsigned int;

class AudioEngine {
 public:
  static AudioEngine& getInstance();
  // Replaces the backend (SDL_mixer on the desktop, silent headless); nullptr: silent.
  static void setBackend(std::unique_ptr<AudioBackend> backend);
  // Back to a silent backend with default volumes and no music; for tests.
  static void reset();

  // --- effects ------------------------------------------------------------------------------------------
  EffectHandle playEffect(const std::string& path, bool loop = false);
  void stopEffect(EffectHandle handle);
  void stopAllEffects();
  void pauseAllEffects();
  void resumeAllEffects();
  void preloadEffect(const std::string& path);
  // Told of every effect that starts to play (a missing one plays nothing and is not told).
  using EffectListener = std::function<void(const std::string& path)>;
  void setEffectListener(EffectListener listener) { _effectListener = std::move(listener); }
  void unloadEffect(const std::string& path);

  // --- background music ---------------------------------------------------------------------------------
  void playBackgroundMusic(const std::string& path, bool loop = true);
  // releaseData: also frees the decoded music.
  void stopBackgroundMusic(bool releaseData = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void preloadBackgroundMusic(const std::string& path);
  bool isBackgroundMusicPlaying() const;

  // --- volumes, 0.0 to 1.0 ------------------------------------------------------------------------------
  void setBackgroundMusicVolume(float volume);
  float getBackgroundMusicVolume() const { return _musicVolume; }
  void setEffectsVolume(float volume);
  float getEffectsVolume() const { return _effectsVolume; }

  AudioEngine();
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

 private:
  std::string resolve(const std::string& path) const;
  void traceVolumes() const;

  std::unique_ptr<AudioBackend> _backend;
  EffectListener _effectListener;
  EffectHandle _nextHandle = 1;
  std::vector<EffectHandle> _loopingEffects;  // looped effects not stopped yet; one-shots end on their own
  float _musicVolume = 1.0f;
  float _effectsVolume = 1.0f;
  std::string _musicPath;
  bool _musicPlaying = false;
  bool _musicPaused = false;
};

}  // namespace platform
