// SDL_mixer on the desktop. A machine without a sound device plays silently and says so once.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "platform/AudioBackend.h"
#include "platform/QuietStandardError.h"

namespace platform {

namespace {

constexpr int CHANNELS = 32;

class MixerAudioBackend : public AudioBackend {
 public:
  MixerAudioBackend() {
    std::string error = _openDevice();
    if (!error.empty()) {
      std::fprintf(stderr, "salon: no sound device (%s); playing silently\n", error.c_str());
      return;
    }
    Mix_AllocateChannels(CHANNELS);
    _owner.assign(CHANNELS, 0);
    _open = true;
  }

  // What went wrong, or empty once the device is open.
  static std::string _openDevice() {
    // Without a sound card the ALSA library prints a screenful of its own errors while SDL probes it.
    [[maybe_unused]] QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::string error = SDL_GetError();
      return error.empty() ? "unknown error" : error;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      std::string error = Mix_GetError();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return error.empty() ? "unknown error" : error;
    }
    return {};
  }

  ~MixerAudioBackend() override {
    if (!_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : _chunks) Mix_FreeChunk(chunk);
    if (_music) Mix_FreeMusic(_music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void playEffect(unsigned int handle, const std::string& fullPath, bool loop) override {
    Mix_Chunk* chunk = load(fullPath);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel >= 0 && channel < static_cast<int>(_owner.size())) _owner[channel] = handle;
  }

  void stopEffect(unsigned int handle) override {
    if (!_open) return;
    // A channel may have moved on to a newer effect; stop it only while it still plays this one.
    for (size_t c = 0; c < _owner.size(); ++c)
      if (_owner[c] == handle && Mix_Playing(static_cast<int>(c))) Mix_HaltChannel(static_cast<int>(c));
  }

  void stopAllEffects() override {
    if (_open) Mix_HaltChannel(-1);
  }
  void pauseAllEffects() override {
    if (_open) Mix_Pause(-1);
  }
  void resumeAllEffects() override {
    if (_open) Mix_Resume(-1);
  }
  void preloadEffect(const std::string& fullPath) override { load(fullPath); }

  void unloadEffect(const std::string& fullPath) override {
    auto it = _chunks.find(fullPath);
    if (it == _chunks.end()) return;
    for (int c = 0; c < CHANNELS; ++c)
      if (Mix_GetChunk(c) == it->second) Mix_HaltChannel(c);
    Mix_FreeChunk(it->second);
    _chunks.erase(it);
  }

  void playMusic(const std::string& fullPath, bool loop) override {
    if (!_open) return;
    if (!loadMusic(fullPath)) return;
    Mix_PlayMusic(_music, loop ? -1 : 1);
  }

  void stopMusic(bool releaseData) override {
    if (!_open) return;
    Mix_HaltMusic();
    if (releaseData && _music) {
      Mix_FreeMusic(_music);
      _music = nullptr;
      _musicPath.clear();
    }
  }

  void pauseMusic() override {
    if (_open) Mix_PauseMusic();
  }
  void resumeMusic() override {
    if (_open) Mix_ResumeMusic();
  }
  // Only one music is kept decoded, so preloading must not cut off the one playing.
  void preloadMusic(const std::string& fullPath) override {
    if (_open && !Mix_PlayingMusic()) loadMusic(fullPath);
  }

  void setMusicVolume(float volume) override {
    if (_open) Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
  }
  void setEffectsVolume(float volume) override {
    if (_open) Mix_Volume(-1, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
  }

 private:
  Mix_Chunk* load(const std::string& fullPath) {
    if (!_open) return nullptr;
    auto it = _chunks.find(fullPath);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
      engine::reportMissing(fullPath, std::string("not decoded: ") + Mix_GetError());
      return nullptr;
    }
    _chunks.emplace(fullPath, chunk);
    return chunk;
  }

  // One music is kept decoded: the one playing or preloaded last.
  bool loadMusic(const std::string& fullPath) {
    if (_music && _musicPath == fullPath) return true;
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    _music = Mix_LoadMUS(fullPath.c_str());
    _musicPath = _music ? fullPath : "";
    if (!_music) engine::reportMissing(fullPath, std::string("not decoded: ") + Mix_GetError());
    return _music != nullptr;
  }

  bool _open = false;
  std::unordered_map<std::string, Mix_Chunk*> _chunks;
  std::vector<unsigned int> _owner;  // the effect handle each channel played last
  Mix_Music* _music = nullptr;
  std::string _musicPath;
};

}  // namespace

std::unique_ptr<AudioBackend> makeMixerAudioBackend() { return std::make_unique<MixerAudioBackend>(); }

}  // namespace platform
