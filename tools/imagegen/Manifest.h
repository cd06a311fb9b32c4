#pragma once
// The content manifest: one row per content file (path, size on the iPhone classes, what it shows).

#include <string>
#include <vector>

namespace content {

struct Entry {
  std::string path;
  int width = 0;  // pixels; 0 for files that are not images
  int height = 0;
  std::string what;

  bool isImage() const;
  bool isJpeg() const;
  // Drawn for the iPad class alone ("(iPad)" closes what it shows): two pixels a point on its frame.
  bool forIPadAlone() const;
  std::string folder() const;  // the directory part, "" for the root
};

// Reads the tab-separated manifest; '#' lines are comments. Throws on a malformed row.
std::vector<Entry> readManifest(const std::string& file);

}  // namespace content
