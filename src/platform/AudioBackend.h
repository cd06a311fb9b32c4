#pragma once
// What plays the sounds behind AudioEngine. Paths given here are full paths; the engine has already
// traced the call and checked that the file exists.

#include <memory>
#include <string>

namespace platform {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual void playEffect(unsigned int handle, const std::string& fullPath, bool loop) = 0;
  virtual void stopEffect(unsigned int handle) = 0;
  virtual void stopAllEffects() = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual void preloadEffect(const std::string& fullPath) = 0;
  virtual void unloadEffect(const std::string& fullPath) = 0;

  virtual void playMusic(const std::string& fullPath, bool loop) = 0;
  virtual void stopMusic(bool releaseData) = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void preloadMusic(const std::string& fullPath) = 0;

  virtual void setMusicVolume(float volume) = 0;
  virtual void setEffectsVolume(float volume) = 0;
};

// Plays nothing; headless runs and machines without a sound device.
std::unique_ptr<AudioBackend> makeSilentAudioBackend();
// SDL_mixer; falls back to silence (saying so on standard error) when no device opens.
std::unique_ptr<AudioBackend> makeMixerAudioBackend();

}  // namespace platform
