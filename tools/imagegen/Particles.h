#pragma once
// Particle description files: XML property lists with the keys particle editors write.

#include <string>

namespace content {

// Writes the named system ("snow1", "shower-ipad", ...) to path; throws for an unknown name.
void writeParticleFile(const std::string& name, const std::string& path);

}  // namespace content
