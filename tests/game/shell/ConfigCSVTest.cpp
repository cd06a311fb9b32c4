/*
 * Checks ConfigCSV from the bottom up: text is cut into lines, lines into cells, and cells are
 * turned into strings, numbers, points and sizes. A row starts with its key, followed by one
 * column for each device class, and an empty or absent cell falls back to the iPhone 4 column. The
 * lookups depend on the current device, so those tests call setUpOn before they build a table.
 * Malformed rows give no values, and a file's broken rows are reported on standard error. The last
 * test compares sample files with the JSON records kept beside them.
 */
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "shell/ConfigCSV.h"

namespace shell::testing {
namespace {

using Lines = std::vector<std::string>;
using engine::Size;
using engine::Vec2;

class ConfigCSVTest : public ShellTest {};

// LF LF counts as one break, just as CR LF does. Three LFs are therefore read as a pair and a
// single, two breaks with an empty line between them.
TEST(ConfigCSVSplitLines, FoldsLineBreaksPairwise) {
  struct Case {
    const char* text;
    Lines lines;
  };
  const Case cases[] = {
      {"a\nb", {"a", "b"}},           {"a\r\nb", {"a", "b"}},
      {"a\rb", {"a", "b"}},           {"a\n\nb", {"a", "b"}},  // an empty line between LF records disappears
      {"a\n\n\nb", {"a", "", "b"}},                            // three become two
      {"a\n\n\n\nb", {"a", "", "b"}},                          // four become two
      {"a\r\n\r\nb", {"a", "", "b"}},                          // in CR LF files it stays
      {"a\nb\n", {"a", "b", ""}},                              // the text after the last break is a line
      {"a\r\nb\r\n", {"a", "b", ""}}, {"", {""}},
  };
  for (const Case& c : cases) {
    // Prints the text with its line breaks escaped, so a failing case can be told from its
    // neighbours.
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(ConfigCSV::splitLines(c.text), c.lines);
  }
}

// A separator closes a cell, and what follows the last one becomes a cell only if there is
// something there. So "," gives one empty cell and an empty line gives none, while a quoted empty
// text does count as a cell.
TEST(ConfigCSVParseLine, SplitsCellsAsTheTableFormatSays) {
  struct Case {
    const char* line;
    Lines cells;
  };
  const Case cases[] = {
      {"", {}},
      {"a,b", {"a", "b"}},
      {"a,b,", {"a", "b"}},  // no empty cell after a trailing separator
      {"a,,b", {"a", "", "b"}},
      {",", {""}},
      {"\"x,y\",z", {"x,y", "z"}},
      {"\"x\"\"y\"", {"x\"y"}},
      {"\"\"", {""}},
      {"\"\"\"\"", {"\""}},
      {"\"a\",,", {"a", ""}},
      {" \"a\",b", {" \"a\"", "b"}},  // a quote counts only as a cell's first character
      {"a\"b,c", {"a\"b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    EXPECT_EQ(ConfigCSV::parseCSVLine(c.line, ',', {}, &error), c.cells);
    // An empty error is the sign of success; the cells alone would not tell an empty line from a
    // malformed one.
    EXPECT_EQ(error, "");
  }
}

TEST(ConfigCSVParseLine, TakesASeparatorAndHandsTheCellsToTheCallback) {
  Lines seen;
  Lines cells = ConfigCSV::parseCSVLine("a;\"b,c\";d", ';', [&](const Lines& c) { seen = c; });
  EXPECT_EQ(cells, (Lines{"a", "b,c", "d"}));
  EXPECT_EQ(seen, cells);
}

// Columns count from 1. An unclosed quote is reported where it opened: in key,"a""b that is column
// 5, and the doubled quote closes nothing. Text after a closing quote is reported at its own first
// character, even if that is a space.
TEST(ConfigCSVParseLine, MalformedQuotingGivesNoCellsAndSaysWhere) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"\"abc", "unclosed quote at column 1"},
      {"key,\"a\"\"b", "unclosed quote at column 5"},
      {"\"a\"b,c", "text after a closing quote at column 4"},
      {"k,\"a\" ,c", "text after a closing quote at column 6"},
      {"k,\"a\"x", "text after a closing quote at column 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    bool called = false;
    std::string error;
    // One bad cell spoils the whole line: the good cells before it are not returned either, and
    // the callback is not run.
    EXPECT_TRUE(ConfigCSV::parseCSVLine(
                    c.line, ',', [&](const Lines&) { called = true; }, &error)
                    .empty());
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(called);
  }
}

// Every short line over the characters that matter parses without reading past its end (the sanitizer
// build checks the reads); a well-formed result never holds more text than the line.
TEST(ConfigCSVParseLine, AnyShortLineIsSafe) {
  const char alphabet[] = {'"', ',', 'a', ' '};
  // Lengths 0 to 7 over four characters make 1 + 4 + ... + 16384 = 21845 lines.
  for (int length = 0; length <= 7; ++length) {
    int combinations = 1;
    for (int i = 0; i < length; ++i) combinations *= 4;
    for (int n = 0; n < combinations; ++n) {
      std::string line;
      // Reads n as a base 4 number, lowest digit first. For length 2, n = 6 gives the digits 2 and
      // 1, which is the line "a,".
      for (int i = 0, k = n; i < length; ++i, k /= 4) line.push_back(alphabet[k % 4]);
      std::string error;
      size_t total = 0;
      for (const auto& cell : ConfigCSV::parseCSVLine(line, ',', {}, &error)) total += cell.size();
      // Separators and outer quotes are dropped and a doubled quote shrinks to one, so the cells
      // together cannot outgrow the line.
      EXPECT_LE(total, line.size()) << line;
    }
  }
}

// The rows differ in length on purpose, to reach cells that are empty, absent or quoted. Columns 1
// to 3 hold the values for iPhone 4, iPhone 5 and iPad; x4 to x6 hold the points that go with them
// in the same order. The key "num" appears twice.
const char* const TABLE =
    "key,iphone4,iphone5,ipad,x4,x5,x6\n"
    "banner ad,A,,B\n"
    "pos,\"10,20\",\"11,21\"\n"
    "num,5\n"
    "list,\"5,6\"\n"
    "spaced list,\" 1 , x, 2 \"\n"
    "word,abc\n"
    "empty,\"\"\n"
    "quote,\"x\"\"y\"\n"
    "coord,T4,T5,,\"1,2\",\"3,4\"\n"
    "  padded  ,  v  \n"
    "num,99\n"
    "interstitial ad,I\n"
    "keyonly\n";

TEST_F(ConfigCSVTest, ValuesFollowTheDeviceClassWithTheIPhone4Fallback) {
  struct Case {
    const char* name;
    Device device;
    const char* banner;
    Vec2 pos;
    const char* coordText;
    Vec2 coordPoint;
  };
  // On the iPad "coord" has an empty text cell and no x6 cell at all, and both fall back to the
  // iPhone 4 columns, giving T4 and (1, 2). Android reads the iPhone 5 columns.
  const Case cases[] = {
      {"iPhone 4", DESKTOP_IPHONE4, "A", {10, 20}, "T4", {1, 2}},
      {"iPhone 5", DESKTOP_IPHONE5, "A", {11, 21}, "T5", {3, 4}},
      {"iPad", DESKTOP_IPAD, "B", {10, 20}, "T4", {1, 2}},
      {"Android", ANDROID_PHONE, "A", {11, 21}, "T5", {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round starts from a clean state, so the device of the round before cannot leak into the
    // lookups.
    resetGameState();
    setUpOn(c.device);
    auto csv = ConfigCSV::createWithText(TABLE);
    EXPECT_EQ(csv->string("banner ad"), std::optional<std::string>(c.banner));
    EXPECT_EQ(csv->point("pos"), c.pos);
    EXPECT_EQ(csv->size("pos"), Size(c.pos.x, c.pos.y));
    EXPECT_EQ(csv->stringCoord("coord"), ConfigCSV::StringCoord(c.coordText, c.coordPoint));
  }
}

TEST_F(ConfigCSVTest, ConvertsNumbersListsAndTexts) {
  setUpOn(DESKTOP_IPHONE4);
  auto csv = ConfigCSV::createWithText(TABLE);
  using Number = ConfigCSV::Number;
  EXPECT_EQ(csv->number("num"), Number(5.0));  // the first of two rows wins
  EXPECT_EQ(csv->number("list"), Number(std::vector<double>{5, 6}));
  EXPECT_EQ(csv->number("spaced list"), Number(std::vector<double>{1, 2}));  // non-numbers left out
  EXPECT_EQ(csv->number("word"), std::nullopt);
  // A single number comes back as a plain value; several, or none as here, come back as a list. A
  // text such as "abc" gives nothing at all.
  EXPECT_EQ(csv->number("empty"), Number(std::vector<double>{}));
  EXPECT_EQ(csv->string("empty"), std::optional<std::string>(""));
  // A point needs two numbers, and this cell holds only one.
  EXPECT_EQ(csv->point("num"), std::nullopt);
  EXPECT_EQ(csv->point("spaced list"), Vec2(1, 2));
  EXPECT_EQ(csv->string("quote"), std::optional<std::string>("x\"y"));
  EXPECT_EQ(csv->string("padded"), std::optional<std::string>("v"));  // cells are trimmed
  // This row has a key and no cells, which is different from "empty" above, whose cell exists and
  // holds an empty text.
  EXPECT_EQ(csv->string("keyonly"), std::nullopt);
  // The text and the point are looked up separately, so a row without point columns still gives
  // its text.
  EXPECT_EQ(csv->stringCoord("banner ad"), ConfigCSV::StringCoord("A", std::nullopt));
}

TEST_F(ConfigCSVTest, AKeyNoRowHasGivesNothing) {
  setUpOn(DESKTOP_IPHONE5);
  auto csv = ConfigCSV::createWithText(TABLE);
  EXPECT_TRUE(csv->line("Banner ad").empty());  // case counts
  EXPECT_TRUE(csv->line("key").empty());        // the header is not a row
  EXPECT_EQ(csv->string("missing"), std::nullopt);
  EXPECT_EQ(csv->number("missing"), std::nullopt);
  EXPECT_EQ(csv->size("missing"), std::nullopt);
  EXPECT_EQ(csv->stringCoord("missing"), ConfigCSV::StringCoord(std::nullopt, std::nullopt));
  // The header is kept in the table and skipped during lookup, so changing the flag after parsing
  // brings it back with its seven cells.
  csv->ignoreHeader = false;
  EXPECT_EQ(csv->line("key").size(), 7u);
}

TEST_F(ConfigCSVTest, KeyContainsLookupsKeepFileOrderAndSkipAbsentValues) {
  setUpOn(DESKTOP_IPHONE5);
  auto csv = ConfigCSV::createWithText(TABLE);
  // Returns whole rows as they were read, with no choice of device column; the functions below
  // pick the value for the device.
  EXPECT_EQ(csv->linesKeyContains(" ad"),
            (std::vector<Lines>{{"banner ad", "A", "", "B"}, {"interstitial ad", "I"}}));
  // The iPhone 5 cell of "banner ad" is empty, so its iPhone 4 value A is used.
  EXPECT_EQ(csv->stringKeyContains(" ad"), (Lines{"A", "I"}));
  EXPECT_EQ(csv->stringKeyContains("key"), Lines{});  // "keyonly" has no value; the header is skipped
  // Both "num" rows are returned here, whereas number() stops at the first.
  EXPECT_EQ(csv->numberKeyContains("num").size(), 2u);
  EXPECT_EQ(csv->pointKeyContains("o"), (std::vector<Vec2>{{11, 21}}));  // "word", "coord": no point
  EXPECT_EQ(csv->sizeKeyContains("list"), (std::vector<Size>{{5, 6}, {1, 2}}));
  EXPECT_EQ(csv->stringCoordKeyContains("co"), (std::vector<ConfigCSV::StringCoord>{{"T5", Vec2(3, 4)}}));
  EXPECT_EQ(csv->linesKeyContains("*").size(), 0u);  // no wildcards
}

TEST_F(ConfigCSVTest, AnEmptyLineInACRLFFileIsARowWithoutKey) {
  setUpOn(DESKTOP_IPHONE5);
  auto csv = ConfigCSV::createWithText("key,v\r\na,1\r\n\r\nb,2\r\n");
  // Header, a, the empty line, b and the text after the last break make five. keys() stays in step
  // with table(), so a row without cells still takes a place, with no key.
  ASSERT_EQ(csv->keys().size(), 5u);
  EXPECT_EQ(csv->keys()[2], std::nullopt);
  EXPECT_TRUE(csv->table()[2].empty());
  EXPECT_EQ(csv->string("a"), std::optional<std::string>("1"));
  EXPECT_EQ(csv->string("b"), std::optional<std::string>("2"));
}

TEST_F(ConfigCSVTest, ReadingLogsTheLineCountAndTheTime) {
  setUpOn(DESKTOP_IPHONE5);
  writeAsset("app.csv", "key,v\na,1\nb,2\n");
  auto csv = ConfigCSV::create("app.csv");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "total 4 CSV lines in file app.csv");  // the empty last line counts
  // The time differs from run to run, so only its form is checked: two decimals.
  EXPECT_TRUE(std::regex_match(log[1], std::regex("ConfigCSV: CSV parsed in \\d+\\.\\d\\d seconds")))
      << log[1];
  EXPECT_EQ(csv->string("b"), std::optional<std::string>("2"));
}

TEST_F(ConfigCSVTest, BrokenRowsGiveNoValueAndAreNamedOnStandardError) {
  setUpOn(DESKTOP_IPHONE5);
  writeAsset("app.csv",
             "key,v\n"
             "good,1\n"
             "open,\"never closed\n"
             "\"appstore id\"x,2\n"
             "after,3\n");
  ::testing::internal::CaptureStderr();
  auto csv = ConfigCSV::create("app.csv");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("app.csv line 3"), std::string::npos) << err;
  EXPECT_NE(err.find("app.csv line 4"), std::string::npos) << err;
  EXPECT_EQ(csv->string("open"), std::nullopt);
  EXPECT_EQ(csv->string("appstore id"), std::nullopt);
  EXPECT_EQ(csv->string("good"), std::optional<std::string>("1"));
  // An open quote ends with its own line and does not swallow the rows below it.
  EXPECT_EQ(csv->string("after"), std::optional<std::string>("3"));
  for (const auto& line : log) EXPECT_EQ(line.find("line 3"), std::string::npos);  // not in the game log
}

TEST_F(ConfigCSVTest, AMissingFileGivesAnEmptyTable) {
  setUpOn(DESKTOP_IPHONE5);
  ::testing::internal::CaptureStderr();
  auto csv = ConfigCSV::create("app.csv");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("app.csv"), std::string::npos);
  EXPECT_TRUE(csv->table().empty());
  EXPECT_EQ(csv->string("appstore id"), std::nullopt);
  // Without a file there is nothing to count or time, so the two log lines of a normal read do not
  // appear.
  EXPECT_TRUE(log.empty());
}

// Published CSV samples whose cells hold no line breaks read as their expected records.
TEST(ConfigCSVSamples, ReadThePublishedRecords) {
  const std::string dir = std::string(SALON_TESTDATA_DIR) + "/csv-spectrum/";
  // Stops here with the path if the samples are not in place, before the loop reports each file.
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  for (const char* name : {"comma_in_quotes", "empty", "empty_crlf", "escaped_quotes", "json", "simple",
                           "simple_crlf", "utf8"}) {
    SCOPED_TRACE(name);
    // Binary mode keeps CR LF as it is in the file, so the line splitting itself is put to the
    // test.
    std::ifstream csvFile(dir + "csvs/" + name + ".csv", std::ios::binary);
    std::ifstream jsonFile(dir + "json/" + name + ".json");
    ASSERT_TRUE(csvFile && jsonFile);
    std::stringstream text;
    text << csvFile.rdbuf();
    auto csv = ConfigCSV::createWithText(text.str());
    auto expected = nlohmann::json::parse(jsonFile);
    // The header cells are the field names of the JSON records, which lets cells be compared by
    // name whatever the order in the JSON.
    const Lines& header = csv->table().at(0);
    size_t row = 1;
    for (const auto& record : expected) {
      // Checked before the row is read, as a table shorter than the record list would be indexed
      // past its end.
      ASSERT_LT(row, csv->table().size());
      const Lines& cells = csv->table()[row++];
      ASSERT_EQ(cells.size(), header.size());
      for (size_t i = 0; i < header.size(); ++i) EXPECT_EQ(cells[i], record.at(header[i]).get<std::string>());
    }
    // Rows beyond the last record must be empty; a filled one would mean that the parser made up a
    // record.
    for (; row < csv->table().size(); ++row) EXPECT_TRUE(csv->table()[row].empty());  // trailing empty line
  }
}

}  // namespace
}  // namespace shell::testing
