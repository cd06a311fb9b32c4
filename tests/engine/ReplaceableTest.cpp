/*
 * Checks a callable slot held as an object's field: calls reach the class's own method until a
 * replacement is stacked on or set over it, and restoring or setting back a saved operation undoes
 * that.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Replaceable.h"

namespace engine::testing {
namespace {

struct Door {
  virtual ~Door() = default;
  virtual std::string open(int n) { return "open" + std::to_string(n); }
  // The lambda calls the virtual method through this at call time, so a derived override is
  // reached although the slot is initialised in the base.
  Replaceable<std::string(int)> onOpen{[this](int n) { return open(n); }};
};

struct SlidingDoor : Door {
  std::string open(int n) override { return "slide" + std::to_string(n); }
};

TEST(Replaceable, AReplacementMayCallTheOperationItReplaced) {
  SlidingDoor door;
  EXPECT_EQ(door.onOpen(1), "slide1") << "the class behaviour follows the override";
  door.onOpen.replace([](const auto& previous, int n) { return "[" + previous(n) + "]"; });
  // For n = 1 this outer layer passes 2 inward, the first replacement wraps "slide2" in brackets,
  // and the angle brackets go on last.
  door.onOpen.replace([](const auto& previous, int n) { return "<" + previous(n + 1) + ">"; });
  EXPECT_EQ(door.onOpen(1), "<[slide2]>") << "replacements stack, the newest outside";
  EXPECT_TRUE(door.onOpen.isReplaced());
  door.onOpen.restore();
  EXPECT_EQ(door.onOpen(1), "slide1");
  EXPECT_FALSE(door.onOpen.isReplaced());
}

TEST(Replaceable, ASavedOperationCanBePutBack) {
  Door door;
  auto saved = door.onOpen.current();
  door.onOpen.set([](int) { return std::string("silenced"); });
  EXPECT_EQ(door.onOpen(3), "silenced");
  door.onOpen.set(saved);
  EXPECT_EQ(door.onOpen(3), "open3");
}

TEST(Replaceable, AReplacementMadeDuringACallTakesEffectAtTheNextCall) {
  Door door;
  int calls = 0;
  door.onOpen.replace([&](const auto& previous, int n) {
    ++calls;
    // Replaces the very function that is running: it must finish as it started.
    door.onOpen.set([](int) { return std::string("next"); });
    // previous must stay callable even though the slot now holds another function.
    return previous(n);
  });
  EXPECT_EQ(door.onOpen(5), "open5");
  EXPECT_EQ(door.onOpen(5), "next");
  EXPECT_EQ(calls, 1);
}

TEST(Replaceable, AnEmptySlotReturnsADefault) {
  Replaceable<int(int)> empty;
  EXPECT_EQ(empty(4), 0);
  // An empty slot hands over a previous that tests false, so 4 gives 4 * 2 = 8.
  empty.replace([](const auto& previous, int n) { return previous ? previous(n) : n * 2; });
  EXPECT_EQ(empty(4), 8);
}

}  // namespace
}  // namespace engine::testing
