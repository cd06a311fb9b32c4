/*
 * Turns a ring of characters by finger or by itself and reports the one chosen. Each character's
 * revolvingAngle determines her position, scale and depth, so a change of angle is followed by
 * place(). Lifting the finger, or revolve360(), only records a turn in centerOffset and
 * revolveAnimationDuration; tick() then plays it frame by frame, and finishTurn() ends it and
 * shows the front name. A choice sets _chosen for good, which bars a second choice and keeps touch
 * off when that turn ends.
 */
#include "scenes/CharactersRevolver.h"

#include <cmath>

#include "engine/Actions.h"
#include "platform/AudioEngine.h"
#include "platform/Utils.h"
#include "scenes/config_charactersrevolver.h"
#include "shell/common.h"

namespace cr = config_charactersrevolver;

namespace {
// Both undim delays count from the same tap, so the second one, at 0.1 s, fires before the first,
// at 0.2 s.
constexpr float _FIRST_UNDIM_SECONDS = 0.2f;
constexpr float _SECOND_UNDIM_SECONDS = 0.1f;
constexpr float _SWELL_SECONDS = 0.2f;
constexpr float _SWELL_FACTOR = 1.2f;
}  // namespace

std::shared_ptr<CharactersRevolver> CharactersRevolver::create(ChosenCallback onChosen) {
  auto revolver = engine::make<CharactersRevolver>();
  revolver->_onChosen = std::move(onChosen);
  return revolver;
}

void CharactersRevolver::addCharacter(const RevolvingCharacterPtr& character) {
  character->revolvingAngle = cr::normalize(character->revolvingAngle);
  _characters.push_back(character);
  // The push above comes first so that tags count from 1; the tag later picks her record and is
  // the number passed to _onChosen.
  addChild(character, cr::placementAt(character->revolvingAngle).z, static_cast<int>(_characters.size()));
  place(*character);
}

void CharactersRevolver::place(RevolvingCharacter& character) {
  const double angle = character.revolvingAngle;
  const cr::Placement at = cr::placementAt(angle);
  character.setPosition(static_cast<float>(cr::centerX() + cr::angleToOffset(angle)), at.y);
  character.setScale(at.scale);
  // Runs for every character on each move, so only a changed depth goes to reorderChild.
  if (character.getLocalZOrder() != at.z) reorderChild(character.shared_from_this(), at.z);
}

CharactersRevolver::Centered CharactersRevolver::findCenteredCharacter() const {
  Centered best{nullptr, 0};
  for (const auto& character : _characters) {
    const double a = character->revolvingAngle;
    // The shorter way round the ring: 350 gives min(350, 10) = 10, just as 10 does. It relies on
    // angles kept within one turn by cr::normalize.
    const double d = std::min(a, 360.0 - a);
    if (!best.character || d < best.distance) best = {character, d};
  }
  return best;
}

void CharactersRevolver::toggleName(RevolvingCharacter& character, bool on) {
  // Set even when she has no name label, so she can still be chosen and finishTurn() does not ask
  // again.
  character.nameShown = on;
  auto name = character.getName();
  if (!name) return;
  name->stopAllActions();  // a fade the other way must not finish after this one
  if (on) {
    name->setOpacity(0);
    name->runAction(engine::actions::fadeIn(cr::NAME_FADE_SECONDS));
  } else {
    name->runAction(engine::actions::fadeOut(cr::NAME_FADE_SECONDS));
  }
}

void CharactersRevolver::revolve360(float duration) {
  isTouchEnabled = false;
  revolveAnimationDuration = duration;
  centerOffset = cr::angleToSwipe(360);
  doingAutoCenter = true;
  doing360AutoRevolving = true;
  // Absent is not the same as zero here: tick() takes absent as a new turn and works out its step,
  // but zero as a turn that is over.
  framesToGo.reset();
  _fullTurnStartAngles.clear();
  for (const auto& character : _characters) _fullTurnStartAngles.push_back(character->revolvingAngle);
}

// --- touches ---------------------------------------------------------------------------------------------

bool CharactersRevolver::doTouchBegan(float x, float y) {
  touchStartLocal = convertToNodeSpace({x, y});
  touchLastLocal = touchStartLocal;
  return true;
}

void CharactersRevolver::doTouchMoved(float x, float y) {
  const engine::Vec2 current = convertToNodeSpace({x, y});
  const double turn = cr::swipeToAngle(current.x - touchLastLocal.x);
  // Measured from where the touch began, while the turn uses the distance since the last move.
  // tick() begins a new touch for each step, so there a single step must reach the limit to hide a
  // name.
  const bool hidesNames = std::fabs(cr::swipeToAngle(current.x - touchStartLocal.x)) >= cr::NAME_HIDING_SWIPE;
  for (const auto& character : _characters) {
    character->revolvingAngle = cr::normalize(character->revolvingAngle + turn);
    place(*character);
    if (character->nameShown && hidesNames) toggleName(*character, false);
  }
  touchLastLocal = current;
}

void CharactersRevolver::doTouchEnded(float x, float y) {
  const Centered front = findCenteredCharacter();
  if (!front.character) return;
  front.character->isTouchEnabled = true;  // so that her hit test answers
  playVoiceLine(*front.character);
  // A swipe that hid her name cannot choose her on release, even if it ends on her.
  if (!_chosen && front.character->nameShown && front.distance <= cr::CHOOSING_TOLERANCE &&
      front.character->touchHit(x, y)) {
    choose(*front.character);
  }
  startTurnToFront(front);
}

void CharactersRevolver::playVoiceLine(const RevolvingCharacter& front) {
  auto& mine = cr::record(front.getTag());
  if (mine.voicePlayed) return;
  platform::AudioEngine::getInstance().playEffect(mine.voice, false);
  // Leaves only this record marked, so a line repeats only after another character has spoken:
  // fronts A, A, B, A play A, B, A.
  for (auto& r : cr::records()) r.voicePlayed = &r == &mine;
}

void CharactersRevolver::choose(RevolvingCharacter& character) {
  _chosen = true;
  auto* utils = platform::Utils::sharedUtils();
  // The steps run on her and die with her, so a raw pointer is safe here.
  RevolvingCharacter* her = &character;
  utils->setColorDim(her, true);
  her->performWithDelay([her] { platform::Utils::sharedUtils()->setColorDim(her, false); },
                        _FIRST_UNDIM_SECONDS);
  platform::AudioEngine::getInstance().playEffect(cr::CHOOSE_SOUND, false);
  isTouchEnabled = false;
  utils->setColorDim(her, true);
  her->performWithDelay([her] { platform::Utils::sharedUtils()->setColorDim(her, false); },
                        _SECOND_UNDIM_SECONDS);
  const int number = her->getTag();
  // The callback waits for the swell to end. It holds copies of _onChosen and the number, so it
  // reads nothing from the carousel.
  her->runAction(engine::actions::sequence({
      engine::actions::scaleBy(_SWELL_SECONDS, _SWELL_FACTOR),
      engine::actions::call([onChosen = _onChosen, number] {
        if (onChosen) onChosen(number);
      }),
  }));
}

void CharactersRevolver::startTurnToFront(const Centered& front) {
  const double angle = front.character->revolvingAngle;
  double swipe = cr::angleToSwipe(front.distance);
  // Right of the front she turns back left; otherwise on to the right, through 360.
  if (angle > 0 && angle < 90) swipe = -swipe;
  isTouchEnabled = false;
  revolveAnimationDuration = cr::TURN_TO_FRONT_SECONDS;
  centerOffset = swipe;
  doingAutoCenter = true;
  doing360AutoRevolving = false;
  framesToGo.reset();
  _fullTurnStartAngles.clear();
}

// --- the per-frame tick ----------------------------------------------------------------------------------

void CharactersRevolver::tick() {
  if (!doingAutoCenter) return;
  if (!framesToGo) {
    // May be fractional: at 60 frames a second, 0.125 s gives 7.5, which plays as 8 steps of
    // centerOffset / 7.5.
    framesToGo = static_cast<double>(revolveAnimationDuration) * cr::FRAMES_PER_SECOND;
    swipePerFrame = *framesToGo > 0 ? centerOffset / *framesToGo : 0;
  }
  if (*framesToGo > 0) {
    // A full turn skips this check, since any character passing the front would end it early.
    if (!doing360AutoRevolving) {
      const Centered front = findCenteredCharacter();
      if (front.distance <= cr::AT_FRONT_BAND) {
        // Zero leaves the clean-up to the next tick, which falls through to finishTurn().
        framesToGo = 0;
        return;
      }
    }
    // Beginning at 0 resets touchLastLocal, so the move that follows turns the ring by exactly one
    // step.
    onTouchBegan(0, 0);
    onTouchMoved(static_cast<float>(swipePerFrame), 0);
    *framesToGo -= 1;
    return;
  }
  finishTurn();
}

void CharactersRevolver::finishTurn() {
  // A chosen character leads to the next scene; touches must not choose again meanwhile.
  isTouchEnabled = !_chosen;
  doingAutoCenter = false;
  framesToGo.reset();
  // The steps of a full turn add up to 360 only up to rounding: put everyone back where they began.
  if (_fullTurnStartAngles.size() == _characters.size()) {
    for (size_t i = 0; i < _characters.size(); ++i) {
      _characters[i]->revolvingAngle = _fullTurnStartAngles[i];
      place(*_characters[i]);
    }
  }
  _fullTurnStartAngles.clear();
  const Centered front = findCenteredCharacter();
  if (front.character && !front.character->nameShown) toggleName(*front.character, true);
}

// --- node events -----------------------------------------------------------------------------------------

void CharactersRevolver::doEnter() {
  cclog("register characters-revolver tick callback");
  // The handle guards against a second timer, which would play turns at double speed; doExit()
  // clears it so that the next entry schedules again.
  if (!scheduleTickHandle) scheduleTickHandle = schedule([this](float) { tick(); }, 0);
  SpriteLayer::doEnter();
}

void CharactersRevolver::doExit() {
  cclog("unregister characters-revolver tick callback");
  if (scheduleTickHandle) unschedule(*scheduleTickHandle);
  scheduleTickHandle.reset();
  SpriteLayer::doExit();
}
