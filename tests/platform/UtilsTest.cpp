/*
 * These tests drive the static helpers of Utils and the Analytics session against real files and a
 * recorded trace. Each case first sets up its surroundings through PlatformFixture (search paths,
 * files, installed options), then calls the helper, then compares the answer or the trace. Results
 * with no return value, such as a refused address, are read back with tracedOf, which picks the
 * entries of one kind, or from the raw traced lines.
 */
#include <algorithm>

#include "PlatformFixture.h"
#include "engine/Director.h"
#include "platform/Analytics.h"
#include "platform/AudioEngine.h"
#include "platform/Utils.h"

using platform::Utils;

namespace {

using UtilsFilesTest = PlatformFixture;

TEST_F(UtilsFilesTest, FileExistsThroughSearchPathsOrUnderTheWritableDirectory) {
  // The two roots overlap on purpose: home/1.png is found only through the first and app.csv only
  // through the second, so the lookup has to go through the whole list.
  engine::FileUtils::getInstance().addSearchPath("assets/iPhone");
  engine::FileUtils::getInstance().addSearchPath("assets");
  writeFile(resource("assets/app.csv"), "key,value\n");
  writeFile(resource("assets/iPhone/home/1.png"), "png");
  const std::string writable = engine::FileUtils::getInstance().getWritablePath();
  writeFile(writable + "icon-1.png", "icon");

  const struct {
    std::string path;
    bool exists;
  } cases[] = {
      {"app.csv", true},
      {"home/1.png", true},
      {"assets.pak", false},
      {writable + "icon-1.png", true},
      {writable + "icon-2.png", false},
      {"home", false},  // a folder is not a file
      {"", false},
  };
  // The path is streamed into the message so that a failure names its row of the table.
  for (const auto& c : cases) EXPECT_EQ(Utils::isFileExist(c.path), c.exists) << c.path;
}

TEST_F(UtilsFilesTest, FileDataHoldsTheWholeFileUntilReleased) {
  engine::FileUtils::getInstance().addSearchPath("assets");
  // The explicit length is needed because a plain C string would end at the embedded NUL, after 27
  // bytes. Counting 31 bytes keeps the NUL and stops after the last c, so the file has no final
  // newline.
  const std::string content = std::string("key,iphone,ipad\nbanner ad,a\0b,c\n", 31);
  writeFile(resource("assets/app.csv"), content);
  auto data = Utils::getFileData("app.csv");
  EXPECT_TRUE(data->isFound());
  EXPECT_EQ(data->getData(), content);
  data->release();
  EXPECT_TRUE(data->getData().empty());

  auto missing = Utils::getFileData("none.csv");
  // A missing file still yields an object; this has to be an ASSERT, since the next lines
  // dereference it.
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->isFound());
  EXPECT_EQ(missing->getData(), "");
  // Comparing the whole list also proves that the successful read of app.csv left no "missing"
  // entry.
  EXPECT_EQ(tracedOf("missing"), std::vector<std::string>{"none.csv"});
}

using UtilsServicesTest = PlatformFixture;

TEST_F(UtilsServicesTest, OnlyWebAddressesAreOpened) {
  for (const char* url :
       {"https://example.com/more?x=1", "HTTP://example.com", "itms-apps://itunes.apple.com/app/id1",
        "file:///etc/passwd", "javascript:alert(1)", "https://example.com/\nrm -rf"})
    Utils::sharedUtils()->openURL(url);
  Utils::rateUsGP();
  // Order and number of entries both count. The scheme is matched without regard to case, and the
  // line break inside an address is traced as a backslash and an n, which keeps the entry on one
  // line.
  EXPECT_EQ(tracedOf("url"), (std::vector<std::string>{
                                 "https://example.com/more?x=1\topened",
                                 "HTTP://example.com\topened",
                                 "itms-apps://itunes.apple.com/app/id1\trefused",
                                 "file:///etc/passwd\trefused",
                                 "javascript:alert(1)\trefused",
                                 "https://example.com/\\nrm -rf\trefused",
                                 "market://details?id=salon\trefused",
                             }));
}

// An address that has a query comes back unchanged and one without gains a bare question mark, so
// catalogue.json ends up as catalogue.json?&format=json. An empty address stays empty.
TEST_F(UtilsServicesTest, CatalogueAddressAlwaysCarriesAQueryString) {
  // The game appends "&format=json" to it.
  const struct {
    std::string given, answered;
  } cases[] = {{"http://127.0.0.1:9/catalogue?game=salon", "http://127.0.0.1:9/catalogue?game=salon"},
               {"http://127.0.0.1:9/catalogue.json", "http://127.0.0.1:9/catalogue.json?"},
               {"", ""}};
  for (const auto& c : cases) {
    platform::Options options;
    options.catalogueURL = c.given;
    // Installing again for each row puts that row's options in force before the address is asked
    // for.
    platform::install(options);
    EXPECT_EQ(Utils::moreGamesURL(), c.answered) << c.given;
  }
}

TEST_F(UtilsServicesTest, PauseAndResumeHoldTheDirectorAndTheMusic) {
  writeFile(resource("music.wav"), "RIFF");
  auto& audio = platform::AudioEngine::getInstance();
  audio.playBackgroundMusic("music.wav");
  Utils::pauseGame();
  EXPECT_TRUE(engine::Director::getInstance().isPaused());
  Utils::resumeGame();
  EXPECT_FALSE(engine::Director::getInstance().isPaused());
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  // Whole trace lines are compared, so a pause that is traced twice fails just like one that is
  // not traced.
  EXPECT_EQ(std::count(traced.begin(), traced.end(), "pause"), 1);
  EXPECT_EQ(std::count(traced.begin(), traced.end(), "resume"), 1);
}

TEST_F(UtilsServicesTest, AnalyticsSessionIsTracedWithoutItsKey) {
  platform::Analytics::startSession(std::nullopt);
  EXPECT_FALSE(platform::Analytics::isSessionStarted());
  platform::Analytics::startSession(std::string("SECRETKEY123"));
  EXPECT_TRUE(platform::Analytics::isSessionStarted());
  EXPECT_EQ(tracedOf("analytics"),
            (std::vector<std::string>{"startSession\tkey=absent", "startSession\tkey=given"}));
  // Every traced line is searched, not just the analytics ones, so the key may not turn up under
  // another kind either.
  for (const auto& line : traced) EXPECT_EQ(line.find("SECRETKEY123"), std::string::npos);
}

}  // namespace
