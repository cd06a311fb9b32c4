#pragma once
// A fast path for the content's JPEGs (colour, YCbCr): libjpeg writes each row straight into the
// texture's words, with no RGB surface between to allocate and convert. Any other kind of JPEG, and any
// file the library has to warn about, is left to the general decoder (nullptr), which gives the same
// pixels for the files taken here.

#include <cstddef>
#include <cstdint>

#include "engine/Texture.h"

namespace engine {

// The decoded image, one pixel a point, neither checked for opacity nor fixed; nullptr when the file
// is not one this path takes, or declares another size than the check read (`checked`). A decoder
// behind the game is paused every few rows.
TexturePtr decodeCommonJpeg(const uint8_t* data, size_t size, const ImageHeader& checked,
                            const DecodePause& pause = nullptr);

}  // namespace engine
