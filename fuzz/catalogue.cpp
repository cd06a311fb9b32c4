// The catalogue's decoding of a downloaded document, escapes first, and its dump for the log.
#include <cstddef>
#include <cstdint>
#include <string>

#include "menus/MoreGamesData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  if (auto doc = MoreGamesData::decode(body)) MoreGamesData::readableDump(*doc);
  MoreGamesData::iconFileName(body);
  return 0;
}
