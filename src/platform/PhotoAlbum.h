#pragma once
// The desktop's photo album: a folder of pictures where every save gets a name of its own.

#include <optional>
#include <string>

namespace platform {

class PhotoAlbum {
 public:
  // The album folder: the installed pictures folder, else $XDG_PICTURES_DIR/salon, else ~/Pictures/salon.
  static std::string folder();
  // Copies the image into the album as STEM-N.EXT with the first free N; the new full path, or nullopt.
  static std::optional<std::string> save(const std::string& fullPath);
};

}  // namespace platform
