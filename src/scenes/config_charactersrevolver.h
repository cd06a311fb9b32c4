#pragma once
// The turntable of the character selection: the three queens, the mapping from a character's angle to
// where she stands, and the building of the carousel layer.
//
// Angles are in degrees, 0 at the front, growing as the turntable turns to the right; W is the canvas
// width, and a swipe of W / 2 turns the turntable by one character.

#include <array>
#include <functional>
#include <memory>
#include <string>

class CharactersRevolver;

namespace config_charactersrevolver {

inline constexpr int CHARACTER_COUNT = 3;
inline constexpr double ANGLE_BETWEEN = 360.0 / CHARACTER_COUNT;
inline constexpr float MIN_SCALE = 0.74f;
inline constexpr float MAX_SCALE = 1.0f;
inline constexpr int MIN_Z = 10;
inline constexpr int MAX_Z = 100;
inline constexpr float TURN_TO_FRONT_SECONDS = 0.17f;
inline constexpr double CHOOSING_TOLERANCE = 3;
inline constexpr double NAME_HIDING_SWIPE = 15;
inline constexpr double AT_FRONT_BAND = 2;
inline constexpr float FRAMES_PER_SECOND = 60;
inline constexpr float NAME_FADE_SECONDS = 0.2f;
inline constexpr int TAG_NAME = 50;
inline constexpr int Z_NAME = 100;
inline constexpr int Z_PARTICLES = 8;
inline constexpr const char* CHOOSE_SOUND = "sfx/common/bottom icon click.mp3";

// One queen, in carousel order; the tag is her character number. The voice-played flag belongs to the
// record, so it lasts for the whole run, across visits to the screen.
struct CharacterRecord {
  int tag;
  const char* body;
  const char* name;
  const char* voice;
  bool voicePlayed = false;
};
std::array<CharacterRecord, CHARACTER_COUNT>& records();
CharacterRecord& record(int tag);
// Every voice-played flag back to false, as at the start of a run.
void resetRunState();

// --- device values ----------------------------------------------------------------------------------------
double radius();   // R = radius factor / sin 120
float lowestY();   // the front
float highestY();  // the back
float centerX();   // the turning centre, W / 2
std::string background();

// --- mapping ----------------------------------------------------------------------------------------------
double swipeToAngle(double dx);
double angleToSwipe(double angle);
double angleToOffset(double angle);  // sideways, from the turning centre
double normalize(double angle);      // into [0, 360)

struct Placement {
  float scale;
  int z;
  float y;
};
Placement placementAt(double angle);

// The carousel with its three characters at 0, 120 and 240 degrees and its snow; onChosen receives the
// chosen character number.
std::shared_ptr<CharactersRevolver> createCharactersRevolver(std::function<void(int character)> onChosen);

}  // namespace config_charactersrevolver
