/*
 * Checks conversion between text and doubles: a strict parser for whole strings, one for a leading
 * number, and the formatter that writes numbers back. Expected values are compared exactly,
 * without tolerance, because each text must give the nearest double. The last test closes the
 * circle by parsing what the formatter wrote.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "engine/NumberParser.h"

namespace engine::testing {
namespace {

TEST(NumberParser, ReadsDecimalNumbersExactly) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"0", 0},         {"-0", -0.0},       {"12", 12},           {"-12", -12},
      {"0.5", 0.5},     {".5", 0.5},        {"-.5", -0.5},        {"3.", 3},
      {"00012", 12},    {"1e3", 1000},      {"1E+3", 1000},       {"2.5e-3", 0.0025},
      {"0.1", 0.1},     {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"4e-320", 4e-320},  // subnormal, still a number
      {"0.30000000000000004", 0.30000000000000004},
      {"9007199254740993", 9007199254740992.0},  // halfway: rounds to even
  };
  for (const auto& c : cases) {
    auto v = parseNumber(c.text);
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(*v, c.value) << c.text;
    // Negative zero compares equal to zero, so only the sign bit shows that "-0" kept its minus.
    EXPECT_EQ(std::signbit(*v), std::signbit(c.value)) << c.text;
  }
}

TEST(NumberParser, RejectsWhatIsNotADecimalNumber) {
  // Numbers out of range are refused as well: 1e400 does not become infinity, nor 1e-400 zero.
  for (const char* text : {"", "-", ".", "-.", "+1", " 1", "1 ", "1,5", "0x10", "inf", "-inf", "nan",
                           "infinity", "1e", "1e+", "1.5.2", "e5", "--1", "1e400", "-1e400", "1e-400"})
    EXPECT_FALSE(parseNumber(text)) << '"' << text << '"';
}

TEST(NumberParser, APrefixStopsWhereTheNumberEnds) {
  const struct {
    const char* text;
    double value;
    size_t length;
  } cases[] = {{"1.5px", 1.5, 3}, {"1e", 1, 1}, {"1e+x", 1, 1}, {"2E-2;", 0.02, 4}, {"0x10", 0, 1}, {"7 8", 7, 1}};
  // An exponent without digits is left unread: "1e+x" gives 1 with length 1. Likewise "0x10" is a
  // zero that ends before the x.
  for (const auto& c : cases) {
    auto v = parseNumberPrefix(c.text);
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(v->value, c.value) << c.text;
    EXPECT_EQ(v->length, c.length) << c.text;
  }
  EXPECT_FALSE(parseNumberPrefix("abc"));
  EXPECT_FALSE(parseNumberPrefix(".e1"));
}

TEST(NumberParser, IgnoresTheProcessLocale) {
  // A locale whose decimal mark is a comma, where the machine has one; the C locale otherwise.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The text is copied because a later setlocale call may overwrite what the pointer refers to.
  const std::string restore = previous ? previous : "C";
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name)) break;
  EXPECT_EQ(parseNumber("2.5"), 2.5);
  EXPECT_FALSE(parseNumber("2,5"));
  std::setlocale(LC_NUMERIC, restore.c_str());
}

TEST(NumberParser, FormatsTheShortestTextThatReadsBack) {
  EXPECT_EQ(formatNumber(0.5), "0.5");
  EXPECT_EQ(formatNumber(2.0), "2");
  EXPECT_EQ(formatNumber(-0.1), "-0.1");
  EXPECT_EQ(formatNumber(1.0 / 60), "0.016666666666666666");
  // Widened to double, this value is about 73.6100006, so formatting it as one would show the
  // extra digits.
  EXPECT_EQ(formatNumber(73.61f), "73.61");  // a float in its own precision
  EXPECT_EQ(formatNumber(1e-5), "1e-05");
  // The parser takes no form of infinity, so a readable number is written in its place.
  EXPECT_EQ(formatNumber(std::numeric_limits<double>::infinity()), "0");
  for (double v : {0.1, 1.0 / 3, 123456.789, 5e-324, 1.7976931348623157e308})
    EXPECT_EQ(parseNumber(formatNumber(v)), v) << v;
}

}  // namespace
}  // namespace engine::testing
