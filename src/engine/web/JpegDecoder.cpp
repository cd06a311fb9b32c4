// The browser build decodes every JPEG through SDL_image alone.

#include "engine/JpegDecoder.h"

namespace engine {

TexturePtr decodeCommonJpeg(const uint8_t*, size_t, const ImageHeader&, const DecodePause&) { return nullptr; }

}  // namespace engine
