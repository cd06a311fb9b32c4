/*
 * Maps the names the code uses to shared textures, so that repeated requests for a name get one
 * object. A request tries the map first, then an image already decoded ahead, and last decodes the
 * file on the spot. Only successes are stored, so a name that failed is looked up again at the
 * next request. Entries are keyed by name, not path: two names for one file get an entry each.
 */
#include "engine/TextureCache.h"

#include "engine/DecodeAhead.h"
#include "engine/FileUtils.h"
#include "engine/ImageDensity.h"
#include "engine/Log.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
  static TextureCache cache;
  return cache;
}

TexturePtr TextureCache::addImage(const std::string& name) {
  if (name.empty()) return nullptr;
  if (auto found = _textures.find(name); found != _textures.end()) return found->second;
  const std::string full = FileUtils::getInstance().fullPathForFilename(name);
  if (full.empty()) {
    reportMissing(name);
    return nullptr;
  }
  // What the game downloaded into its writable folder came from outside and is held to icon sizes.
  const std::string& writable = FileUtils::getInstance().getWritablePath();
  const bool downloaded = !writable.empty() && full.starts_with(writable);
  std::string why;
  // Null here, for a download or an image not decoded ahead, falls through to decoding now.
  TexturePtr texture = downloaded ? nullptr : DecodeAhead::getInstance().take(full);
  if (!texture) texture = Texture::loadFile(full, downloaded ? DOWNLOADED_IMAGES : CONTENT_IMAGES, &why);
  if (!texture) {
    reportMissing(name, why);
    return nullptr;
  }
  texture->setName(name);
  // Decoding sees only bytes, so the density the name implies is set afterwards.
  texture->setPixelsPerPoint(ImageDensity::pixelsPerPoint(name));
  _textures[name] = texture;
  return texture;
}

void TextureCache::decodeAhead(const std::vector<std::string>& names, bool firstToGo) {
  std::vector<std::string> paths;
  const std::string& writable = FileUtils::getInstance().getWritablePath();
  for (const std::string& name : names) {
    if (name.empty() || _textures.count(name)) continue;
    std::string full = FileUtils::getInstance().fullPathForFilename(name);
    // A missing file is reported when it is asked for, as before; downloads are checked then too.
    if (full.empty() || (!writable.empty() && full.starts_with(writable))) continue;
    paths.push_back(std::move(full));
  }
  DecodeAhead::getInstance().prefetch(paths, firstToGo);
}

void TextureCache::addTexture(const std::string& name, const TexturePtr& texture) {
  if (!texture) return;
  // A texture added under a second name keeps its first.
  if (texture->getName().empty()) texture->setName(name);
  _textures[name] = texture;
}

TexturePtr TextureCache::getTextureForKey(const std::string& name) const {
  auto found = _textures.find(name);
  return found == _textures.end() ? nullptr : found->second;
}

void TextureCache::removeTextureForKey(const std::string& name) { _textures.erase(name); }

void TextureCache::removeUnusedTextures() {
  // The images decoded ahead keep their own reference, which is no one's use.
  const DecodeAhead& ahead = DecodeAhead::getInstance();
  std::erase_if(_textures, [&](const auto& entry) {
    const long uses = entry.second.use_count();
    // One use is the map's own; two are the map's and the decoder's. A sprite's reference would
    // make three, and the texture stays.
    return uses == 1 || (uses == 2 && ahead.holds(entry.second.get()));
  });
}

void TextureCache::removeAllTextures() {
  _textures.clear();
  // Otherwise the images decoded ahead would keep their pixels in memory.
  DecodeAhead::getInstance().clear();
}

}  // namespace engine
