// The browser build has no libdeflate: every PNG goes to the general decoder, which gives the same pixels.

#include "engine/PngDecoder.h"

namespace engine {

TexturePtr decodeCommonPng(const uint8_t*, size_t, const ImageHeader&, const DecodePause&) { return nullptr; }

}  // namespace engine
