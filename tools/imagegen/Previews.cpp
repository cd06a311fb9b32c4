#include "Previews.h"

namespace content {

int writePreviews(const std::vector<Entry>&, const std::string&, const std::string&) { return 0; }

}  // namespace content
