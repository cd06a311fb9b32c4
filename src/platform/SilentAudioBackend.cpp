// Plays nothing: the engine in front of it still traces every call.
#include "platform/AudioBackend.h"

namespace platform {

namespace {

// Holds no state and every override is empty, so calls may come in any order and a path is never
// looked at: a sound file that is missing goes unnoticed here.
class SilentAudioBackend : public AudioBackend {
 public:
  void playEffect(unsigned int, const std::string&, bool) override {}
  void stopEffect(unsigned int) override {}
  void stopAllEffects() override {}
  void pauseAllEffects() override {}
  void resumeAllEffects() override {}
  void preloadEffect(const std::string&) override {}
  void unloadEffect(const std::string&) override {}
  void playMusic(const std::string&, bool) override {}
  void stopMusic(bool) override {}
  void pauseMusic() override {}
  void resumeMusic() override {}
  void preloadMusic(const std::string&) override {}
  // Volumes are dropped, so they cannot be read back from this backend.
  void setMusicVolume(float) override {}
  void setEffectsVolume(float) override {}
};

}  // namespace

// The only way to get one, as the class is local to this file.
std::unique_ptr<AudioBackend> makeSilentAudioBackend() { return std::make_unique<SilentAudioBackend>(); }

}  // namespace platform
