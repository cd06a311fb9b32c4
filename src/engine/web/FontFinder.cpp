// The browser has no fontconfig: the families the game names map to the fonts bundled with the page,
// kept at the same paths as on the desktop so that a node run finds them on the machine too.

#include "engine/FontFinder.h"

#include <map>

namespace engine {

namespace {

const std::string _SANS = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const std::string _HANDWRITING = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";

}  // namespace

std::string systemFontFile(const std::string& family) {
  static const std::map<std::string, std::string> table = {
      {"Helvetica", _SANS},
      {"Liberation Sans", _SANS},
      {"Marker Felt", _HANDWRITING},
      {"Comic Neue", _HANDWRITING},
  };
  // Any other family falls back to the sans face, as fontconfig would.
  auto it = table.find(family);
  return it == table.end() ? _SANS : it->second;
}

}  // namespace engine
