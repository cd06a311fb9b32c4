/*
 * Checks that saveToPhotosAlbum copies an image into the pictures folder under a new numbered name
 * and reports the result by an event at the next frame. It covers a finished file, one that the
 * background ImageWriter is still producing, and one that doesn't exist. Each test compares the
 * event, the copied bytes and the photo trace.
 */
#include "PlatformFixture.h"

#include <thread>

#include "engine/ImageWriter.h"
#include "engine/Texture.h"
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
  // Overwrites the same source before any frame runs, so the first copy must hold the content as
  // it was when its save was called.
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

// The save popup hands the photo over while it is still being written behind the game: the album gets
// the whole file, copied behind the game too, and the answer comes on the game thread at a frame after.
TEST_F(PhotoAlbumTest, APhotoStillBeingWrittenIsCopiedWholeOnceWrittenAndAnsweredOnTheGameThread) {
  auto& writer = engine::ImageWriter::getInstance();
  // The writer is shared by the whole process, so the mode is switched back before the test ends.
  writer.setBackground(true);
  auto picture = engine::Texture::create(900, 700);
  // The unsigned product wraps and the shift leaves 24 bits, so alpha stays 255: i = 1 gives
  // 0xff9e3779. Such noisy pixels compress badly, which makes for a large file.
  for (int i = 0; i < 900 * 700; ++i) picture->data()[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  const std::string shot = engine::FileUtils::getInstance().getWritablePath() + "screenshot.jpg";
  ASSERT_TRUE(writer.write(picture, shot, engine::ImageFormat::JPEG));
  std::vector<std::string> events;
  std::thread::id answeredOn;
  Utils::sharedUtils()->saveToPhotosAlbum(shot, [&](const std::string& event) {
    events.push_back(event);
    answeredOn = std::this_thread::get_id();
  });
  // Finishing the write must not fire the callback by itself; only the frame below does.
  writer.wait();
  EXPECT_TRUE(events.empty()) << "the answer comes at a frame";
  nextFrame();
  writer.setBackground(false);
  EXPECT_EQ(events, std::vector<std::string>{"saveToPhotosAlbumSuccess"});
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
  const std::string written = readFile(shot);
  // readFile returns an empty string for a file it can't open, so without this check two missing
  // files would compare as equal.
  EXPECT_GT(written.size(), 1000u);
  EXPECT_EQ(readFile(path("pictures/screenshot-1.jpg")), written);
  EXPECT_EQ(tracedOf("photo"), std::vector<std::string>{shot + "\tsaved"});
}

TEST_F(PhotoAlbumTest, MissingImageFailsWithAnotherEvent) {
  std::string event;
  const std::string missing = path("writable/none.jpg");
  Utils::sharedUtils()->saveToPhotosAlbum(missing, [&](const std::string& e) { event = e; });
  nextFrame();
  // The failure event's exact name is left open; it only has to be non-empty and differ from
  // success.
  EXPECT_NE(event, "saveToPhotosAlbumSuccess");
  EXPECT_FALSE(event.empty());
  EXPECT_EQ(tracedOf("photo"), std::vector<std::string>{missing + "\tfailed"});
}

}  // namespace
