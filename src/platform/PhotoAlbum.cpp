/*
 * Copies a picture into the album folder under the first free numbered name and returns the new
 * path, or nullopt if nothing was saved. Outside headless runs the copy is also passed to
 * handOverPhoto().
 */
#include "platform/PhotoAlbum.h"

#include <cstdlib>
#include <filesystem>

#include "platform/Platform.h"
#include "platform/SystemOpener.h"

namespace platform {

namespace fs = std::filesystem;

std::string PhotoAlbum::folder() {
  if (!options().picturesDir.empty()) return options().picturesDir;
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg)
    return (fs::path(xdg) / "salon").string();
  const char* home = std::getenv("HOME");
  return (fs::path(home && *home ? home : ".") / "Pictures" / "salon").string();
}

std::optional<std::string> PhotoAlbum::save(const std::string& fullPath) {
  std::error_code ec;
  fs::path source(fullPath);
  if (fullPath.empty() || !fs::is_regular_file(source, ec)) return std::nullopt;
  fs::path dir(folder());
  // A failure here is not checked; it shows when the copy below fails.
  fs::create_directories(dir, ec);
  std::string stem = source.stem().string();
  std::string ext = source.extension().string();
  // copy_file refuses an existing target, so two saves never overwrite each other.
  for (int n = 1; n < 100000; ++n) {
    // shot.png becomes shot-1.png, or shot-2.png when that is taken.
    fs::path target = dir / (stem + "-" + std::to_string(n) + ext);
    if (fs::exists(target, ec)) continue;
    if (fs::copy_file(source, target, fs::copy_options::none, ec)) {
      if (!options().headless) handOverPhoto(target.string());
      return target.string();
    }
    if (!fs::exists(target)) return std::nullopt;  // not a name clash: the folder is unwritable
  }
  return std::nullopt;
}

}  // namespace platform
