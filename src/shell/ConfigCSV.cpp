/*
 * Turns comma-separated text into rows and answers lookups by key. create() and createWithText()
 * split the text into lines, and parse() cuts each line into trimmed cells and fills the table and
 * the key list side by side. A lookup finds its row through the keys; textOf(), numberOf() and
 * pointOf() then convert its cells, each building on the one before. A missing value comes back as
 * an empty optional or is left out of a list.
 */
#include "shell/ConfigCSV.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/NumberParser.h"
#include "platform/Utils.h"
#include "shell/common.h"

namespace {

constexpr std::string_view _WHITESPACE = " \t\r\n\v\f";

std::string _trim(std::string_view text) {
  size_t begin = text.find_first_not_of(_WHITESPACE);
  if (begin == std::string_view::npos) return "";
  size_t end = text.find_last_not_of(_WHITESPACE);
  return std::string(text.substr(begin, end - begin + 1));
}

// A whole decimal number with optional spaces around it; hex, inf and nan are not numbers here.
std::optional<double> _toNumber(std::string_view text) {
  // The copy has a name because digits is a view into it and must not outlive it.
  std::string trimmed = _trim(text);
  std::string_view digits = trimmed;
  // The shared reader takes no plus sign; one is allowed here before an unsigned number.
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    // Turns away "+" alone, "+-5" and "++5"; "+5" goes on as "5".
    if (digits.empty() || digits.front() == '-' || digits.front() == '+') return std::nullopt;
  }
  return engine::parseNumber(digits);
}

}  // namespace

std::shared_ptr<ConfigCSV> ConfigCSV::create(const std::string& fileName) {
  const std::clock_t started = std::clock();
  auto table = std::make_shared<ConfigCSV>();
  auto file = platform::Utils::getFileData(fileName);
  if (!file->isFound()) {
    std::fprintf(stderr, "ConfigCSV: %s not found; every lookup gives no value\n", fileName.c_str());
    return table;
  }
  std::string text = file->getData();
  file->release();

  table->_csvlines = splitLines(text);
  cclog("total %d CSV lines in file %s", static_cast<int>(table->_csvlines.size()), fileName.c_str());
  table->parse(fileName);
  cclog("ConfigCSV: CSV parsed in %.2f seconds",
        static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC);
  return table;
}

std::shared_ptr<ConfigCSV> ConfigCSV::createWithText(std::string_view text, const std::string& name) {
  auto table = std::make_shared<ConfigCSV>();
  table->_csvlines = splitLines(text);
  table->parse(name);
  return table;
}

// Keeps _csvlines, _csvtable and _csvkeys the same length, so one index means the same line in the
// three of them. That is why a malformed line still adds an empty row and an empty key.
void ConfigCSV::parse(const std::string& name) {
  _csvtable.clear();
  _csvkeys.clear();
  for (size_t i = 0; i < _csvlines.size(); ++i) {
    std::string error;
    Row cells = parseCSVLine(_csvlines[i], ',', {}, &error);
    if (!error.empty()) {
      std::fprintf(stderr, "ConfigCSV: %s line %zu: %s; the row is ignored\n",
                   name.empty() ? "(text)" : name.c_str(), i + 1, error.c_str());
    }
    for (auto& cell : cells) cell = _trim(cell);
    // The key has to be read before the row is moved away below. An empty line has no cells and so
    // no key, while ",5" has an empty string as its key.
    _csvkeys.push_back(cells.empty() ? std::nullopt : std::optional<std::string>(cells.front()));
    _csvtable.push_back(std::move(cells));
  }
}

// Folds the breaks first, then cuts at each LF. "a\r\nb" and "a\n\nb" both give a and b, so a
// blank line between LF lines vanishes, while "a\r\n\r\nb" gives a, an empty line and b. Text that
// ends in a break gives a last empty line.
std::vector<std::string> ConfigCSV::splitLines(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const bool lineBreak = text[i] == '\n' || text[i] == '\r';
    if (lineBreak && i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r')) {
      ++i;  // two breaks in a row read as one, without overlap
    }
    folded.push_back(lineBreak ? '\n' : text[i]);
  }
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = folded.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(folded.substr(start, end - start));
  }
  lines.push_back(folded.substr(start));
  return lines;
}

// Walks the line with pos at the start of the next cell. A quote opens a quoted cell only as its
// first character; after a space it is plain text. The line "a ""b"" c",d gives the cells a "b" c
// and d. "a,,b" keeps its empty middle cell, but "a,b," gives two cells, since nothing is left
// after the last separator.
ConfigCSV::Row ConfigCSV::parseCSVLine(std::string_view line, char separator,
                                       const std::function<void(const Row&)>& callback, std::string* error) {
  Row cells;
  const size_t n = line.size();
  auto fail = [&](const std::string& what, size_t at) {
    if (error) *error = what + " at column " + std::to_string(at + 1);
    return Row();
  };
  size_t pos = 0;
  while (pos < n) {
    if (line[pos] == '"') {
      std::string text;
      size_t piece = pos + 1;
      size_t close;
      for (;;) {
        close = line.find('"', piece);
        if (close == std::string_view::npos) return fail("unclosed quote", pos);
        text.append(line.substr(piece, close - piece));
        if (close + 1 < n && line[close + 1] == '"') {
          text.push_back('"');
          piece = close + 2;
          continue;
        }
        break;
      }
      const size_t after = close + 1;
      if (after < n && line[after] != separator) return fail("text after a closing quote", after);
      cells.push_back(std::move(text));
      pos = after + 1;
    } else {
      size_t next = line.find(separator, pos);
      if (next == std::string_view::npos) {
        cells.emplace_back(line.substr(pos));
        break;
      }
      cells.emplace_back(line.substr(pos, next - pos));
      pos = next + 1;
    }
  }
  if (callback) callback(cells);
  return cells;
}

// --- lookups --------------------------------------------------------------------------------------------

ConfigCSV::Row ConfigCSV::line(std::string_view key) const {
  // The first row with the key wins. firstRow() is asked at lookup, so a change of ignoreHeader
  // after parsing takes effect at once.
  for (size_t i = firstRow(); i < _csvkeys.size(); ++i) {
    if (_csvkeys[i] && *_csvkeys[i] == key) return _csvtable[i];
  }
  return {};
}

std::vector<ConfigCSV::Row> ConfigCSV::linesKeyContains(std::string_view text) const {
  std::vector<Row> rows;
  for (size_t i = firstRow(); i < _csvkeys.size(); ++i) {
    if (_csvkeys[i] && _csvkeys[i]->find(text) != std::string::npos) rows.push_back(_csvtable[i]);
  }
  return rows;
}

// Columns count from 1, with the classes' cells side by side: for firstColumn 2 the choices are
// columns 2, 3 and 4, at indexes 1, 2 and 3. In the row k,10,20 a class that reads column 4 finds
// no cell and gets 10.
std::optional<std::string> ConfigCSV::textOf(const Row& row, size_t firstColumn) {
  const size_t own = __G__iOSValue(firstColumn, firstColumn + 1, firstColumn + 2) - 1;
  if (own < row.size() && !row[own].empty()) return row[own];
  // The default cell is given even when it is empty; only a row too short to have it gives no
  // value.
  if (firstColumn - 1 < row.size()) return row[firstColumn - 1];
  return std::nullopt;
}

std::optional<ConfigCSV::Number> ConfigCSV::numberOf(const Row& row, size_t firstColumn) {
  auto text = textOf(row, firstColumn);
  if (!text) return std::nullopt;
  std::string error;
  // The cell is itself read as a comma-separated line: one quoted in the file as "10,20" arrives
  // here as 10,20 and gives two parts.
  Row parts = parseCSVLine(*text, ',', {}, &error);
  if (!error.empty()) return std::nullopt;
  if (parts.size() == 1) {
    auto value = _toNumber(parts.front());
    if (!value) return std::nullopt;
    return std::optional<Number>(std::in_place, std::in_place_index<0>, *value);
  }
  // Reached with two or more parts, or with none for an empty cell, which gives an empty list.
  // Parts that are not numbers are dropped here, whereas a lone one gives no value at all.
  std::vector<double> values;
  for (const auto& part : parts) {
    if (auto value = _toNumber(part)) values.push_back(*value);
  }
  return Number(std::move(values));
}

std::optional<engine::Vec2> ConfigCSV::pointOf(const Row& row, size_t firstColumn) {
  auto number = numberOf(row, firstColumn);
  if (!number) return std::nullopt;
  // A lone number is held as a double, so it is no point; a list of exactly two is.
  auto* list = std::get_if<std::vector<double>>(&*number);
  if (!list || list->size() != 2) return std::nullopt;
  return engine::Vec2(static_cast<float>((*list)[0]), static_cast<float>((*list)[1]));
}

std::optional<std::string> ConfigCSV::string(std::string_view key) const { return textOf(line(key), 2); }
std::optional<ConfigCSV::Number> ConfigCSV::number(std::string_view key) const {
  return numberOf(line(key), 2);
}
std::optional<engine::Vec2> ConfigCSV::point(std::string_view key) const { return pointOf(line(key), 2); }

std::optional<engine::Size> ConfigCSV::size(std::string_view key) const {
  auto p = point(key);
  if (!p) return std::nullopt;
  return engine::Size(p->x, p->y);
}

std::vector<std::string> ConfigCSV::stringKeyContains(std::string_view text) const {
  std::vector<std::string> values;
  for (const auto& row : linesKeyContains(text)) {
    // Rows without a value are skipped, so positions here need not match those in
    // linesKeyContains().
    if (auto v = textOf(row, 2)) values.push_back(*v);
  }
  return values;
}

std::vector<ConfigCSV::Number> ConfigCSV::numberKeyContains(std::string_view text) const {
  std::vector<Number> values;
  for (const auto& row : linesKeyContains(text)) {
    if (auto v = numberOf(row, 2)) values.push_back(*v);
  }
  return values;
}

std::vector<engine::Vec2> ConfigCSV::pointKeyContains(std::string_view text) const {
  std::vector<engine::Vec2> values;
  for (const auto& row : linesKeyContains(text)) {
    if (auto v = pointOf(row, 2)) values.push_back(*v);
  }
  return values;
}

std::vector<engine::Size> ConfigCSV::sizeKeyContains(std::string_view text) const {
  std::vector<engine::Size> values;
  for (const auto& p : pointKeyContains(text)) values.emplace_back(p.x, p.y);
  return values;
}

// One row serves both halves, the text from columns 2 to 4 and the point from columns 5 to 7;
// either can be missing by itself.
ConfigCSV::StringCoord ConfigCSV::stringCoord(std::string_view key) const {
  Row row = line(key);
  return {textOf(row, 2), pointOf(row, 5)};
}

std::vector<ConfigCSV::StringCoord> ConfigCSV::stringCoordKeyContains(std::string_view text) const {
  std::vector<StringCoord> couples;
  // Unlike stringKeyContains(), this keeps an entry for each matching row, even when both halves
  // are empty.
  for (const auto& row : linesKeyContains(text)) couples.emplace_back(textOf(row, 2), pointOf(row, 5));
  return couples;
}
