/*
 * Presses keys through pressKey and checks who takes each one: the window's HostKeys, the game's
 * Keyboard handlers, or nobody. The fixture resets the shared Director around every test and
 * gathers the trace lines, so each test can compare the whole trace exactly.
 */
#include <gtest/gtest.h>

#include "app/HostKeys.h"
#include "engine/Director.h"
#include "engine/Keyboard.h"
#include "engine/Log.h"

namespace app {
namespace {

class HostKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::reset();
    engine::setTraceSink([this](std::string_view line) { trace.emplace_back(line); });
  }
  void TearDown() override {
    // The sink writes into this fixture's trace, so it is removed before the fixture is destroyed.
    engine::setTraceSink(nullptr);
    engine::Director::reset();
  }
  std::vector<std::string> trace;
};

TEST_F(HostKeysTest, F11SwitchesFullscreenAndEscapeLeavesItBeforeTheGameSeesIt) {
  std::vector<bool> switched;
  HostKeys keys([&](bool on) {
    switched.push_back(on);
    return true;
  });
  int gameEscapes = 0;
  engine::Keyboard::getInstance().addKeyHandler("escape", [&]() -> std::optional<std::string> {
    ++gameEscapes;
    return "popup closed";
  });
  // The first escape finds the window fullscreen and leaves it; the second finds it windowed and
  // reaches the game's handler, hence four switches and one game escape.
  for (const char* key : {"f11", "escape", "escape", "f11", "f11", "c"}) pressKey(key, &keys);
  EXPECT_EQ(switched, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(gameEscapes, 1);
  EXPECT_EQ(trace, (std::vector<std::string>{
                       "0\tkey\tf11\twindow fullscreen=1", "0\tkey\tescape\twindow fullscreen=0",
                       "0\tkey\tescape\tpopup closed", "0\tkey\tf11\twindow fullscreen=1",
                       "0\tkey\tf11\twindow fullscreen=0"}))
      << "a key nobody takes is not traced";
}

TEST_F(HostKeysTest, ASwitchThatFailsKeepsTheStateAndHeadlessOnlyKeepsIt) {
  // The callback's false leaves fullscreen off, yet the key is still traced, with the unchanged
  // state.
  HostKeys refused([](bool) { return false; });
  pressKey("f11", &refused);
  EXPECT_FALSE(refused.fullscreen());
  HostKeys headless;
  pressKey("f11", &headless);
  EXPECT_TRUE(headless.fullscreen());
  EXPECT_EQ(trace, (std::vector<std::string>{"0\tkey\tf11\twindow fullscreen=0",
                                             "0\tkey\tf11\twindow fullscreen=1"}));
}

TEST_F(HostKeysTest, CtrlQEndsTheGame) {
  HostKeys keys;
  pressKey("ctrl+q", &keys);
  engine::Director::getInstance().step();
  EXPECT_TRUE(engine::Director::getInstance().hasEnded());
  EXPECT_EQ(trace, std::vector<std::string>{"0\tkey\tctrl+q\tquit"});
}

}  // namespace
}  // namespace app
