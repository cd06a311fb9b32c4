/*
 * Checks the audio engine through its text trace, first with the default silent backend and then
 * with the mixer backend. SetUp writes two tiny generated WAV files, so lookups succeed and the
 * mixer has something to decode. One shared session of effects, music and volume changes is
 * replayed on both backends and compared with the same expected trace. The other tests look at
 * single rules: undecodable or absent files, pausing, stopping loops and volume limits.
 */
#include <cstdint>
#include <cstdlib>

#include "PlatformFixture.h"
#include "platform/AudioBackend.h"
#include "platform/AudioEngine.h"

using platform::AudioEngine;

namespace {

// A short silent WAV, enough for SDL_mixer to decode.
std::string silentWav() {
  // One channel of 16-bit samples takes 2 bytes a sample: 2205 samples give 4410 data bytes, a
  // tenth of a second at 22050 Hz.
  const uint32_t rate = 22050, samples = 2205, dataBytes = samples * 2;
  std::string w;
  // WAV numbers are little-endian. Shifting writes the low byte first whatever the host's byte
  // order: 22050 (0x5622) becomes 22 56 00 00.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += static_cast<char>(v >> (8 * i));
  };
  auto u16 = [&](uint16_t v) {
    w += static_cast<char>(v);
    w += static_cast<char>(v >> 8);
  };
  w += "RIFF";
  // The RIFF size counts what follows this field: 4 for WAVE, 8 + 16 for the format chunk, 8 for
  // the data chunk's header, together 36, plus the samples. Here that is 4446.
  u32(36 + dataBytes);
  w += "WAVEfmt ";
  // Format chunk: 16 bytes long, then PCM (1), one channel, the sample rate, 44100 bytes a second,
  // 2 bytes a frame and 16 bits a sample. The byte rate and frame size must agree with the sample
  // format.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  w += "data";
  u32(dataBytes);
  w.append(dataBytes, '\0');
  return w;
}

class AudioEngineTest : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    writeFile(resource("sfx/common/click.wav"), silentWav());
    writeFile(resource("sfx/bgs/home music.wav"), silentWav());
  }

  // The whole sound session of a scene: effects with handles, music swaps, mute and unmute.
  void playSession() {
    auto& audio = AudioEngine::getInstance();
    // The struct is declared further down in the class, which is fine because member function
    // bodies see the complete class.
    EffectHandles h;
    h.first = audio.playEffect("sfx/common/click.wav");
    h.looped = audio.playEffect("sfx/common/click.wav", true);
    audio.stopEffect(h.looped);
    audio.playBackgroundMusic("sfx/bgs/home music.wav");
    audio.setBackgroundMusicVolume(0.0f);
    audio.setEffectsVolume(0.0f);
    audio.setBackgroundMusicVolume(0.6f);
    audio.setEffectsVolume(1.0f);
    audio.stopBackgroundMusic(true);
    handles = h;
  }

  struct EffectHandles {
    platform::EffectHandle first = 0, looped = 0;
  } handles;
};

// A volume line carries both values, so changing one repeats the other: setting the effects to 0
// still prints music=0.00 from the call before.
const std::vector<std::string> SESSION_TRACE = {
    "effect\tsfx/common/click.wav\tloop=0\thandle=1",
    "effect\tsfx/common/click.wav\tloop=1\thandle=2",
    "effect-stop\thandle=2",
    "music\tsfx/bgs/home music.wav\tloop=1",
    "volume\tmusic=0.00\teffects=1.00",
    "volume\tmusic=0.00\teffects=0.00",
    "volume\tmusic=0.60\teffects=0.00",
    "volume\tmusic=0.60\teffects=1.00",
    "music-stop",
};

TEST_F(AudioEngineTest, SilentFormTracesEveryCallWithHandlesAndVolumes) {
  playSession();
  EXPECT_EQ(traced, SESSION_TRACE);
  EXPECT_EQ(handles.first, 1u);
  EXPECT_EQ(handles.looped, 2u);
  auto& audio = AudioEngine::getInstance();
  EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.6f);
  EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

// SDL's dummy driver stands in for a sound card: the mixer form must trace exactly as the silent one.
TEST_F(AudioEngineTest, MixerFormTracesLikeTheSilentOne) {
  // The final 0 means do not overwrite, so a driver already chosen in the environment is kept.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  AudioEngine::setBackend(platform::makeMixerAudioBackend());
  playSession();
  EXPECT_EQ(traced, SESSION_TRACE);
}

TEST_F(AudioEngineTest, MixerReportsSoundsItCannotDecode) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  AudioEngine::setBackend(platform::makeMixerAudioBackend());
  // The file exists, so the lookup succeeds and the miss can come from decoding alone. The trace
  // then names the resolved path, while an absent file is traced by the name that was asked for.
  writeFile(resource("sfx/common/broken.wav"), "not a sound at all");
  writeFile(resource("sfx/bgs/broken.mp3"), "not a sound at all");
  auto& audio = AudioEngine::getInstance();
  audio.playEffect("sfx/common/broken.wav");
  audio.playBackgroundMusic("sfx/bgs/broken.mp3");
  EXPECT_EQ(tracedOf("missing"),
            (std::vector<std::string>{resource("sfx/common/broken.wav"), resource("sfx/bgs/broken.mp3")}));
}

TEST_F(AudioEngineTest, MusicKeepsPlayingAtVolumeZeroAndPausesOnlyWhilePlaying) {
  auto& audio = AudioEngine::getInstance();
  audio.pauseBackgroundMusic();  // nothing playing: nothing to pause
  audio.playBackgroundMusic("sfx/bgs/home music.wav");
  audio.setBackgroundMusicVolume(0.0f);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.pauseBackgroundMusic();
  // Paused music still counts as playing; stopping is what ends it.
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MissingSoundIsReportedAndPlaysNothing) {
  auto& audio = AudioEngine::getInstance();
  EXPECT_EQ(audio.playEffect("sfx/none.mp3"), 0u);
  audio.playBackgroundMusic("sfx/bgs/none.mp3");
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(audio.playEffect("sfx/common/click.wav"), 1u);  // a miss uses up no handle
  // A miss is traced first and the call itself still follows, with handle 0 for the effect.
  EXPECT_EQ(traced, (std::vector<std::string>{
                        "missing\tsfx/none.mp3",
                        "effect\tsfx/none.mp3\tloop=0\thandle=0",
                        "missing\tsfx/bgs/none.mp3",
                        "music\tsfx/bgs/none.mp3\tloop=1",
                        "effect\tsfx/common/click.wav\tloop=0\thandle=1",
                    }));
}

TEST_F(AudioEngineTest, StoppingAllEffectsTracesEachLoopStillRunningByItsHandle) {
  auto& audio = AudioEngine::getInstance();
  audio.playEffect("sfx/common/click.wav");  // a one-shot ends on its own
  auto first = audio.playEffect("sfx/common/click.wav", true);
  auto second = audio.playEffect("sfx/common/click.wav", true);
  audio.stopEffect(first);
  // The one-shot took handle 1 and the loops 2 and 3. Loop 2 is already stopped, so after this
  // clear the two stop-all calls may add a single line, for handle 3.
  traced.clear();
  audio.stopAllEffects();
  audio.stopAllEffects();  // nothing left to stop
  EXPECT_EQ(traced, std::vector<std::string>{"effect-stop\thandle=" + std::to_string(second)});
}

TEST_F(AudioEngineTest, VolumesAreClampedToTheirRange) {
  auto& audio = AudioEngine::getInstance();
  audio.setBackgroundMusicVolume(1.5f);
  audio.setEffectsVolume(-0.5f);
  // Setting the effects came last, so this one line shows both limits: 1.5 cut to 1.00 and -0.5
  // raised to 0.00.
  EXPECT_EQ(tracedOf("volume").back(), "music=1.00\teffects=0.00");
}

}  // namespace
