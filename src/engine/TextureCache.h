#pragma once
// The texture cache: textures by the name the code used. A missing or undecodable file is reported
// (standard error and a `missing` trace event) and gives nullptr; the game goes on without it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"

namespace engine {

class TextureCache {
 public:
  static TextureCache& getInstance();
  // Looks the name up through the search paths and decodes it once.
  TexturePtr addImage(const std::string& name);
  // Has the images decoded ahead, off the game thread, so that adding them later costs no decoding
  // (engine/DecodeAhead.h); names already here, or not found, are left alone. Images `firstToGo` make
  // room first when the decoded images reach their cap.
  void decodeAhead(const std::vector<std::string>& names, bool firstToGo = false);
  void addTexture(const std::string& name, const TexturePtr& texture);
  TexturePtr getTextureForKey(const std::string& name) const;
  void removeTextureForKey(const std::string& name);
  // Drops the textures that nothing but the cache holds.
  void removeUnusedTextures();
  void removeAllTextures();
  size_t size() const { return _textures.size(); }

 private:
  std::map<std::string, TexturePtr> _textures;
};

}  // namespace engine
