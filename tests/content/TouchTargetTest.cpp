// What a child's finger meets: every button at least 88 frame pixels each way on the iPhone classes
// (one pixel a point there), and every sidebar icon drawn inside the middle 92 of its 96 points, so that
// the selected one, enlarged by 1.2, still fits the sidebar's strip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/Texture.h"

namespace {

const std::string RESOLUTION = std::string(SALON_BINARY_DIR) + "/assets/iPhone/";

struct Entry {
  int width = 0, height = 0;
  std::string what;
};

// Reads the manifest from the source tree, so the size check works without generated pictures. A
// line holds a path, a tab, the width, the height, then free text. A line without two numbers
// after its path is skipped, and when a path comes twice the later line wins. A file that does not
// open gives an empty map, on which at() in the size check throws.
std::map<std::string, Entry> manifest() {
  std::map<std::string, Entry> entries;
  std::ifstream in(std::string(SALON_SOURCE_DIR) + "/tools/content/manifest.tsv");
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string path;
    Entry e;
    // The path ends at the first tab, so it may hold spaces; >> then skips the white space before
    // each number.
    if (!std::getline(fields, path, '\t') || !(fields >> e.width >> e.height)) continue;
    // Drops the one separator after the height. Left in, it would begin the text, and the sidebar
    // test's search for a leading "icon" would miss.
    fields.ignore(1);
    std::getline(fields, e.what);
    entries[path] = e;
  }
  return entries;
}

TEST(TouchTargets, EveryButtonAChildTapsIsAtLeast88PointsEachWayOnTheIphoneClasses) {
  const char* buttons[] = {"menu/4.png",
                           "menu/5.png",
                           "menu/7.png",
                           "menu/8.png",
                           "menu/9.png",
                           "menu/10.png",
                           "menu/11.png",
                           "menu/12.png",
                           "menu/13.png",
                           "menu/14.png",
                           "menu/15.png",
                           "menu/16.png",
                           "menu/18.png",
                           "menu/19.png",
                           "menu/20.png",
                           "menu/21.png",
                           "menu/22.png",
                           "menu/23.png",
                           "menu/24.png",
                           "menu/25.png",
                           "menu/26.png",
                           "menu/27.png",
                           "menu/share/1.png",
                           "menu/share/2.png",
                           "menu/rateus/QEV/close.png",
                           "menu/rateus/QEV/rate.png",
                           "menu/rateus/ZUM/close.png",
                           "menu/rateus/ZUM/rate.png",
                           "moregames/mg.png",
                           "moregames/close.png",
                           "moregames/QEV/iphone/free.png",
                           "moregames/QEV/landscape/iphone/free.png",
                           "moregames/ZUM/iphone/free.png",
                           "moregames/ZUM/landscape/iphone/free.png",
                           "gate/close.png",
                           "home/2.png"};
  const auto entries = manifest();
  // The bench's next arrow is 88 high; its corner lies 69 points from the frame's edge, so its touch
  // box reaches 88 wide to the left of the picture instead.
  EXPECT_GE(entries.at("menu/28.png").height, 88);
  for (const char* button : buttons) {
    SCOPED_TRACE(button);
    const auto found = entries.find(button);
    // ASSERT leaves the test at once, so the end iterator is not dereferenced below.
    ASSERT_NE(found, entries.end()) << "not in the manifest";
    EXPECT_GE(found->second.width, 88);
    EXPECT_GE(found->second.height, 88);
  }
}

TEST(TouchTargets, SidebarIconsAreDrawnInsideTheirMiddle92Points) {
  if (!std::filesystem::exists(RESOLUTION + "menu/18.png")) GTEST_SKIP() << "no generated content";
  int icons = 0;
  for (const auto& [path, e] : manifest()) {
    // rfind from position 0 can match only at the start of the text. menu/18.png is let in by its
    // path, whatever its text, but must still be 96 by 96.
    if (e.width != 96 || e.height != 96 || (e.what.rfind("icon", 0) != 0 && path != "menu/18.png")) continue;
    SCOPED_TRACE(path);
    engine::TexturePtr t = engine::Texture::loadFile(RESOLUTION + path);
    ASSERT_TRUE(t);
    ++icons;
    // The margin in the loaded picture's own pixels: 96 wide gives (96 - 92) / 2 = 2, 192 wide
    // gives (192 - 184) / 2 = 4. It serves for the height too, since the chosen entries are
    // square.
    const int margin = (t->getPixelsWide() - 92 * t->getPixelsWide() / 96) / 2;
    int outside = 0;
    for (int y = 0; y < t->getPixelsHigh(); ++y)
      for (int x = 0; x < t->getPixelsWide(); ++x) {
        const bool inner =
            x >= margin && y >= margin && x < t->getPixelsWide() - margin && y < t->getPixelsHigh() - margin;
        // Alpha of 1 or 2 out of 255 is let pass as too faint to count as drawn.
        outside += !inner && (t->data()[y * t->getPixelsWide() + x] >> 24) > 2;
      }
    EXPECT_EQ(outside, 0) << "pixels drawn in the outer margin";
  }
  // Without this count, a filter that matched nothing would let the test pass with no picture
  // looked at.
  EXPECT_GT(icons, 200);
}

}  // namespace
