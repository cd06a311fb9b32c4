#pragma once
// Review sheets of every choice on every queen: the spa's treatments one after another, each make-up
// colour, each hairstyle and jewel, and every pair of shoes under every dress, composed from the
// generated parts at the places the game puts them.

#include <string>

namespace content {

// Writes looks-*.png into outDir; returns the number of images that could not be read.
int writeLooks(const std::string& assetsDir, const std::string& outDir);

}  // namespace content
