/*
 * Turns an angle on the turntable into a scale, a draw order and a height, and builds the carousel
 * from a table of queens. The builder spaces the queens evenly by their place in the table and
 * adds the snow last. The table is the one piece of state here: it outlives the carousel and
 * carries the voice flags that resetRunState clears.
 */
#include "scenes/config_charactersrevolver.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "layers/Layer.h"
#include "scenes/CharactersRevolver.h"
#include "scenes/RevolvingCharacter.h"
#include "shell/common.h"

namespace config_charactersrevolver {

namespace {

// Tags must run 1, 2, 3 in table order, because record() finds an entry by tag - 1.
std::array<CharacterRecord, CHARACTER_COUNT> _records = {{
    {1, "characters/1a.png", "characters/1b.png", "sfx/characters/1.Hello I am Queen Aurelia.mp3"},
    {2, "characters/2a.png", "characters/2b.png", "sfx/characters/2.Hi there I am Queen Zara.mp3"},
    {3, "characters/3a.png", "characters/3b.png", "sfx/characters/3.Hey I am Queen Ruby.mp3"},
}};

double _radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

using _Emitters = std::array<const char*, 4>;
constexpr _Emitters _SNOW = {"particles/snow1.plist", "particles/snow2.plist", "particles/snow3.plist",
                             "particles/snow4.plist"};
constexpr _Emitters _SNOW_IPAD = {"particles/snow1-ipad.plist", "particles/snow2-ipad.plist",
                                  "particles/snow3-ipad.plist", "particles/snow4-ipad.plist"};

std::shared_ptr<Layer> _createParticles() {
  auto layer = Layer::create();
  for (const char* path : __G__iOSValue2(_SNOW, _SNOW_IPAD)) {
    auto snow = engine::ParticleSystem::create(path);
    snow->setPosition(__G__canvasCenter);
    layer->addChild(snow);
  }
  return layer;
}

std::shared_ptr<RevolvingCharacter> _createCharacter(const CharacterRecord& record) {
  auto character = RevolvingCharacter::create(record.body);
  character->touchThroughTransparentStrict = true;
  auto name = engine::Sprite::create(record.name);
  name->setPosition(__G__iOSShared2(engine::Vec2(260, 400), engine::Vec2(610, 950)));
  // The name starts transparent, in step with nameShown, which starts false.
  name->setOpacity(0);
  character->addChild(name, Z_NAME, TAG_NAME);
  return character;
}

}  // namespace

std::array<CharacterRecord, CHARACTER_COUNT>& records() { return _records; }

// Tag 0 or below becomes a huge index in the cast, so at() throws std::out_of_range instead of
// reading outside the table.
CharacterRecord& record(int tag) { return _records.at(static_cast<size_t>(tag - 1)); }

void resetRunState() {
  for (auto& r : _records) r.voicePlayed = false;
}

// Dividing by sin 120 puts a queen at 120 degrees exactly the factor away from the centre: 200 /
// 0.866 = 230.9, and 230.9 * 0.866 = 200.
double radius() { return __G__iOSPoints(200.0, 200.0, 400.0) / std::sin(_radians(ANGLE_BETWEEN)); }
float lowestY() { return __G__iOSPoints(396.0f, 496.0f, 800.0f); }
float highestY() { return lowestY() + __G__iOSPoints(100.0f, 100.0f, 300.0f); }
float centerX() { return __G__canvasSize.width / 2; }

std::string background() {
  return __G__iOSValue("backgrounds/background-4-3.jpg", "backgrounds/background-4-2.jpg",
                       "backgrounds/background-4-1.jpg");
}

double swipeToAngle(double dx) { return ANGLE_BETWEEN * dx / centerX(); }
double angleToSwipe(double angle) { return centerX() * angle / ANGLE_BETWEEN; }
double angleToOffset(double angle) { return radius() * std::sin(_radians(angle)); }

// fmod keeps the sign of its input: 750 gives 30 at once, while -30 stays -30 and needs the added
// turn to become 330.
double normalize(double angle) {
  double a = std::fmod(angle, 360.0);
  if (a < 0) a += 360.0;
  // A tiny negative angle rounds up to exactly 360 when moved into range.
  return a >= 360.0 ? 0.0 : a;
}

// The sine f is 0 at the front and back and 1 at the sides, so the two halves meet at 90 and 270
// degrees with scale 0.87 and z 55. At 120 degrees f is 0.866, which gives scale 0.74 + 0.13 *
// 0.866 = 0.853 and z 48, cut from 48.97.
Placement placementAt(double angle) {
  const double a = normalize(angle);
  const double f = std::fabs(std::sin(_radians(a)));
  const double halfRise = (highestY() - lowestY()) / 2.0;
  const double scaleSpan = (MAX_SCALE - MIN_SCALE) / 2.0;
  const double zSpan = (MAX_Z - MIN_Z) / 2.0;
  if (a > 90 && a < 270) {
    return {static_cast<float>(MIN_SCALE + scaleSpan * f), static_cast<int>(MIN_Z + zSpan * f),
            static_cast<float>(highestY() - f * halfRise)};
  }
  return {static_cast<float>(MAX_SCALE - scaleSpan * f), static_cast<int>(MAX_Z - zSpan * f),
          static_cast<float>(lowestY() + f * halfRise)};
}

std::shared_ptr<CharactersRevolver> createCharactersRevolver(std::function<void(int character)> onChosen) {
  auto revolver = CharactersRevolver::create(std::move(onChosen));
  revolver->setSprite(background());
  for (size_t i = 0; i < _records.size(); ++i) {
    auto character = _createCharacter(_records[i]);
    character->revolvingAngle = ANGLE_BETWEEN * static_cast<double>(i);
    revolver->addCharacter(character);
  }
  // Z_PARTICLES is 8, below the lowest z that placementAt gives.
  revolver->addChild(_createParticles(), Z_PARTICLES);
  return revolver;
}

}  // namespace config_charactersrevolver
