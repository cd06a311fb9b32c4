// The cross-promotion catalogue: what makes a document acceptable, the icon cache, escapes, and the
// refresh's states, against a real HTTP server.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "MoreGamesFixture.h"
#include "platform/Platform.h"

namespace menus::testing {
namespace {

using nlohmann::json;

// Runs refreshes of a catalogue against the fixture's local server and checks the resulting state,
// the log, the cached files and the requests counted for each path. A test registers its answers
// first, then creates a catalogue and calls refresh; frames deliver the document, and after it the
// icons. Tests that look at a state in between step the frames themselves, the others let
// refreshed() run to the end. A path without a registered answer gets a 404, which is how a
// failing icon is made. Serving a path again replaces its answer, while its request count goes on.
class MoreGamesDataTest : public MoreGamesTest {
 protected:
  // The server's port is chosen at run time, so the icon address has to go through url().
  json game(const std::string& name, const std::string& iconPath) const {
    return {{"name", name},
            {"icon", url(iconPath)},
            {"url", "https://example.org/" + name},
            {"bundle_id", "org.example." + name},
            {"description", "a game"}};
  }
  // A list, also of one game (a json of one braced element would be that element).
  void serveCatalogue(const std::string& path, const std::vector<json>& apps) {
    json doc = json::object();
    // Set before the loop, so that an empty list is sent as an empty "apps" array and not left
    // out.
    doc["apps"] = json::array();
    for (const auto& app : apps) doc["apps"].push_back(app);
    serve(path, {200, "application/json", doc.dump()});
  }
  // Gives an empty text for a game without a cached icon. The catalogue must have its list and i
  // must be inside it, as neither is checked here.
  static std::string iconFileOf(const MoreGamesData& catalogue, size_t i) {
    const auto& app = (*catalogue.apps())[i];
    return app.contains("icon_file") ? app["icon_file"].get<std::string>() : "";
  }
};

// A valid document is refused for its status or its content type alone. The parse error covers
// more than undecodable text: a bare text, an array and an "apps" that is an object are all
// well-formed JSON of the wrong shape.
TEST_F(MoreGamesDataTest, StatusContentTypeAndBodyDecideWhetherADocumentIsTaken) {
  const struct {
    const char* name;
    Served answer;
    const char* errorLine;  // nullptr: the document is taken
  } cases[] = {
      {"json with a character set", {200, "application/json; charset=utf-8", R"({"apps":[]})"}, nullptr},
      {"plain text", {200, "text/plain", R"({"apps":[]})"}, "not application/json Content-Type error."},
      {"not found", {404, "application/json", R"({"apps":[]})"}, "non-200 HTTP code error."},
      {"server error", {500, "application/json", ""}, "non-200 HTTP code error."},
      {"undecodable", {200, "application/json", "{\"apps\": ["}, "JSON data parse error."},
      {"a bare text", {200, "application/json", "\"apps\""}, "JSON data parse error."},
      {"an array", {200, "application/json", "[1, 2]"}, "JSON data parse error."},
      {"apps not a list", {200, "application/json", R"({"apps": {"name": "x"}})"}, "JSON data parse error."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The log runs on through the cases, so a line left by an earlier one could satisfy the checks
    // below.
    log.clear();
    serve("/catalogue", c.answer);
    auto catalogue = refreshed("/catalogue");
    EXPECT_FALSE(catalogue->isRefreshing());
    EXPECT_TRUE(logged("More Games HTTP code: " + std::to_string(c.answer.status)));
    if (c.errorLine) {
      EXPECT_TRUE(logged(c.errorLine));
      EXPECT_FALSE(catalogue->isReady());
      EXPECT_TRUE(catalogue->hasError());
      EXPECT_FALSE(catalogue->getData()) << "a failed document is dropped";
      EXPECT_FALSE(
          logged("More Games data done with error, may initiate a refresh call to resolve the problem."))
          << "without a document no icon chain runs";
    } else {
      EXPECT_TRUE(catalogue->isReady());
      EXPECT_FALSE(catalogue->hasError());
      // An empty list is still a list, unlike the missing document of a failed refresh. The check
      // has to stop the test, since the next line dereferences the result.
      ASSERT_TRUE(catalogue->apps());
      EXPECT_TRUE(catalogue->apps()->empty());
    }
  }
}

TEST_F(MoreGamesDataTest, ARefreshLogsEachStepAndCachesTheIcons) {
  serveIcon("/icons/a.png", 10, 10);
  serveIcon("/icons/b.png", 12, 12);
  serveCatalogue("/catalogue", {game("Alpha", "/icons/a.png"), game("Beta", "/icons/b.png?v=2")});
  auto catalogue = MoreGamesData::create(url("/catalogue?game=salon&format=json"));
  catalogue->refresh();
  // Only the request has gone out so far. The answer is delivered in a frame, so there is no
  // document yet.
  EXPECT_TRUE(catalogue->isRefreshing());
  EXPECT_FALSE(catalogue->getData());
  // The limit of ten frames keeps a refresh that never ends from hanging the test; the assertion
  // below then reports it.
  for (int i = 0; i < 10 && catalogue->isRefreshing(); ++i) gameFrames(1);

  ASSERT_TRUE(catalogue->isReady());
  // httplib matches the path without its query; the cache name keeps the query.
  const std::string a = writable + "a.png", b = writable + "b.png?v=2";
  // The cached name is the last segment of the icon's address, put behind the writable directory.
  EXPECT_EQ(iconFileOf(*catalogue, 0), a);
  EXPECT_EQ(iconFileOf(*catalogue, 1), b);
  EXPECT_TRUE(std::filesystem::is_regular_file(a));
  EXPECT_TRUE(std::filesystem::is_regular_file(b));

  // Three lines for the document (request, status, header), two for each of the two icons and one
  // closing dump: 3 + 4 + 1 = 8. It must hold before the lines are read by index.
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[0],
            "HTTP request to " + url("/catalogue?game=salon&format=json") + " sent, waiting for response...");
  EXPECT_EQ(log[1], "More Games HTTP code: 200");
  // Searching backwards from position 0 can only match at the start, so this is a prefix test. The
  // headers after the status line are left open.
  EXPECT_EQ(log[2].rfind("More Games HTTP response header:\nHTTP/1.1 200 OK", 0), 0u) << log[2];
  // Without the three document lines and the closing dump, the four icon lines remain. Their order
  // shows that the second download starts after the first icon is saved.
  const std::vector<std::string> chain(log.begin() + 3, log.end() - 1);
  EXPECT_EQ(chain, (std::vector<std::string>{
                       "downloading " + url("/icons/a.png") + " as ... a.png",
                       "URL " + url("/icons/a.png") + " saved to file " + a,
                       "downloading " + url("/icons/b.png?v=2") + " as ... b.png?v=2",
                       "URL " + url("/icons/b.png?v=2") + " saved to file " + b,
                   }));
  const std::string& inspect = log.back();
  ASSERT_EQ(inspect.rfind("More Games is ready, JSON inspect:\n", 0), 0u) << inspect;
  // The text from the first line break on is the dump itself, and the parser skips the leading
  // break. Equality with the catalogue's document shows that the dump was cut nowhere and was
  // taken after the icon paths were added.
  EXPECT_EQ(json::parse(inspect.substr(inspect.find('\n'))), *catalogue->getData());
  EXPECT_NE(inspect.find("icon_file"), std::string::npos);
}

// Whether an icon is cached is decided by its file name alone, not by its full address or by what
// the file holds.
TEST_F(MoreGamesDataTest, AnIconInTheCacheIsNotRequestedAgainAndSharedNamesShareOneFile) {
  serveIcon("/icons/cached.png", 10, 10);
  serveIcon("/a/same.png", 10, 10);
  serveIcon("/b/same.png", 20, 20);
  // Opening a file for writing does not create its directory, so the directory has to be there
  // first.
  std::filesystem::create_directories(writable);
  // The text is no picture, which shows that the cached file is not examined. The temporary stream
  // closes at the end of the statement, so the file is complete before the refresh.
  std::ofstream(writable + "cached.png") << "the picture of an earlier run";
  serveCatalogue("/catalogue",
                 {game("Old", "/icons/cached.png"), game("One", "/a/same.png"), game("Two", "/b/same.png")});

  auto catalogue = refreshed("/catalogue");

  ASSERT_TRUE(catalogue->isReady());
  EXPECT_EQ(hits("/icons/cached.png"), 0) << "even though the server's picture has changed";
  EXPECT_EQ(readFile(writable + "cached.png"), "the picture of an earlier run");
  EXPECT_TRUE(logged("file cache for URL " + url("/icons/cached.png") + " is found, no download required"));
  // Both addresses end in same.png. The first download leaves that file behind and the other game
  // finds it, so the two paths together see one request.
  EXPECT_EQ(hits("/a/same.png") + hits("/b/same.png"), 1);
  EXPECT_EQ(iconFileOf(*catalogue, 1), writable + "same.png");
  EXPECT_EQ(iconFileOf(*catalogue, 2), writable + "same.png");
}

TEST_F(MoreGamesDataTest, AHugeListIsCutToItsFirstHundredGamesTakenWithinOneAnswer) {
  // Deep enough that a chain calling itself once per cached icon would overflow the stack, and big
  // enough that taking every game would cost the popup gigabytes.
  std::filesystem::create_directories(writable);
  std::ofstream(writable + "same.png") << "cached";
  // All the games name the one icon that is already cached, so the document is the only thing to
  // request.
  std::vector<json> many(30000, json{{"name", "Same"}, {"icon", url("/icons/same.png")}});
  serveCatalogue("/catalogue", many);
  auto catalogue = MoreGamesData::create(url("/catalogue"));
  catalogue->refresh();
  // One frame is enough: the document arrives in it, and with every icon cached the chain runs to
  // its end in the same answer.
  gameFrames(1);
  EXPECT_TRUE(catalogue->isReady());
  ASSERT_EQ(catalogue->apps()->size(), 100u);
  // Index 99 is the last game kept, so the chain got through the whole shortened list.
  EXPECT_EQ(iconFileOf(*catalogue, 99), writable + "same.png");
  EXPECT_EQ(hits("/icons/same.png"), 0);
  EXPECT_EQ(traced("catalogue"), (std::vector<std::string>{"catalogue\tcapped\tapps=30000\tkept=100"}));
  // The log's dump stays readable and short, and says it was cut.
  const std::string& inspect = log.back();
  ASSERT_EQ(inspect.rfind("More Games is ready, JSON inspect:\n{\n  \"apps\": [", 0), 0u) << inspect.substr(0, 80);
  // Each kept game's icon line alone takes more than fifty characters, so a full dump of the
  // hundred would pass this bound.
  EXPECT_LT(inspect.size(), 5000u);
  EXPECT_NE(inspect.find("\n... (cut: "), std::string::npos);
}

TEST_F(MoreGamesDataTest, ADocumentNestedDeeperThanSixtyFourIsADecodingError) {
  // The surrounding object is the first level, so depth - 1 arrays are put inside it: nested(64)
  // is one object around 63 arrays, the deepest document that is still taken.
  const auto nested = [](int depth) {
    return R"({"apps": [], "extra": )" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
  };
  const struct {
    std::string body;
    bool taken;
  } cases[] = {
      {nested(64), true},
      {nested(65), false},
      {nested(100000), false},
      // Brackets inside texts are no nesting, escaped quotes do not end a text.
      {R"({"apps": [], "note": "\"[[[[)" + std::string(100, '[') + "\"}", true},
  };
  for (const auto& c : cases) {
    // Shortened because the deepest body is about two hundred thousand characters long.
    SCOPED_TRACE(c.body.substr(0, 40));
    log.clear();
    serve("/catalogue", {200, "application/json", c.body});
    auto catalogue = refreshed("/catalogue");
    EXPECT_EQ(catalogue->isReady(), c.taken);
    EXPECT_EQ(logged("JSON data parse error."), !c.taken);
  }
  // Only the log is cleared between the cases, so the trace holds both refusals in order and
  // nothing for the documents taken. The depth of 100000 shows that counting goes on past the
  // limit.
  EXPECT_EQ(traced("catalogue"),
            (std::vector<std::string>{"catalogue\trefused\tdepth=65", "catalogue\trefused\tdepth=100000"}));
}

// The icon of the second game is not registered at first, so the server answers it with a 404.
TEST_F(MoreGamesDataTest, AFailedIconFailsTheCatalogueAndOnlyItIsFetchedByTheNextRefresh) {
  serveIcon("/icons/1.png", 10, 10);
  serveIcon("/icons/3.png", 10, 10);
  serveCatalogue("/catalogue",
                 {game("One", "/icons/1.png"), game("Two", "/icons/2.png"), game("Three", "/icons/3.png")});

  auto catalogue = refreshed("/catalogue");
  EXPECT_FALSE(catalogue->isReady());
  EXPECT_TRUE(catalogue->hasError());
  EXPECT_TRUE(logged("download failed for URL " + url("/icons/2.png")));
  EXPECT_EQ(iconFileOf(*catalogue, 1), "");
  EXPECT_EQ(iconFileOf(*catalogue, 2), writable + "3.png") << "the chain goes on after a failure";
  EXPECT_FALSE(std::filesystem::exists(writable + "2.png")) << "an error page is no icon";
  EXPECT_EQ(log.back(),
            "More Games data done with error, may initiate a refresh call to resolve the problem.");

  serveIcon("/icons/2.png", 10, 10);
  // The same catalogue starts over with its document, then finds 1.png and 3.png in the cache.
  // Only 2.png is requested, which makes its count 1 + 1 = 2 while the others stay at 1.
  catalogue->refresh();
  for (int i = 0; i < 10 && catalogue->isRefreshing(); ++i) gameFrames(1);
  EXPECT_TRUE(catalogue->isReady());
  EXPECT_EQ(hits("/catalogue"), 2) << "the document is fetched again";
  EXPECT_EQ(hits("/icons/1.png"), 1);
  EXPECT_EQ(hits("/icons/2.png"), 2);
  EXPECT_EQ(hits("/icons/3.png"), 1);
}

TEST_F(MoreGamesDataTest, AnEmptyListIsReadyAtTheDocumentsAnswer) {
  // The braces make an empty vector here, so the document carries an empty list.
  serveCatalogue("/catalogue", {});
  auto catalogue = MoreGamesData::create(url("/catalogue"));
  catalogue->refresh();
  gameFrames(1);
  EXPECT_TRUE(catalogue->isReady());
  // With no icons to fetch, the refresh ends in the frame that delivers the document and leaves no
  // request behind.
  EXPECT_FALSE(platform::hasRequestsInFlight());
  EXPECT_EQ(log.back(), "More Games is ready, JSON inspect:\n{\n  \"apps\": []\n}");
}

TEST_F(MoreGamesDataTest, ARefreshAskedForDuringARefreshChangesNothing) {
  serveIcon("/icons/1.png", 10, 10);
  serveCatalogue("/catalogue", {game("One", "/icons/1.png")});
  auto catalogue = MoreGamesData::create(url("/catalogue"));
  catalogue->refresh();
  // Removes the first refresh's own line about the request sent, so that only the second call's
  // line is left to compare.
  log.clear();
  catalogue->refresh();
  EXPECT_EQ(log, std::vector<std::string>{"More Games is already fetching data."});
  EXPECT_TRUE(catalogue->isRefreshing());

  // Also while the icons come in.
  gameFrames(1);
  // The document has arrived and the icon is still on its way. Were the refresh over by now, the
  // next call would start a new one and the check would test something else.
  ASSERT_TRUE(catalogue->isRefreshing());
  log.clear();
  catalogue->refresh();
  EXPECT_EQ(log, std::vector<std::string>{"More Games is already fetching data."});
  ASSERT_TRUE(catalogue->getData()) << "the document being completed is kept";

  for (int i = 0; i < 10 && catalogue->isRefreshing(); ++i) gameFrames(1);
  EXPECT_TRUE(catalogue->isReady());
  EXPECT_EQ(hits("/catalogue"), 1);
  EXPECT_EQ(hits("/icons/1.png"), 1);
}

// From the call until its answer the catalogue is neither ready nor failed, so a caller has to
// tell three states apart.
TEST_F(MoreGamesDataTest, ErrorsAreClearedWhileARefreshRuns) {
  serve("/catalogue", {500, "application/json", ""});
  auto catalogue = refreshed("/catalogue");
  ASSERT_TRUE(catalogue->hasError());
  serveCatalogue("/catalogue", {});
  catalogue->refresh();
  EXPECT_FALSE(catalogue->hasError());
  EXPECT_FALSE(catalogue->isReady());
  gameFrames(1);
  EXPECT_TRUE(catalogue->isReady());
}

// The failure is set inside refresh itself, before any frame runs: an address without a scheme and
// the file and ftp schemes are refused without a log line.
TEST_F(MoreGamesDataTest, AnAddressThatIsNoWebAddressFailsAtOnceWithoutARequest) {
  for (const std::string address : {"&format=json", "file:///etc/passwd?&format=json", "ftp://127.0.0.1/x"}) {
    SCOPED_TRACE(address);
    log.clear();
    trace.clear();
    auto catalogue = MoreGamesData::create(address);
    catalogue->refresh();
    EXPECT_TRUE(catalogue->hasError());
    EXPECT_FALSE(catalogue->isRefreshing());
    EXPECT_FALSE(platform::hasRequestsInFlight());
    // Gives a request that was sent after all the chance to appear in the trace.
    gameFrames(1);
    EXPECT_TRUE(traced("http").empty());
    EXPECT_TRUE(log.empty());
  }
}

TEST_F(MoreGamesDataTest, SetUpCreatesTheSharedCatalogueAndStartsItsFirstRefresh) {
  // Without a catalogue address: the refresh has already failed, quietly.
  ASSERT_TRUE(__G__moreGamesData);
  // The suffix is added to the configured address as it stands, so without one only the suffix is
  // left.
  EXPECT_EQ(__G__moreGamesData->url, "&format=json");
  EXPECT_TRUE(__G__moreGamesData->hasError());

  serveCatalogue("/catalogue", {});
  // The new options must be installed before the game starts again, because startOn builds the
  // shared catalogue from them and begins its refresh.
  platform::Options options;
  options.catalogueURL = url("/catalogue?game=salon");
  platform::install(options);
  shell::resetGameState();
  startOn(DESKTOP_IPHONE5);
  ASSERT_TRUE(__G__moreGamesData);
  EXPECT_EQ(__G__moreGamesData->url, url("/catalogue?game=salon&format=json"));
  EXPECT_TRUE(__G__moreGamesData->isRefreshing());
  gameFrames(1);
  EXPECT_TRUE(__G__moreGamesData->isReady());
}

TEST_F(MoreGamesDataTest, ACatalogueDroppedDuringItsRefreshIgnoresTheAnswer) {
  serveCatalogue("/catalogue", {});
  auto catalogue = MoreGamesData::create(url("/catalogue"));
  catalogue->refresh();
  // The request is still in flight. The frames below wait for its answer and deliver the
  // callbacks, and an answer still being handled would log at least its status line.
  catalogue.reset();
  log.clear();
  gameFrames(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(MoreGamesDataTest, EscapesBecomeUTF8UnlessTheyWouldBreakTheDocument) {
  const struct {
    const char* text;
    const char* fixed;
  } cases[] = {
      {R"(Caf\u00e9)", "Caf\xC3\xA9"},
      {R"(Caf\u00E9)", "Caf\xC3\xA9"},
      {R"(\u0041\u007a)", "Az"},
      {R"(\u07FF|\u0800)", "\xDF\xBF|\xE0\xA0\x80"},
      {R"(\u20AC)", "\xE2\x82\xAC"},
      {R"(\u0022 \u005C \u000a)", R"(\u0022 \u005C \u000a)"},  // the decoder reads these itself
      {R"(\\u00e9)", R"(\\u00e9)"},                            // an escaped backslash, then text
      {R"(\\\u00e9)", "\\\\\xC3\xA9"},
      {R"(\u00g9 \u00 \)", R"(\u00g9 \u00 \)"},
      {R"(\ud83d\ude00)", R"(\ud83d\ude00)"},  // surrogate halves: joined by the decoder
  };
  for (const auto& c : cases) EXPECT_EQ(MoreGamesData::fixUnicodeEscapes(c.text), c.fixed) << c.text;
}

TEST_F(MoreGamesDataTest, NamesWithEscapesDecodeToTheirLetters) {
  serveIcon("/icons/1.png", 10, 10);
  const std::string icon = url("/icons/1.png");
  // Written by hand because the library's dump would send the letters as plain UTF-8, without the
  // escapes under test.
  serve("/catalogue", {200, "application/json",
                       R"({"apps":[{"name":"Caf\u00e9 Qu\u00EAte \"\u0022\" \ud83d\ude00 \\u00e9","icon":")" +
                           icon + R"("}]})"});
  auto catalogue = refreshed("/catalogue");
  ASSERT_TRUE(catalogue->isReady());
  ASSERT_EQ(catalogue->apps()->size(), 1u);
  EXPECT_EQ((*catalogue->apps())[0]["name"], "Caf\xC3\xA9 Qu\xC3\xAAte \"\"\" \xF0\x9F\x98\x80 \\u00e9");
}

// Only the first game has a usable icon. The others end in "..", in nothing, in backslashes that
// some systems read as separators, or give a number where a text belongs.
TEST_F(MoreGamesDataTest, HostileEntriesStayInsideTheWritableDirectoryAndOffLocalFiles) {
  serveIcon("/icons/1.png", 10, 10);
  const std::string outside = (root() / "outside.png").string();
  std::vector<json> apps = {
      {{"name", "Good"}, {"icon", url("/icons/1.png")}, {"icon_file", outside}, {"url", 42}},
      {{"name", "Dots"}, {"icon", url("/icons/..")}, {"icon_file", outside}},
      {{"name", "Empty"}, {"icon", url("/icons/")}},
      {{"name", "Backslashes"}, {"icon", url("/icons/..\\..\\outside.png")}},
      {{"name", "Number"}, {"icon", 7}},
  };
  serveCatalogue("/catalogue", apps);
  auto catalogue = refreshed("/catalogue");

  // One good icon does not make up for the failed ones.
  EXPECT_TRUE(catalogue->hasError());
  const auto& got = *catalogue->apps();
  EXPECT_EQ(got[0]["icon_file"], writable + "1.png") << "the document cannot name a local file";
  EXPECT_FALSE(got[0].contains("url")) << "only texts go on to be opened";
  for (size_t i = 1; i < got.size(); ++i) EXPECT_FALSE(got[i].contains("icon_file")) << got[i]["name"];
  // These names are refused before a request is made, yet the log reports them as failed
  // downloads.
  EXPECT_EQ(hits("/icons/.."), 0);
  EXPECT_EQ(hits("/icons/"), 0);
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_TRUE(logged("download failed for URL " + url("/icons/..")));
}

// The list is cut at the first game without an icon: "Two" goes, and "Three" behind it goes too,
// although its icon is served. What remains is complete, so the catalogue is ready and not failed.
TEST_F(MoreGamesDataTest, AGameWithoutAnIconEndsTheListThere) {
  serveIcon("/icons/1.png", 10, 10);
  serveIcon("/icons/3.png", 10, 10);
  serveCatalogue("/catalogue",
                 {game("One", "/icons/1.png"), json{{"name", "Two"}}, game("Three", "/icons/3.png")});
  auto catalogue = refreshed("/catalogue");
  ASSERT_TRUE(catalogue->isReady());
  ASSERT_EQ(catalogue->apps()->size(), 1u) << "every listed game has its icon";
  EXPECT_EQ((*catalogue->apps())[0]["name"], "One");
  EXPECT_EQ(hits("/icons/3.png"), 0);
}

}  // namespace
}  // namespace menus::testing
