/*
 * Turns the tab-separated manifest into Entry rows, in file order, and answers questions about a
 * row from the ending of its path or description. Reading stops with an exception at the first row
 * that does not split into four cells, so a caller gets either the whole list or none.
 */
#include "Manifest.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace content {

static bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool Entry::isImage() const { return endsWith(path, ".png") || endsWith(path, ".jpg"); }
bool Entry::isJpeg() const { return endsWith(path, ".jpg"); }
bool Entry::forIPadAlone() const { return endsWith(what, "(iPad)"); }

std::string Entry::folder() const {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<Entry> readManifest(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read manifest " + file);
  std::vector<Entry> rows;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, '\t')) cells.push_back(cell);
    // A tab at the end of a line yields no further cell, so an empty description is rejected too.
    if (cells.size() != 4)
      throw std::runtime_error(file + ":" + std::to_string(number) + ": expected 4 columns");
    Entry e;
    e.path = cells[0];
    // A dash leaves the size at 0.
    if (cells[1] != "-") e.width = std::stoi(cells[1]);
    if (cells[2] != "-") e.height = std::stoi(cells[2]);
    e.what = cells[3];
    rows.push_back(std::move(e));
  }
  return rows;
}

}  // namespace content
