/*
 * Finds resource files by name and reads them whole. Existence checks and reads both go through
 * fullPathForFilename, so they agree on which file a name means, and the answer follows the root
 * and search paths set at that moment. These settings live in one instance, made at first use and
 * replaced by reset(), which leaves references taken earlier dangling.
 */
#include "engine/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::unique_ptr<FileUtils>& _instance() {
  static std::unique_ptr<FileUtils> instance;
  return instance;
}

// The error_code overload reports failure without throwing, so a missing or unreachable path
// simply counts as no file, as does a directory.
bool _isRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}
}  // namespace

FileUtils& FileUtils::getInstance() {
  auto& instance = _instance();
  if (!instance) instance.reset(new FileUtils());
  return *instance;
}

void FileUtils::reset() { _instance().reset(new FileUtils()); }

void FileUtils::setResourceRoot(std::string dir) { _root = dir.empty() ? "." : std::move(dir); }

void FileUtils::addSearchPath(const std::string& path) {
  // Compared as text: a repeat keeps its first place, but "img" and "img/" are two entries.
  for (const auto& p : _searchPaths)
    if (p == path) return;
  _searchPaths.push_back(path);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return "";
  fs::path asked(name);
  if (asked.is_absolute()) return _isRegularFile(asked) ? name : "";
  // With root "res" and search path "img", "a.png" is tried as res/img/a.png, then as res/a.png.
  fs::path root(_root);
  for (const auto& sp : _searchPaths) {
    fs::path dir(sp);
    fs::path candidate = (dir.is_absolute() ? dir : root / dir) / asked;
    if (_isRegularFile(candidate)) return candidate.lexically_normal().string();
  }
  // The root itself comes last, after every search path.
  fs::path candidate = root / asked;
  if (_isRegularFile(candidate)) return candidate.lexically_normal().string();
  return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
  std::string full = fullPathForFilename(name);
  if (full.empty()) return std::nullopt;
  std::ifstream in(full, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  // An empty file gives an empty string, not nullopt.
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

std::string FileUtils::directoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

void FileUtils::setWritablePath(std::string dir) {
  if (dir.empty()) dir.push_back('.');  // a literal assigned here trips g++ 12's -Wrestrict
  if (dir.back() != '/') dir.push_back('/');
  std::error_code ec;
  fs::create_directories(dir, ec);  // a failure shows later, when a write fails and says so
  _writable = std::move(dir);
}

}  // namespace engine
