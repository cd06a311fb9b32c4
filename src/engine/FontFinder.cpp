/*
 * Asks fontconfig for the file that best matches a family name, under a private configuration that
 * adds a few aliases. The first call builds that configuration and later calls share it. Each call
 * then makes a pattern, lets the substitutions rewrite it, and takes the file path from the match.
 */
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

// The game's own configuration, destroyed at exit with what it loaded.
class _FontConfig {
 public:
  // FcInitLoadConfig reads the configuration but not the fonts, so the aliases can go in before
  // the font set is built.
  _FontConfig() : _config(FcInitLoadConfig()) {
    if (!_config) return;
    FcConfigParseAndLoadFromMemory(_config, reinterpret_cast<const FcChar8*>(_FONT_ALIASES), FcTrue);
    FcConfigBuildFonts(_config);
  }
  ~_FontConfig() {
    if (_config) FcConfigDestroy(_config);
  }
  FcConfig* get() const { return _config; }

 private:
  FcConfig* _config;
};

FcConfig* _fontConfig() {
  static _FontConfig config;
  return config.get();
}

}  // namespace

std::string systemFontFile(const std::string& family) {
  FcConfig* config = _fontConfig();
  if (!config) return "";
  std::string file;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // FcFontMatch expects both substitutions done first. This one applies the aliases: a request for
  // Helvetica becomes Liberation Sans, then Helvetica.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
      // The path belongs to the match, so it is copied before the match is destroyed.
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace engine
