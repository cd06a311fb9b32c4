/*
 * Checks which handler answers a key press, using handlers that note their names in a shared list.
 * Handlers of a key are asked from the newest back until one returns a text, and no answer at all
 * gives nullopt.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreFixture.h"
#include "engine/Keyboard.h"

namespace engine::testing {
namespace {

class KeyboardTest : public CoreTest {
 protected:
  Keyboard& keys() { return Keyboard::getInstance(); }
  // A handler that records its call and answers `what`.
  KeyHandler answering(std::string name, std::optional<std::string> what) {
    // Copies the name and answer but points back to the fixture, so a handler must not be called
    // after the test object has gone.
    return [this, name, what] {
      asked.push_back(name);
      return what;
    };
  }
  std::vector<std::string> asked;
};

TEST_F(KeyboardTest, NewestHandlerOfTheKeyFirstAndARefusalPassesThePressOn) {
  keys().addKeyHandler("escape", answering("old", "old did it"));
  keys().addKeyHandler("escape", answering("new", std::nullopt));
  keys().addKeyHandler("c", answering("other key", "wrong"));
  // The handler of "c" is newer still but belongs to another key, so it is not asked.
  EXPECT_EQ(keys().dispatchKey("escape"), "old did it");
  EXPECT_EQ(asked, (std::vector<std::string>{"new", "old"}));
  EXPECT_EQ(keys().dispatchKey("f5"), std::nullopt);
}

TEST_F(KeyboardTest, ANodesHandlerAnswersOnlyWhileItRunsAndGoesWithIt) {
  auto scene = runScene();
  auto node = Node::create();
  keys().addKeyHandler("escape", answering("node", "closed"), node);
  EXPECT_EQ(keys().dispatchKey("escape"), std::nullopt) << "not on screen yet";
  scene->addChild(node);
  EXPECT_EQ(keys().dispatchKey("escape"), "closed");
  node->removeFromParent(true);
  node.reset();
  // Drops the name noted by the answered press, so the empty list below proves that the handler
  // was not even called.
  asked.clear();
  EXPECT_EQ(keys().dispatchKey("escape"), std::nullopt);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(liveSinceStart(), 1) << "only the scene; the handler held its node weakly";
}

TEST_F(KeyboardTest, AThrowIsReportedAndRefusesAndHandlersMayRemoveThemselvesOrAnother) {
  // Declared before the handler because the lambda refers to it: the number is known only once
  // adding returns, and is read at the press.
  uint64_t second = 0;
  keys().addKeyHandler("c", answering("first", "first"));
  second = keys().addKeyHandler("c", [this, &second]() -> std::optional<std::string> {
    keys().removeKeyHandler(second);
    throw std::runtime_error("broken key");
  });
  uint64_t third = 0;
  third = keys().addKeyHandler("c", [this, &third]() -> std::optional<std::string> {
    keys().removeKeyHandler(third);
    return std::nullopt;
  });
  // The third handler removes itself and refuses, the second removes itself and throws, and the
  // press still reaches the first. Removal in the middle of a press must not upset the walk or the
  // handler that is running.
  EXPECT_EQ(keys().dispatchKey("c"), "first");
  EXPECT_EQ(errors.size(), 1u);
  asked.clear();
  EXPECT_EQ(keys().dispatchKey("c"), "first");
  EXPECT_EQ(errors.size(), 1u) << "both removed themselves";
}

TEST_F(KeyboardTest, DirectorResetForgetsEveryHandler) {
  keys().addKeyHandler("escape", answering("any", "done"));
  Director::reset();
  EXPECT_EQ(keys().dispatchKey("escape"), std::nullopt);
}

}  // namespace
}  // namespace engine::testing
