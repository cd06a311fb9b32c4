#include "menus/MoreGamesData.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "platform/Utils.h"
#include "shell/common.h"

namespace {

// What a catalogue from outside may hold: the log's dump and the popup's pages grow with it.
constexpr int MAX_NESTING = 64;
constexpr size_t MAX_APPS = 100;
constexpr size_t MAX_DUMP_BYTES = 4096;

// The deepest nesting of arrays and objects in a JSON text, read without decoding it.
int _nestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// A build without a catalogue address asks for "&format=json" alone.
bool _isWebAddress(const std::string& address) {
  auto startsWith = [&](std::string_view scheme) {
    if (address.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

// The same rule as the platform's raw download: the name may not leave the writable directory.
bool _isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find("..") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

int _hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void _appendUTF8(std::string& out, unsigned c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 + c / 64);
    out += static_cast<char>(0x80 + c % 64);
  } else {
    out += static_cast<char>(0xE0 + c / 4096);
    out += static_cast<char>(0x80 + (c / 64) % 64);
    out += static_cast<char>(0x80 + c % 64);
  }
}

// Bare, these would end the string or break it; the decoder reads their escapes correctly. Surrogate
// halves left as escapes are joined by the decoder into one character.
bool _mayStandBare(unsigned c) { return c >= 0x20 && c != '"' && c != '\\' && (c < 0xD800 || c > 0xDFFF); }

// The document as the button and the popup read it: an object with an `apps` array whose addresses
// are texts, and no `icon_file` but the ones the catalogue sets.
bool _isCatalogue(nlohmann::json& doc) {
  if (!doc.is_object() || !doc.contains("apps") || !doc["apps"].is_array()) return false;
  for (auto& app : doc["apps"]) {
    if (!app.is_object()) continue;
    app.erase("icon_file");
    for (const char* key : {"url", "click_callback"})
      if (app.contains(key) && !app[key].is_string()) app.erase(key);
  }
  auto& apps = doc["apps"];
  if (apps.size() > MAX_APPS) {
    const std::string count = std::to_string(apps.size());
    std::fprintf(stderr, "MoreGamesData: the catalogue lists %s games; only the first %zu are taken\n",
                 count.c_str(), MAX_APPS);
    engine::trace("catalogue", {"capped", "apps=" + count, "kept=" + std::to_string(MAX_APPS)});
    apps.erase(apps.begin() + MAX_APPS, apps.end());
  }
  return true;
}

// The parsed text, or a discarded value when it is no JSON or nested too deep to handle safely.
nlohmann::json _parse(const std::string& body) {
  if (const int depth = _nestingDepth(body); depth > MAX_NESTING) {
    std::fprintf(stderr, "MoreGamesData: the catalogue is nested %d deep, over %d; refused\n", depth, MAX_NESTING);
    engine::trace("catalogue", {"refused", "depth=" + std::to_string(depth)});
    return nlohmann::json::value_t::discarded;
  }
  return nlohmann::json::parse(MoreGamesData::fixUnicodeEscapes(body), nullptr, false);
}

}  // namespace

std::optional<nlohmann::json> MoreGamesData::decode(const std::string& body) {
  auto doc = _parse(body);
  if (!_isCatalogue(doc)) return std::nullopt;
  return doc;
}

std::string MoreGamesData::readableDump(const nlohmann::json& doc) {
  std::string dump = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  if (dump.size() > MAX_DUMP_BYTES) {
    const std::string total = std::to_string(dump.size());
    size_t cut = MAX_DUMP_BYTES;
    while (cut > 0 && (static_cast<unsigned char>(dump[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    dump.resize(cut);
    dump += "\n... (cut: " + total + " bytes in all)";
  }
  return dump;
}

std::shared_ptr<MoreGamesData> MoreGamesData::create(std::string url) {
  return std::shared_ptr<MoreGamesData>(new MoreGamesData(std::move(url)));
}

MoreGamesData::~MoreGamesData() {
  if (_requester) _requester->release();
}

const nlohmann::json* MoreGamesData::apps() const {
  if (!jsonTable || !jsonTable->is_object()) return nullptr;
  auto found = jsonTable->find("apps");
  return found != jsonTable->end() && found->is_array() ? &*found : nullptr;
}

void MoreGamesData::refresh() {
  if (_isRefreshing) {
    cclog("More Games is already fetching data.");
    return;
  }
  _isRefreshing = true;
  _isReady = false;
  _hasError = false;
  jsonTable.reset();

  if (!_isWebAddress(url)) {
    // A build without a catalogue address (or with one the platform would refuse): it fails at once,
    // with no request, and there is no answer to log.
    _hasError = true;
    _isRefreshing = false;
    return;
  }
  _requester = platform::Utils::create();
  std::weak_ptr<MoreGamesData> weak = weak_from_this();
  _requester->httpGet(url, [weak](int code, const std::string& header, const std::string& body) {
    if (auto self = weak.lock()) self->onDocument(code, header, body);
  });
  cclog("HTTP request to %s sent, waiting for response...", url.c_str());
}

void MoreGamesData::onDocument(int code, const std::string& header, const std::string& body) {
  cclog("More Games HTTP code: %d", code);
  cclog("More Games HTTP response header:\n%s", header.c_str());
  if (code != 200) {
    cclog("non-200 HTTP code error.");
    _hasError = true;
  } else if (header.find("application/json") == std::string::npos) {
    cclog("not application/json Content-Type error.");
    _hasError = true;
  } else {
    if (auto doc = decode(body)) {
      jsonTable = std::move(doc);
    } else {
      cclog("JSON data parse error.");
      _hasError = true;
    }
  }
  if (_requester) {
    _requester->release();
    _requester.reset();
  }
  if (!jsonTable) {
    _isRefreshing = false;
    return;
  }
  fetchIcons(0);
}

void MoreGamesData::fetchIcons(size_t k) {
  auto& apps = (*jsonTable)["apps"];
  const std::string writable = engine::FileUtils::getInstance().getWritablePath();
  for (; k < apps.size(); ++k) {
    auto& app = apps[k];
    if (!app.is_object() || !app.contains("icon")) break;
    const std::string iconURL = app["icon"].is_string() ? app["icon"].get<std::string>() : "";
    const std::string name = iconFileName(iconURL);
    const std::string fullPath = writable + name;
    if (!_isPlainFileName(name)) {
      std::fprintf(stderr, "MoreGamesData: icon address \"%s\" names no plain file; not fetched\n",
                   iconURL.c_str());
      _hasError = true;
      cclog("download failed for URL %s", iconURL.c_str());
      continue;
    }
    if (platform::Utils::isFileExist(fullPath)) {
      cclog("file cache for URL %s is found, no download required", iconURL.c_str());
      cclog("URL %s saved to file %s", iconURL.c_str(), fullPath.c_str());
      app["icon_file"] = fullPath;
      continue;
    }
    cclog("downloading %s as ... %s", iconURL.c_str(), name.c_str());
    _requester = platform::Utils::create();
    std::weak_ptr<MoreGamesData> weak = weak_from_this();
    _requester->httpGet(
        iconURL,
        [weak, k, iconURL, fullPath](int code, const std::string&, const std::string& answered) {
          if (auto self = weak.lock()) self->onIcon(k, iconURL, fullPath, code, answered);
        },
        true, name);
    return;
  }
  if (k < apps.size()) {
    // The chain ends at a game without an icon; the button and the popup need one for every game.
    std::fprintf(stderr, "MoreGamesData: game %zu has no icon; it and the %zu after it are left out\n", k + 1,
                 apps.size() - k - 1);
    apps.erase(apps.begin() + static_cast<std::ptrdiff_t>(k), apps.end());
  }
  finish();
}

void MoreGamesData::onIcon(size_t k, const std::string& iconURL, const std::string& fullPath, int code,
                           const std::string& answeredPath) {
  // A failed download answers no path at all, which is no mismatch worth a warning.
  if (!answeredPath.empty() && answeredPath != fullPath)
    cclog("warn: the full path of downloaded file (%s) doesn't match the one we calculated before.",
          answeredPath.c_str());
  if (_requester) {
    _requester->release();
    _requester.reset();
  }
  if (code == 200) {
    cclog("URL %s saved to file %s", iconURL.c_str(), fullPath.c_str());
    (*jsonTable)["apps"][k]["icon_file"] = fullPath;
  } else {
    _hasError = true;
    cclog("download failed for URL %s", iconURL.c_str());
  }
  fetchIcons(k + 1);
}

void MoreGamesData::finish() {
  _isRefreshing = false;
  _isReady = !_hasError;
  if (_isReady) {
    const std::string dump = readableDump(*jsonTable);
    cclog("More Games is ready, JSON inspect:\n%s", dump.c_str());
  } else {
    cclog("More Games data done with error, may initiate a refresh call to resolve the problem.");
  }
}

std::string MoreGamesData::fixUnicodeEscapes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '\\') {
      out += text[i++];
      continue;
    }
    unsigned c = 0;
    bool isUnicode = i + 6 <= text.size() && text[i + 1] == 'u';
    if (isUnicode) {
      for (size_t d = 2; d < 6 && isUnicode; ++d) {
        const int v = _hexDigit(text[i + d]);
        isUnicode = v >= 0;
        c = c * 16 + static_cast<unsigned>(v);
      }
    }
    if (isUnicode && _mayStandBare(c)) {
      _appendUTF8(out, c);
      i += 6;
    } else {
      // Any other escape goes over whole, so "\\u00e9" stays a backslash followed by text.
      out.append(text, i, std::min<size_t>(2, text.size() - i));
      i += 2;
    }
  }
  return out;
}

std::string MoreGamesData::iconFileName(const std::string& iconURL) {
  const auto slash = iconURL.find_last_of('/');
  return slash == std::string::npos ? iconURL : iconURL.substr(slash + 1);
}
