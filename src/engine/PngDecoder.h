#pragma once
// A fast path for the PNGs the content is made of: 8-bit RGB or RGBA, not interlaced. The whole image
// stream is inflated in one call and unfiltered straight into the texture's premultiplied words, which
// takes a fraction of the general decoder's time for a full-screen picture. Anything else, and any file
// that is not well formed to the last checksum, is left to the general decoder (nullptr), so that what
// a file decodes to never depends on which path took it.

#include <cstddef>
#include <cstdint>

#include "engine/Texture.h"

namespace engine {

// The decoded image, one pixel a point, neither checked for opacity nor fixed; nullptr when the file
// is not one this path takes, or declares another size than the check read (`checked`). A decoder
// behind the game is paused every few rows, and every few tens of kilobytes of the inflated stream.
TexturePtr decodeCommonPng(const uint8_t* data, size_t size, const ImageHeader& checked,
                           const DecodePause& pause = nullptr);

}  // namespace engine
