#pragma once
// What the game runs on. The desktop host is the preview player (the macOS target); tests set the
// device forms to cover the iOS and Android code paths in one process.

namespace shell {

enum class TargetPlatform { MacOS, IPhone, IPad, Android };

TargetPlatform getTargetPlatform();
void setTargetPlatform(TargetPlatform platform);

inline bool isIOS(TargetPlatform p) { return p == TargetPlatform::IPhone || p == TargetPlatform::IPad; }

}  // namespace shell
