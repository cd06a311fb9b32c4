/*
 * Builds a small tree of files in a temporary folder and checks how FileUtils resolves names,
 * reads files, prepares the writable folder and splits paths. The fixture points the FileUtils
 * singleton at that tree and resets it before and after each of its tests, so that no root or
 * search path carries over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/FileUtils.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileUtils::reset();
    // The process id keeps test processes running side by side out of each other's folder; a
    // leftover under the same id is removed first.
    root = fs::temp_directory_path() / ("salon-files-" + std::to_string(::getpid()));
    fs::remove_all(root);
    write("assets/common.txt", "common");
    // The two copies of both.txt differ in content, so a read shows which folder won.
    write("assets/both.txt", "from assets");
    write("assets/iPhone/both.txt", "from iPhone");
    write("assets/iPhone/home/2.png", "png");
    write("top.txt", "top");
    files().setResourceRoot(root.string());
    files().addSearchPath("assets");
    files().addSearchPath("assets/iPhone");
  }
  void TearDown() override {
    fs::remove_all(root);
    FileUtils::reset();
  }
  void write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    // The stream is a temporary, closed at the end of the statement, so the text is written out
    // before a test reads it.
    std::ofstream(root / rel) << text;
  }
  FileUtils& files() { return FileUtils::getInstance(); }
  fs::path root;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
  struct {
    const char* name;
    std::string expected;  // relative to the root, "" when nothing has it
  } cases[] = {
      {"common.txt", "assets/common.txt"},
      {"both.txt", "assets/both.txt"},  // the first search path wins
      {"home/2.png", "assets/iPhone/home/2.png"},
      {"top.txt", "top.txt"},
      {"nowhere.png", ""},
      {"assets", ""},  // a folder is not a file
      {"", ""},
  };
  for (auto& c : cases) {
    std::string want = c.expected.empty() ? "" : (root / c.expected).string();
    EXPECT_EQ(files().fullPathForFilename(c.name), want) << c.name;
    EXPECT_EQ(files().isFileExist(c.name), !c.expected.empty()) << c.name;
  }
  // An absolute path skips the search paths, but still gives an empty result when the file does
  // not exist.
  std::string absolute = (root / "top.txt").string();
  EXPECT_EQ(files().fullPathForFilename(absolute), absolute);
  EXPECT_EQ(files().fullPathForFilename((root / "gone.txt").string()), "");
}

TEST_F(FileUtilsTest, ReadsWholeFilesThroughTheSearchPaths) {
  EXPECT_EQ(files().getStringFromFile("both.txt"), "from assets");
  EXPECT_EQ(files().getStringFromFile("home/2.png"), "png");
  EXPECT_EQ(files().getStringFromFile("missing.txt"), std::nullopt);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithASeparator) {
  // Neither data nor the folder inside it exists yet, so setWritablePath has to create both
  // levels.
  std::string dir = (root / "data" / "salon").string();
  files().setWritablePath(dir);
  EXPECT_EQ(files().getWritablePath(), dir + "/");
  EXPECT_TRUE(fs::is_directory(dir));
  // A separator that is already there is not doubled.
  files().setWritablePath(dir + "/");
  EXPECT_EQ(files().getWritablePath(), dir + "/");
}

TEST(FileUtilsPaths, DirectoryOfKeepsTheTrailingSeparator) {
  EXPECT_EQ(FileUtils::directoryOf("particles/steam.plist"), "particles/");
  EXPECT_EQ(FileUtils::directoryOf("/abs/dir/file.png"), "/abs/dir/");
  // With no folder the result is empty rather than a dot, so a file name can be appended to it in
  // every case.
  EXPECT_EQ(FileUtils::directoryOf("bare.png"), "");
}

}  // namespace
}  // namespace engine::testing
