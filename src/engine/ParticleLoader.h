#pragma once
// Reading particle description files: the property-list keys into a ParticleSystem::Config, and the
// texture the description names or embeds.

#include <string>

#include "engine/ParticleSystem.h"

namespace engine {

class ParticleLoader {
 public:
  // False when the text is not a property list with a particle count.
  static bool parse(const std::string& xml, ParticleSystem::Config& out);
  // `plistPath` is the name the code used, `plistFullPath` where it was found. The texture goes into
  // the texture cache; nullptr (reported as missing) when neither the file nor embedded data gives one.
  static TexturePtr loadTexture(const ParticleSystem::Config& config, const std::string& plistPath,
                                const std::string& plistFullPath);
  // The embedded image alone (base64 of a gzip, zlib or plain PNG or TIFF file).
  static TexturePtr decodeEmbeddedImage(const std::string& base64);
};

}  // namespace engine
