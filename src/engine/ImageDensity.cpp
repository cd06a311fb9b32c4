/*
 * Answers density lookups from one table kept for the whole process. Each lookup compares the
 * current root and search paths with those the table was read through, parses the file again only
 * when they differ, then searches by exact name. A line that does not parse is reported and
 * skipped, so it costs only its own entry.
 */
#include "engine/ImageDensity.h"

#include <iostream>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/NumberParser.h"

namespace engine::ImageDensity {

namespace {

// Densities beyond this are no frame's; a line that claims one is ignored.
constexpr float _MAX_DENSITY = 8;

struct Table {
  // Empty until the first read; that equals no list of paths, so the first lookup reads.
  std::optional<std::vector<std::string>> readWith;  // the root and search paths it was read through
  std::map<std::string, float, std::less<>> densities;
};

Table& _table() {
  static Table table;
  return table;
}

std::optional<float> _density(std::string_view text) {
  const auto value = parseNumber(text);
  // A negated range, so that NaN fails too: 8 passes, 0 and 8.5 do not.
  if (!value || !(*value > 0 && *value <= _MAX_DENSITY)) return std::nullopt;
  return static_cast<float>(*value);
}

void _read(Table& table) {
  table.densities.clear();
  const auto text = FileUtils::getInstance().getStringFromFile(DENSITY_TABLE);
  // With no file the table stays empty; the caller still records the paths, so the file is not
  // sought again until they change.
  if (!text) return;
  std::string_view rest = *text;
  int lineNumber = 0;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // After a last line without a newline the rest must become empty: npos + 1 wraps to 0 and
    // would read that line forever.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const size_t tab = line.find('\t');
    const auto density = tab == std::string_view::npos ? std::nullopt : _density(line.substr(tab + 1));
    if (!density || tab == 0) {
      std::cerr << DENSITY_TABLE << ":" << lineNumber << ": not PATH<TAB>PIXELS_PER_POINT; ignored\n";
      continue;
    }
    table.densities[std::string(line.substr(0, tab))] = *density;
  }
}

}  // namespace

float pixelsPerPoint(const std::string& name) {
  Table& table = _table();
  const FileUtils& files = FileUtils::getInstance();
  std::vector<std::string> where{files.getResourceRoot()};
  where.insert(where.end(), files.getSearchPaths().begin(), files.getSearchPaths().end());
  if (table.readWith != where) {
    _read(table);
    table.readWith = std::move(where);
  }
  const auto found = table.densities.find(name);
  return found == table.densities.end() ? 1.0f : found->second;
}

void reset() { _table() = Table(); }

}  // namespace engine::ImageDensity
