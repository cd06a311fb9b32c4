// A particle description file: parsed, its embedded image decoded, and the system run for a second.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ParticleLoader.h"
#include "engine/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string xml(reinterpret_cast<const char*>(data), size);
  engine::ParticleSystem::Config config;
  if (!engine::ParticleLoader::parse(xml, config)) return 0;
  if (!config.textureImageData.empty()) engine::ParticleLoader::decodeEmbeddedImage(config.textureImageData);
  auto system = engine::ParticleSystem::createWithConfig(config);
  for (int frame = 0; frame < 60; ++frame) system->update(1.0f / 60);
  return 0;
}
