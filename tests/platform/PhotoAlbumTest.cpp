#include "PlatformFixture.h"
#include "platform/Utils.h"

using platform::Utils;

namespace {

using PhotoAlbumTest = PlatformFixture;

TEST_F(PhotoAlbumTest, EverySaveIsANewCopyInThePicturesFolder) {
  const std::string shot = engine::FileUtils::getInstance().getWritablePath() + "screenshot.jpg";
  writeFile(shot, "first look");
  std::vector<std::string> events;
  auto record = [&](const std::string& event) { events.push_back(event); };
  Utils::sharedUtils()->saveToPhotosAlbum(shot, record);
  writeFile(shot, "second look");
  Utils::sharedUtils()->saveToPhotosAlbum(shot, record);
  EXPECT_TRUE(events.empty()) << "the answer comes at the next frame";
  nextFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"saveToPhotosAlbumSuccess", "saveToPhotosAlbumSuccess"}));

  const std::string first = path("pictures/screenshot-1.jpg"), second = path("pictures/screenshot-2.jpg");
  EXPECT_EQ(readFile(first), "first look");
  EXPECT_EQ(readFile(second), "second look");
  // The trace names the image the game handed over, as on failure.
  EXPECT_EQ(tracedOf("photo"), (std::vector<std::string>{shot + "\tsaved", shot + "\tsaved"}));
}

TEST_F(PhotoAlbumTest, MissingImageFailsWithAnotherEvent) {
  std::string event;
  const std::string missing = path("writable/none.jpg");
  Utils::sharedUtils()->saveToPhotosAlbum(missing, [&](const std::string& e) { event = e; });
  nextFrame();
  EXPECT_NE(event, "saveToPhotosAlbumSuccess");
  EXPECT_FALSE(event.empty());
  EXPECT_EQ(tracedOf("photo"), std::vector<std::string>{missing + "\tfailed"});
}

}  // namespace
