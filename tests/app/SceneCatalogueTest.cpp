/*
 * Checks how a scene name, with an optional argument after a colon, resolves to a catalogue entry:
 * a refused name gives null, and an accepted one gives the entry and hands the argument back
 * through a pointer the caller may leave out.
 */
#include "app/SceneCatalogue.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(SceneCatalogue, FindsNamesWithTheArgumentsTheirEntriesAccept) {
  // Starts non-empty, so the check below proves that a find without an argument clears it.
  std::string argument = "untouched";
  const SceneEntry* standin = SceneCatalogue::find("standin", &argument);
  ASSERT_NE(standin, nullptr);
  EXPECT_EQ(standin->name, "standin");
  EXPECT_EQ(argument, "");
  EXPECT_FALSE(standin->withStartUp);  // an engine fixture, it runs without the game
  for (const char* bad : {"standin:1", "standin:", "Standin", "", "home:x", "nowhere"})
    EXPECT_EQ(SceneCatalogue::find(bad), nullptr) << bad;
  EXPECT_NE(SceneCatalogue::names().find("standin"), std::string::npos);
}

TEST(SceneCatalogue, NumberedArgumentsStayInTheirRange) {
  // Both ends count as inside, and the whole text must be a plain integer.
  const auto character = acceptsNumber(1, 3);
  for (const char* good : {"1", "2", "3"}) EXPECT_TRUE(character(good)) << good;
  for (const char* bad : {"0", "4", "", "1.0", "2x", "-1", " 2"}) EXPECT_FALSE(character(bad)) << bad;
  EXPECT_TRUE(acceptsNoArgument(""));
  EXPECT_FALSE(acceptsNoArgument("1"));
}

}  // namespace
}  // namespace app
