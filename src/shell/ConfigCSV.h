#pragma once
// A configuration table: comma-separated rows of a key, a value per device class (iPhone 4 as the
// default, iPhone 5, iPad) and a coordinate per device class. Lookups choose the running class's
// column, falling back to the iPhone 4 column when that cell is missing or empty.
//
// A row that does not parse (an unclosed quote, a closing quote followed by other text) is kept with
// no cells and no key, so no lookup finds a value in it; standard error names the file and the line.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Math.h"

class ConfigCSV {
 public:
  using Row = std::vector<std::string>;
  // One number, or a list of them when the value held several parts.
  using Number = std::variant<double, std::vector<double>>;
  using StringCoord = std::pair<std::optional<std::string>, std::optional<engine::Vec2>>;

  // Reads and parses the file at once; found through the resource search paths. A missing file gives
  // an empty table.
  static std::shared_ptr<ConfigCSV> create(const std::string& fileName);
  // A table over text already in memory (tests, generated tables); nothing is logged.
  static std::shared_ptr<ConfigCSV> createWithText(std::string_view text, const std::string& name = "");

  bool ignoreHeader = true;

  Row line(std::string_view key) const;
  std::vector<Row> linesKeyContains(std::string_view text) const;

  std::optional<std::string> string(std::string_view key) const;
  std::optional<Number> number(std::string_view key) const;
  std::optional<engine::Vec2> point(std::string_view key) const;
  std::optional<engine::Size> size(std::string_view key) const;

  std::vector<std::string> stringKeyContains(std::string_view text) const;
  std::vector<Number> numberKeyContains(std::string_view text) const;
  std::vector<engine::Vec2> pointKeyContains(std::string_view text) const;
  std::vector<engine::Size> sizeKeyContains(std::string_view text) const;

  StringCoord stringCoord(std::string_view key) const;
  std::vector<StringCoord> stringCoordKeyContains(std::string_view text) const;

  // CR and CR LF read as LF; pairs of LFs fold into one; the text after the last LF is a line too.
  static std::vector<std::string> splitLines(std::string_view text);
  // The cells of one line; a quoted cell may hold separators and doubled quotes. A malformed line gives
  // no cells, and `error` (when given) says what is wrong and where; the callback is not called then.
  static Row parseCSVLine(std::string_view line, char separator = ',',
                          const std::function<void(const Row&)>& callback = {}, std::string* error = nullptr);

  // The parsed file, header row included.
  const std::vector<std::string>& lines() const { return _csvlines; }
  const std::vector<Row>& table() const { return _csvtable; }
  const std::vector<std::optional<std::string>>& keys() const { return _csvkeys; }

 private:
  void parse(const std::string& name);
  size_t firstRow() const { return ignoreHeader ? 1 : 0; }
  // Converters over one row: the value of columns 2 to 4, the point of columns 5 to 7.
  static std::optional<std::string> textOf(const Row& row, size_t firstColumn);
  static std::optional<Number> numberOf(const Row& row, size_t firstColumn);
  static std::optional<engine::Vec2> pointOf(const Row& row, size_t firstColumn);

  std::vector<std::string> _csvlines;
  std::vector<Row> _csvtable;
  std::vector<std::optional<std::string>> _csvkeys;
};
