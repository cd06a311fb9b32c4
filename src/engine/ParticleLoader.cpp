#include "engine/ParticleLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <unordered_map>

#include "engine/DataCodec.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/NumberParser.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Far above any real effect; a damaged count must not reserve gigabytes.
constexpr int MAX_PARTICLES = 100000;
// Every other number a file gives is held within these: far beyond any screen, second or turn, and
// small enough that no sum or product of them leaves the float range.
constexpr double MAX_MAGNITUDE = 1e5;
constexpr double MAX_SECONDS = 1e4;
// An embedded image inflated: a 1024 x 1024 TIFF and its directory.
constexpr size_t MAX_EMBEDDED_BYTES = 8u << 20;

std::string _lowercase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The values of a plist <dict>, by lower-cased key.
class _Dict {
 public:
  explicit _Dict(pugi::xml_node dict) {
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
      if (n.type() != pugi::node_element) continue;
      if (std::string_view(n.name()) == "key") {
        key = _lowercase(n.child_value());
        haveKey = true;
      } else if (haveKey) {
        _values[key] = n;
        haveKey = false;
      }
    }
  }

  bool has(const char* key) const { return _values.count(key) > 0; }

  // <real>, <integer>, a number in a <string>, <true/> and <false/> all read as numbers.
  std::optional<double> number(const char* key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    std::string_view kind = it->second.name();
    if (kind == "true") return 1.0;
    if (kind == "false") return 0.0;
    std::string_view text = it->second.child_value();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto v = parseNumberPrefix(text);
    if (!v) return std::nullopt;
    return v->value;
  }

  // A finite number within [lo, hi]; the fallback when absent or not finite.
  float real(const char* key, float fallback = 0, double lo = -MAX_MAGNITUDE, double hi = MAX_MAGNITUDE) const {
    auto v = number(key);
    return v && std::isfinite(*v) ? static_cast<float>(std::clamp(*v, lo, hi)) : fallback;
  }
  float seconds(const char* key, float fallback = 0) const { return real(key, fallback, 0, MAX_SECONDS); }
  float unit(const char* key) const { return real(key, 0, 0, 1); }

  std::string string(const char* key) const {
    auto it = _values.find(key);
    return it == _values.end() ? std::string() : std::string(it->second.child_value());
  }

 private:
  std::unordered_map<std::string, pugi::xml_node> _values;
};

Color4F _readColor(const _Dict& d, const char* prefix) {
  auto key = [&](const char* channel) { return _lowercase(std::string(prefix) + channel); };
  return {d.unit(key("red").c_str()), d.unit(key("green").c_str()), d.unit(key("blue").c_str()),
          d.unit(key("alpha").c_str())};
}

BlendFactor _readFactor(const _Dict& d, const char* key, BlendFactor fallback) {
  auto v = d.number(key);
  if (!v || !(*v >= 0 && *v <= 0xFFFF)) return fallback;
  // Numbers outside the enum are kept: the renderer's table falls back for pairs it does not know.
  return static_cast<BlendFactor>(static_cast<uint32_t>(std::lround(*v)));
}

bool _isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// Compared and handed on as absolute paths: a relative one would be looked up again under the
// resource root and could name another file.
std::string _absoluteFile(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(path), ec).lexically_normal();
  return !ec && fs::is_regular_file(p, ec) ? p.string() : std::string();
}

}  // namespace

bool ParticleLoader::parse(const std::string& xml, ParticleSystem::Config& out) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size())) return false;
  pugi::xml_node root = doc.child("plist").child("dict");
  if (!root) root = doc.child("dict");
  if (!root) return false;
  _Dict d(root);
  auto max = d.number("maxparticles");
  if (!max) return false;

  ParticleSystem::Config c;
  c.maxParticles = static_cast<int>(std::lround(std::clamp(*max, 0.0, static_cast<double>(MAX_PARTICLES))));
  // -1: for ever.
  c.duration = d.real("duration", -1, -1, MAX_SECONDS);
  c.mode = std::lround(d.real("emittertype")) == 1 ? ParticleSystem::EmitterMode::Radius
                                                   : ParticleSystem::EmitterMode::Gravity;
  c.life = d.seconds("particlelifespan");
  c.lifeVar = d.seconds("particlelifespanvariance");
  c.angle = d.real("angle");
  c.angleVar = d.real("anglevariance");
  c.speed = d.real("speed");
  c.speedVar = d.real("speedvariance");
  c.gravity = {d.real("gravityx"), d.real("gravityy")};
  c.sourcePosition = {d.real("sourcepositionx"), d.real("sourcepositiony")};
  c.posVar = {d.real("sourcepositionvariancex"), d.real("sourcepositionvariancey")};
  c.radialAccel = d.real("radialacceleration");
  // Editors write the shorter name; accept the long one too.
  c.radialAccelVar = d.real("radialaccelvariance", d.real("radialaccelerationvariance"));
  c.tangentialAccel = d.real("tangentialacceleration");
  c.tangentialAccelVar = d.real("tangentialaccelvariance", d.real("tangentialaccelerationvariance"));
  c.startSize = d.real("startparticlesize");
  c.startSizeVar = d.real("startparticlesizevariance");
  c.endSize = d.real("finishparticlesize", -1);
  c.endSizeVar = d.real("finishparticlesizevariance");
  c.startSpin = d.real("rotationstart");
  c.startSpinVar = d.real("rotationstartvariance");
  c.endSpin = d.real("rotationend");
  c.endSpinVar = d.real("rotationendvariance");
  c.startColor = _readColor(d, "startColor");
  c.startColorVar = _readColor(d, "startColorVariance");
  c.endColor = _readColor(d, "finishColor");
  c.endColorVar = _readColor(d, "finishColorVariance");
  c.maxRadius = d.real("maxradius");
  c.maxRadiusVar = d.real("maxradiusvariance");
  c.minRadius = d.real("minradius");
  c.minRadiusVar = d.real("minradiusvariance");
  c.rotatePerSecond = d.real("rotatepersecond");
  c.rotatePerSecondVar = d.real("rotatepersecondvariance");
  c.blend.src = _readFactor(d, "blendfuncsource", c.blend.src);
  c.blend.dst = _readFactor(d, "blendfuncdestination", c.blend.dst);
  c.textureFileName = d.string("texturefilename");
  c.textureImageData = d.string("textureimagedata");
  out = std::move(c);
  return true;
}

TexturePtr ParticleLoader::decodeEmbeddedImage(const std::string& base64) {
  auto bytes = decodeBase64(base64);
  if (!bytes || bytes->empty()) return nullptr;
  // Editors gzip the image; some write zlib or leave it plain.
  if (auto inflated = inflateStream(*bytes, MAX_EMBEDDED_BYTES)) bytes = std::move(inflated);
  return Texture::decode(bytes->data(), bytes->size(), EMBEDDED_IMAGES);
}

TexturePtr ParticleLoader::loadTexture(const ParticleSystem::Config& config, const std::string& plistPath,
                                       const std::string& plistFullPath) {
  auto& files = FileUtils::getInstance();
  auto& cache = TextureCache::getInstance();
  const std::string& name = config.textureFileName;
  // The name as the code would write it, next to the description ("particles/fire.png").
  const std::string relative = _isAbsolute(name) ? name : FileUtils::directoryOf(plistPath) + name;

  // The named file comes first: it is what the content ships, and the cache shares it with sprites.
  // The embedded copy makes a description work on its own, so it is the fallback.
  if (!name.empty()) {
    std::string cacheName;
    const std::string beside =
        _absoluteFile(_isAbsolute(name) ? name : FileUtils::directoryOf(plistFullPath) + name);
    if (!beside.empty()) {
      // Keep the short name when it leads to the same file, so dumps show what the code would name.
      const std::string viaSearch = files.fullPathForFilename(relative);
      cacheName = !viaSearch.empty() && _absoluteFile(viaSearch) == beside ? relative : beside;
    } else if (!files.fullPathForFilename(name).empty()) {
      cacheName = name;
    }
    if (!cacheName.empty()) {
      if (TexturePtr t = cache.addImage(cacheName)) return t;
    }
  }

  if (!config.textureImageData.empty()) {
    const std::string key = name.empty() ? plistPath + "#textureImageData" : relative;
    if (TexturePtr t = cache.getTextureForKey(key)) return t;
    if (TexturePtr t = decodeEmbeddedImage(config.textureImageData)) {
      t->setName(key);
      cache.addTexture(key, t);
      return t;
    }
    reportMissing(key, "embedded image not decoded");
    return nullptr;
  }
  if (!name.empty()) reportMissing(relative);
  return nullptr;
}

}  // namespace engine
