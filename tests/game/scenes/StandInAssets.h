#pragma once
// Opaque grey stand-ins, at their real sizes, of the content pictures a scene test needs, and tiny
// particle files, written once per test program into a folder of its own that goes when it ends.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Texture.h"

namespace scenes::testing {

// Every PNG and JPEG of the content manifest whose path starts with one of the prefixes, and a small
// particle file under "particles/" for each name given.
inline std::filesystem::path writeStandInAssets(const std::string& name, const std::vector<std::string>& prefixes,
                                                const std::vector<std::string>& particleFiles = {}) {
  struct Folders {
    std::vector<std::filesystem::path> paths;
    ~Folders() {
      std::error_code ignored;
      for (const auto& path : paths) std::filesystem::remove_all(path, ignored);
    }
  };
  static Folders written;
  auto dir = std::filesystem::temp_directory_path() / (name + "-assets-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::ifstream manifest(std::string(SALON_SOURCE_DIR) + "/tools/content/manifest.tsv");
  for (std::string line; std::getline(manifest, line);) {
    std::istringstream fields(line);
    std::string path;
    int width = 0, height = 0;
    if (!std::getline(fields, path, '\t') || !(fields >> width >> height)) continue;
    const bool wanted = std::any_of(prefixes.begin(), prefixes.end(),
                                    [&](const std::string& prefix) { return path.rfind(prefix, 0) == 0; });
    const auto ends = [&](const char* suffix) {
      const std::string s = suffix;
      return path.size() > s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
    };
    if (!wanted || !(ends(".png") || ends(".jpg"))) continue;
    auto texture = engine::Texture::create(width, height);
    std::fill(texture->data(), texture->data() + width * height, 0xff808080u);
    std::filesystem::create_directories((dir / path).parent_path());
    if (ends(".jpg")) {
      texture->saveJPEG((dir / path).string(), 90);
    } else {
      texture->savePNG((dir / path).string());
    }
  }
  if (!particleFiles.empty()) std::filesystem::create_directories(dir / "particles");
  for (const auto& file : particleFiles) {
    std::ofstream(dir / "particles" / file)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>maxParticles</key><real>10</real>\n<key>particleLifespan</key><real>1</real>\n"
           "<key>duration</key><real>-1</real>\n</dict>\n</plist>\n";
  }
  written.paths.push_back(dir);
  return dir;
}

}  // namespace scenes::testing
