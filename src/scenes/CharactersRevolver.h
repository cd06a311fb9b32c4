#pragma once
// The carousel layer: follows a sideways swipe by turning the turntable, turns the character nearest
// the front to the exact front when the finger lifts, and chooses the front character on a tap.
//
// Turns are counted in frames (60 a second assumed), one swipe step a frame, each step run through the
// carousel's own touch handlers so that a turn updates the characters exactly as a finger does.
// config_charactersrevolver::createCharactersRevolver builds one with its characters.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Node.h"
#include "layers/SpriteLayer.h"
#include "scenes/RevolvingCharacter.h"

class CharactersRevolver : public SpriteLayer {
 public:
  using ChosenCallback = std::function<void(int character)>;

  static std::shared_ptr<CharactersRevolver> create(ChosenCallback onChosen);
  // The game treats the carousel as a plain sprite layer; tree dumps say so too.
  std::string className() const override { return "SpriteLayer"; }

  engine::Vec2 touchStartLocal;
  engine::Vec2 touchLastLocal;
  bool doingAutoCenter = false;
  bool doing360AutoRevolving = false;
  float revolveAnimationDuration = 0;  // seconds
  double centerOffset = 0;             // the swipe still to apply, in points
  std::optional<double> framesToGo;    // fractional; absent when idle
  double swipePerFrame = 0;            // points
  std::optional<engine::TimerId> scheduleTickHandle;

  // In record order, which is the order of every search.
  const std::vector<RevolvingCharacterPtr>& characters() const { return _characters; }
  // Adds her with her number as tag, placed for her angle.
  void addCharacter(const RevolvingCharacterPtr& character);

  struct Centered {
    RevolvingCharacterPtr character;
    double distance;  // degrees from the front
  };
  // The first of the nearest: a later character must be strictly nearer to win.
  Centered findCenteredCharacter() const;
  void toggleName(RevolvingCharacter& character, bool on);
  void revolve360(float duration);
  void tick();
  // True once a character has been chosen; the carousel then stays untouchable.
  bool hasChosen() const { return _chosen; }

 protected:
  bool doTouchBegan(float x, float y) override;
  void doTouchMoved(float x, float y) override;
  void doTouchEnded(float x, float y) override;
  void doEnter() override;
  void doExit() override;

 private:
  void place(RevolvingCharacter& character);
  void playVoiceLine(const RevolvingCharacter& front);
  void choose(RevolvingCharacter& character);
  void startTurnToFront(const Centered& front);
  void finishTurn();

  ChosenCallback _onChosen;
  std::vector<RevolvingCharacterPtr> _characters;
  std::vector<double> _fullTurnStartAngles;
  bool _chosen = false;
};

using CharactersRevolverPtr = std::shared_ptr<CharactersRevolver>;
