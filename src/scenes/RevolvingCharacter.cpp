/*
 * Makes a queen from her body image, and looks her name image up among her children by tag at each
 * call.
 */
#include "scenes/RevolvingCharacter.h"

#include "scenes/config_charactersrevolver.h"

std::shared_ptr<RevolvingCharacter> RevolvingCharacter::create(const ImageSource& body) {
  auto character = engine::make<RevolvingCharacter>();
  character->setSprite(body);
  return character;
}

engine::NodePtr RevolvingCharacter::getName() const {
  return getChildByTag(config_charactersrevolver::TAG_NAME);
}
