// The image check and decoders on any bytes, under the rules of content, downloads and particle files.
#include <cstddef>
#include <cstdint>

#include "engine/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const auto& rules : {engine::CONTENT_IMAGES, engine::DOWNLOADED_IMAGES, engine::EMBEDDED_IMAGES})
    engine::Texture::decode(data, size, rules);
  return 0;
}
