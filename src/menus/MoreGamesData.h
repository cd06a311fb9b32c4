#pragma once
// The cross-promotion catalogue: a JSON document listing the maker's other games, fetched again at
// every start, and the games' icons, downloaded once into a file cache in the writable directory.
//
// A refresh is a chain of HTTP callbacks on the game thread: the document first, then the icons one
// after the other in catalogue order. Icons already in the cache are taken in a loop within the same
// callback, so the chain's depth does not grow with the number of games.

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {
class Utils;
}

class MoreGamesData : public std::enable_shared_from_this<MoreGamesData> {
 public:
  // The game's `new`: not ready, no error, not refreshing.
  static std::shared_ptr<MoreGamesData> create(std::string url);
  ~MoreGamesData();
  MoreGamesData(const MoreGamesData&) = delete;
  MoreGamesData& operator=(const MoreGamesData&) = delete;

  std::string url;

  // The last refresh decoded a document and brought every icon into the cache.
  bool isReady() const { return _isReady; }
  // The last refresh met an error; false during a refresh.
  bool hasError() const { return _hasError; }
  bool isRefreshing() const { return _isRefreshing; }
  // The decoded document: an object whose `apps` array lists the games, each with its `icon_file`.
  // Absent until a document has been decoded, and during a refresh.
  const std::optional<nlohmann::json>& getData() const { return jsonTable; }
  // The games of the document, or nullptr when there is none.
  const nlohmann::json* apps() const;

  // Drops the document, fetches it again and brings its icons into the cache; ignored while a refresh
  // is in progress.
  void refresh();

  // A downloaded document as the catalogue takes it: escapes fixed, nested at most 64 deep, an object
  // with an `apps` array (at most 100 games kept); nullopt when it is none.
  static std::optional<nlohmann::json> decode(const std::string& body);
  // Readable for the log, cut at 4 KiB with a mark.
  static std::string readableDump(const nlohmann::json& doc);
  // Every \uXXXX escape of a JSON text as its UTF-8 bytes. Escapes whose character cannot stand bare
  // in a JSON string (controls, quote, backslash) and surrogate halves stay for the decoder, and an
  // escaped backslash is never read as the start of an escape.
  static std::string fixUnicodeEscapes(const std::string& text);
  // The cache file of an icon: the address's text after its last "/", query string included.
  static std::string iconFileName(const std::string& iconURL);

 private:
  explicit MoreGamesData(std::string address) : url(std::move(address)) {}
  void onDocument(int code, const std::string& header, const std::string& body);
  // Takes the icons from entry k on; returns at the first one that has to be downloaded.
  void fetchIcons(size_t k);
  void onIcon(size_t k, const std::string& iconURL, const std::string& fullPath, int code,
              const std::string& answeredPath);
  void finish();

  bool _isReady = false;
  bool _hasError = false;
  bool _isRefreshing = false;
  std::optional<nlohmann::json> jsonTable;
  // The requester of the request in flight; released with the catalogue, so no answer outlives it.
  std::shared_ptr<platform::Utils> _requester;
};
