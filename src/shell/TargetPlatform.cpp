/*
 * Holds one platform value for the whole process, MacOS until setTargetPlatform() changes it.
 */
#include "shell/TargetPlatform.h"

namespace shell {

namespace {
TargetPlatform _platform = TargetPlatform::MacOS;
}

TargetPlatform getTargetPlatform() { return _platform; }
void setTargetPlatform(TargetPlatform platform) { _platform = platform; }

}  // namespace shell
