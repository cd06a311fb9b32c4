#include "engine/FontFinder.h"

#include <fontconfig/fontconfig.h>

namespace engine {

namespace {

// Families the game names that plain fontconfig would answer with a generic face.
constexpr const char* _FONT_ALIASES = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test qual="any" name="family"><string>Marker Felt</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>Comic Neue</string></edit>
  </match>
  <match target="pattern">
    <test qual="any" name="family"><string>Helvetica</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>Liberation Sans</string></edit>
  </match>
</fontconfig>
)";

FcConfig* _fontConfig() {
  static FcConfig* config = [] {
    FcConfig* c = FcInitLoadConfig();
    if (c) {
      FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(_FONT_ALIASES), FcTrue);
      FcConfigBuildFonts(c);
    }
    return c;
  }();
  return config;
}

}  // namespace

std::string systemFontFile(const std::string& family) {
  FcConfig* config = _fontConfig();
  if (!config) return "";
  std::string file;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace engine
