#pragma once
// Preloading: images into the texture cache, effects and music into the audio engine, with one log
// line of what was loaded and the processor time it took.

#include <optional>
#include <string>
#include <vector>

namespace shell {
// An optional list of asset paths: a missing list loads nothing, like an empty one.
using PathList = std::optional<std::vector<std::string>>;
}  // namespace shell

// Images count only when the cache could decode them; sounds and musics count every entry, since the
// audio engine reports no failure of a preload.
void __G__loadResources(const shell::PathList& images, const shell::PathList& sounds,
                        const shell::PathList& musics);
