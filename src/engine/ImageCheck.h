#pragma once
// What an image declares about itself, read from its bytes before any decoder sees them. Decoders are
// the costly and fragile part: a damaged PNG can send one into an endless loop, a small file can
// declare gigapixels, and a format the game never uses brings a decoder nobody tests. So an image is
// decoded only when its signature is one of the allowed formats, its structure is whole (for PNG every
// chunk inside the file with a correct checksum) and its declared size is within the limits.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

enum class ImageKind { Png, Jpeg, Tiff };

struct ImageRules {
  int maxSide;           // pixels, either way
  int64_t maxPixels;     // width * height
  bool allowTiff;        // only particle files embed TIFF
};
// The game's own content: the largest is a full iPad frame.
inline constexpr ImageRules CONTENT_IMAGES{4096, 2048 * 2048, false};
// Files that came from outside (catalogue icons): a few hundred points. A catalogue's hundred games
// may all be on show at once, so at this size their icons take 100 MB.
inline constexpr ImageRules DOWNLOADED_IMAGES{512, 512 * 512, false};
// Images embedded in particle files.
inline constexpr ImageRules EMBEDDED_IMAGES{1024, 1024 * 1024, true};

struct ImageHeader {
  ImageKind kind;
  int width, height;
};

// The image's format and size, or nullopt with the reason in `why`.
std::optional<ImageHeader> checkImage(const uint8_t* data, size_t size, const ImageRules& rules, std::string& why);

}  // namespace engine
