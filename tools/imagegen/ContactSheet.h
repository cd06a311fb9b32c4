#pragma once
// Contact sheets for review: one page per content folder with every image and its name.

#include <string>
#include <vector>

#include "Manifest.h"

namespace content {

// The folders that get a sheet, in manifest order.
std::vector<std::string> sheetFolders(const std::vector<Entry>& entries);
// Draws the sheet of one folder from the generated images under assetsDir into outDir/<folder>.png
// ('/' in the folder name becomes '_'). Returns the number of images that could not be read.
int writeContactSheet(const std::vector<Entry>& entries, const std::string& folder,
                      const std::string& assetsDir, const std::string& outDir);

}  // namespace content
