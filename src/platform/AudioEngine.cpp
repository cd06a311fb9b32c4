/*
 * Turns the game's sound calls into backend calls, keeping the state the backend is not asked for:
 * looping handles, music flags and volumes. A path is first resolved to a full path, and a file
 * that is not found never reaches the backend. Effects are then known by handle, while music has a
 * single slot. The backend can be swapped at any time because the volumes live here.
 */
#include "platform/AudioEngine.h"

#include <algorithm>
#include <cstdio>

#include "engine/Errors.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "platform/AudioBackend.h"

namespace platform {

namespace {
std::unique_ptr<AudioEngine>& _instance() {
  static std::unique_ptr<AudioEngine> engine;
  return engine;
}

// Two decimals keep the trace text short and steady: 0.456 is written as 0.46.
std::string _volumeText(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

const char* _loopText(bool loop) { return loop ? "loop=1" : "loop=0"; }
}  // namespace

AudioEngine& AudioEngine::getInstance() {
  if (!_instance()) _instance() = std::make_unique<AudioEngine>();
  return *_instance();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
  AudioEngine& audio = getInstance();
  // Null selects the silent backend, so _backend is always set and the other methods call it
  // unchecked.
  audio._backend = backend ? std::move(backend) : makeSilentAudioBackend();
  // A new backend knows nothing of earlier volume calls, so it is given the stored values.
  audio._backend->setMusicVolume(audio._musicVolume);
  audio._backend->setEffectsVolume(audio._effectsVolume);
}

// Destroys the old engine, so references taken from getInstance() before this must not be used
// afterwards.
void AudioEngine::reset() { _instance() = std::make_unique<AudioEngine>(); }

AudioEngine::AudioEngine() : _backend(makeSilentAudioBackend()) {}
AudioEngine::~AudioEngine() = default;

std::string AudioEngine::resolve(const std::string& path) const {
  std::string full = engine::FileUtils::getInstance().fullPathForFilename(path);
  if (full.empty()) engine::reportMissing(path);
  return full;
}

EffectHandle AudioEngine::playEffect(const std::string& path, bool loop) {
  std::string full = resolve(path);
  // Handle 0 means nothing plays, and a missing file uses up no number: if the next handle is 7, a
  // missing file returns 0 and the next one found gets 7.
  EffectHandle handle = full.empty() ? 0 : _nextHandle++;
  engine::trace("effect", {path, _loopText(loop), "handle=" + std::to_string(handle)});
  if (handle) _backend->playEffect(handle, full, loop);
  // Only loops are remembered, for stopAllEffects to trace.
  if (handle && loop) _loopingEffects.push_back(handle);
  if (handle && _effectListener) {
    // Calling a copy lets the listener replace itself while it runs.
    auto listener = _effectListener;
    engine::guard([&] { listener(path); });
  }
  return handle;
}

void AudioEngine::stopEffect(EffectHandle handle) {
  engine::trace("effect-stop", {"handle=" + std::to_string(handle)});
  // Forgetting the handle keeps stopAllEffects from tracing the same stop again. Handle 0 is
  // traced but not sent on.
  std::erase(_loopingEffects, handle);
  if (handle) _backend->stopEffect(handle);
}

// The trace names handles only: each loop still running is stopped by its own.
void AudioEngine::stopAllEffects() {
  for (EffectHandle handle : _loopingEffects)
    engine::trace("effect-stop", {"handle=" + std::to_string(handle)});
  _loopingEffects.clear();
  _backend->stopAllEffects();
}

void AudioEngine::pauseAllEffects() { _backend->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { _backend->resumeAllEffects(); }

void AudioEngine::preloadEffect(const std::string& path) {
  std::string full = resolve(path);
  if (!full.empty()) _backend->preloadEffect(full);
}

void AudioEngine::unloadEffect(const std::string& path) {
  // Looks the path up without resolve(), so unloading a file that is not there reports nothing.
  std::string full = engine::FileUtils::getInstance().fullPathForFilename(path);
  if (!full.empty()) _backend->unloadEffect(full);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  std::string full = resolve(path);
  engine::trace("music", {path, _loopText(loop)});
  // The old music stops even when the new file is missing; the engine then counts as not playing.
  _backend->stopMusic(false);
  _musicPath = path;
  _musicPaused = false;
  _musicPlaying = !full.empty();
  if (_musicPlaying) _backend->playMusic(full, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
  engine::trace("music-stop");
  _backend->stopMusic(releaseData);
  _musicPlaying = false;
  _musicPaused = false;
  if (releaseData) _musicPath.clear();
}

void AudioEngine::pauseBackgroundMusic() {
  // Repeated pauses, or a pause with no music, stop here, so the backend sees one pause for each
  // resume.
  if (!_musicPlaying || _musicPaused) return;
  _musicPaused = true;
  _backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
  if (!_musicPlaying || !_musicPaused) return;
  _musicPaused = false;
  _backend->resumeMusic();
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
  std::string full = resolve(path);
  if (!full.empty()) _backend->preloadMusic(full);
}

// A paused music still counts as playing: it is where the game left it.
bool AudioEngine::isBackgroundMusicPlaying() const { return _musicPlaying; }

void AudioEngine::setBackgroundMusicVolume(float volume) {
  // Out-of-range values are pulled to the nearest end: 1.5 is stored, sent and traced as 1.0.
  _musicVolume = std::clamp(volume, 0.0f, 1.0f);
  _backend->setMusicVolume(_musicVolume);
  traceVolumes();
}

void AudioEngine::setEffectsVolume(float volume) {
  _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
  _backend->setEffectsVolume(_effectsVolume);
  traceVolumes();
}

void AudioEngine::traceVolumes() const {
  engine::trace("volume", {"music=" + _volumeText(_musicVolume), "effects=" + _volumeText(_effectsVolume)});
}

}  // namespace platform
