#pragma once
// The font file of a family name on this system: fontconfig with the project's own aliases on the
// desktop, a table of the bundled fonts in the browser. "" when none is found.

#include <string>

namespace engine {

std::string systemFontFile(const std::string& family);

}  // namespace engine
