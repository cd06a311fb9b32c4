// Every committed input script says on its first line how it is run from the repository root, and the
// tests that run it take their options from there: the line must be one the program accepts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScriptedRun.h"
#include "app/CommandLine.h"
#include "app/SceneCatalogue.h"

namespace {

namespace fs = std::filesystem;

TEST(ScriptCommandLine, EveryScriptsFirstLineRunsItselfWithOptionsTheProgramAccepts) {
  const fs::path source = SALON_SOURCE_DIR;
  int scripts = 0;
  for (const auto& entry : fs::directory_iterator(source / "tests/app/scripts")) {
    if (entry.path().extension() != ".txt") continue;
    ++scripts;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const auto words = salon::testing::commandLineOf(name);
    ASSERT_FALSE(words.empty()) << "not of the form '# build/salon --headless ... --script PATH'";
    const auto parsed = app::parseCommandLine(words);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const auto& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptPath, "tests/app/scripts/" + name) << "it names itself, from the repository root";
    EXPECT_TRUE(fs::is_regular_file(source / o.scriptPath));
    if (!o.sceneName.empty()) EXPECT_NE(app::SceneCatalogue::find(o.sceneName), nullptr) << o.sceneName;
    // The README's build finds its content and folders by itself; only a catalogue server is the reader's.
    EXPECT_TRUE(o.resourcesDir.empty() && o.writableDir.empty() && o.picturesDir.empty());
    EXPECT_TRUE(o.catalogueURL.empty() || o.catalogueURL == "URL") << o.catalogueURL;
  }
  EXPECT_GT(scripts, 0);
}

}  // namespace
