// The configuration table reader on any text: every query over whatever it parsed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/ConfigCSV.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto table = ConfigCSV::createWithText(text, "fuzz.csv");
  for (const auto& key : table->keys()) {
    // Entries that test false are skipped, because the queries below dereference the key.
    if (!key) continue;
    table->string(*key);
    table->number(*key);
    table->point(*key);
    table->size(*key);
    table->stringCoord(*key);
  }
  table->numberKeyContains("a");
  table->sizeKeyContains("");
  table->stringCoordKeyContains("_");
  // The whole text, line breaks included, goes to the line parser as one line, once for each
  // separator, with a fresh error string each time.
  for (char separator : {',', ';'}) {
    std::string error;
    ConfigCSV::parseCSVLine(text, separator, {}, &error);
  }
  return 0;
}
