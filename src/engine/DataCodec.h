#pragma once
// Decoding of data embedded in text files: base64, and zlib or gzip streams (particle files embed
// their image as base64 of a gzip-compressed, zlib-compressed or plain image file).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Standard base64; whitespace is skipped, padding is optional. Nothing on any other character.
std::optional<std::string> decodeBase64(std::string_view text);
// The inflated bytes of a gzip or zlib stream; nothing when the data is not such a stream, is cut, or
// inflates to more than maxBytes (a few bytes can claim gigabytes).
std::optional<std::string> inflateStream(std::string_view data, size_t maxBytes = 64u << 20);

}  // namespace engine
