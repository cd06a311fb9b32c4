#pragma once
// Scene compositions for review: each character's spa, makeup and dress pictures assembled from the
// generated parts at the places the game puts them, so a misplaced part shows at a glance.

#include <string>
#include <vector>

#include "Manifest.h"

namespace content {

int writePreviews(const std::vector<Entry>& entries, const std::string& assetsDir, const std::string& outDir);

}  // namespace content
