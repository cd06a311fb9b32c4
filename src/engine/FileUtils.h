#pragma once
// Files: resource search paths looked up under a resource root, full paths, whole-file reads, and
// the writable directory. One instance per process; tests reset it.

#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
 public:
  static FileUtils& getInstance();
  static void reset();

  // The folder in which relative search paths are looked up (the host's --resources).
  void setResourceRoot(std::string dir);
  const std::string& getResourceRoot() const { return _root; }
  // Search paths are tried in order of adding; a path may be relative to the root or absolute.
  void addSearchPath(const std::string& path);
  const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
  void setSearchPaths(std::vector<std::string> paths) { _searchPaths = std::move(paths); }
  // The full path of a file found through the search paths ("" when none has it); an absolute path
  // is answered as it is when the file exists.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;
  std::optional<std::string> getStringFromFile(const std::string& name) const;
  // The folder of a file path, with its trailing separator ("" for a bare name).
  static std::string directoryOf(const std::string& path);

  // The writable directory, ending with a separator; created when set.
  void setWritablePath(std::string dir);
  const std::string& getWritablePath() const { return _writable; }

 private:
  std::string _root = ".";
  std::vector<std::string> _searchPaths;
  std::string _writable = "/tmp/salon/";
};

}  // namespace engine
