#pragma once
// The process-wide state of a game run and its set-up: the log, the error trace handler, the screen
// profile and canvas, the device-class pickers, the sound defaults and the application hooks.
//
// Every value here belongs to one run. Tests call shell::resetGameState(), choose a platform form and
// a frame on the director, and call shell::setUpCommon() again, so that one process can cover every
// device class, orientation and platform.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/Math.h"

class MoreGamesData;
namespace engine {
class Node;
}

// --- log and errors -------------------------------------------------------------------------------------

// printf-style; one line of the game log (through engine::logLine, which the host tees to --log).
void cclog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The error trace handler: a line of 40 dashes, the message and an empty line, the call stack, and
// the dashes again. A shell::GameError prints the stack where it was thrown; anything else the stack of
// the report.
void __G__TRACKBACK__(const std::exception& error);
void __G__TRACKBACK__(const std::string& message);

// --- screen profile -------------------------------------------------------------------------------------

extern engine::Size __G__frameSize;  // pixels
extern engine::Size __G__visibleSize;
extern engine::Vec2 __G__visibleOrigin;
extern engine::Vec2 __G__visibleCenter;
extern bool __G__isOrientationLandscape;
extern bool __G__isDesktopPlayer;
extern bool __G__isIPAD;
extern bool __G__isIPHONE;
extern bool __G__isIPHONE5;
extern bool __G__isAndroid;

// Set by __G__setDesignResolutionSize at start-up; before that the design is absent and the canvas
// values are zero.
extern std::optional<engine::Size> __G__designResolutionSize;
extern engine::Vec2 __G__canvasOrigin;
extern engine::Size __G__canvasSize;
extern engine::Vec2 __G__canvasCenter;
extern float __G__canvasScaleFactor;  // canvas points per screen pixel

// Records the design resolution and computes the canvas from the visible size; the window is left alone.
void __G__setDesignResolutionSize(float width, float height);

// --- device-class pickers -------------------------------------------------------------------------------

namespace shell {
enum class DeviceClass { IPhone4, IPhone5, IPad };
// The class the pickers choose by: on Android always the iPhone 5 class.
DeviceClass deviceClass();
}  // namespace shell

// The value for the device class: (iPhone 4, iPhone 5, iPad); Android takes the iPhone 5 value.
template <class A, class B, class C>
std::common_type_t<A, B, C> __G__iOSValue(A iphone4, B iphone5, C ipad) {
  switch (shell::deviceClass()) {
    case shell::DeviceClass::IPad:
      return ipad;
    case shell::DeviceClass::IPhone5:
      return iphone5;
    default:
      return iphone4;
  }
}

// (iPhone, iPad); Android takes the iPhone value.
template <class A, class B>
std::common_type_t<A, B> __G__iOSValue2(A iphone, B ipad) {
  if (shell::deviceClass() == shell::DeviceClass::IPad) return ipad;
  return iphone;
}

// --- placing and sizing: the rule for the iPad numbers ----------------------------------------------------
//
// The iPad canvas is 768 x 1024 points at two frame pixels a point. The iPad members of the tables that
// place or size things (positions, sizes, offsets, distances, speeds, bench and list sizes, thresholds)
// are pixels of its 1536 x 2048 frame, so __G__iOSPoints and __G__iOSPoints2 halve them into points and
// give the iPhone members, which are points already, as they are. __G__iOSValue and __G__iOSValue2 give
// every member unchanged: image names, ratios (also a scale worked out from two iPad numbers), durations,
// and values that a table gives in canvas points for every class. Images follow the same rule in the
// engine's density table (engine/ImageDensity.h): an image drawn for the iPad alone holds two image
// pixels a point, an image shared by every class one, so on the iPad it shows at twice its pixel size.
//
// Example: the home play button stands at x __G__iOSPoints(414, 409, 963): 963 frame pixels, that is
// 481.5 points on the iPad; its image "home/2.png", shared, spans its 210 pixels as 210 points there.
namespace shell {
// Whole numbers become points that may fall between them.
template <class T>
using PointsOf = std::conditional_t<std::is_arithmetic_v<T>, float, T>;

inline float halved(float v) { return v / 2; }
inline engine::Vec2 halved(engine::Vec2 v) { return v / 2; }
inline engine::Size halved(engine::Size s) { return s / 2; }
inline engine::Rect halved(engine::Rect r) { return {r.origin / 2, r.size / 2}; }
}  // namespace shell

template <class A, class B, class C, class T = shell::PointsOf<std::common_type_t<A, B, C>>>
T __G__iOSPoints(A iphone4, B iphone5, C ipad) {
  if (shell::deviceClass() == shell::DeviceClass::IPad) return shell::halved(T(ipad));
  return __G__iOSValue(T(iphone4), T(iphone5), T(ipad));
}

template <class A, class B, class T = shell::PointsOf<std::common_type_t<A, B>>>
T __G__iOSPoints2(A iphone, B ipad) {
  if (shell::deviceClass() == shell::DeviceClass::IPad) return shell::halved(T(ipad));
  return T(iphone);
}

// Places on a picture shared by every class, or among the pieces of one (the queen's face parts over
// her picture, a tool point on a tool, a name on a character). The tables' iPad members there assume
// shared pictures at 2.4 frame pixels per iPhone pixel; ours show at two, the same size in points as on
// the iPhone 5, so halving would pull the pieces 1.2 times apart and off the picture. On the iPad these
// places keep their iPhone 5 member (a group of pieces moves as one, by canvas points of its own).
// Example: a character's name at __G__iOSShared(Vec2(260, 400), Vec2(260, 400), Vec2(610, 950)) stays
// at (260, 400) on her 520 x 880 point picture on every class.
template <class A, class B, class C, class T = shell::PointsOf<std::common_type_t<A, B, C>>>
T __G__iOSShared(A iphone4, B iphone5, C ipad) {
  if (shell::deviceClass() == shell::DeviceClass::IPad) return T(iphone5);
  return __G__iOSValue(T(iphone4), T(iphone5), T(ipad));
}
template <class A, class B, class T = shell::PointsOf<std::common_type_t<A, B>>>
T __G__iOSShared2(A iphone, B /*ipad*/) {
  return T(iphone);
}
// The height of the makeup and dress sidebars' list window. Its items are shared pictures with a gap in
// points (96 and 27 on every class), so the iPad's halved 1160 pixels (580 points, four rows and two
// thirds) would show its fifth item cut by the window's edge. There the window is one row taller than the
// iPhones' 500 (four rows and the next gap), which the iPad's taller frame holds with the same margins.
float __G__itemSidebarHeight();
// The bottom-left corner of the same sidebars' frame. Placed as given, the frame's top ran under the foot
// of the menu's arrows, which were drawn over it: by 11.5 points on the iPad (933.5 against 922) and 9 on
// the iPhone 4 (867 against 858). There the frame and its list stand 20 and 16 points lower, some 8
// points clear of the arrows; the iPhone 5 keeps its place.
engine::Vec2 __G__itemSidebarCorner();
// How far a group of shared pictures laid out for the 640-point iPhone 5 canvas moves on the iPad to
// stand centred across its wider canvas; (0, 0) on every other class.
engine::Vec2 __G__sharedGroupShift();

namespace shell {
// Scales a shared picture that frames something (a bench's shelf, a sidebar's panel) to cover `frame`,
// a rectangle in its parent's space: on the iPhones the frames are the pictures' own size, on the iPad
// larger.
void stretchOver(engine::Node& picture, engine::Rect frame);
}  // namespace shell

// --- run state ------------------------------------------------------------------------------------------

extern bool __G__isBackground;
extern bool __G__isHomeInit;
// Absent when the configuration table has no "appstore id".
extern std::optional<std::string> __G__AppStoreID;

// Sound (muting: shell/services.h).
extern bool __G__isSoundMute;
extern float __G__defaultMusicVolume;
extern float __G__defaultEffectsVolume;

// The shared cross-promotion catalogue; created at set-up.
extern std::shared_ptr<MoreGamesData> __G__moreGamesData;

// The application hooks; the host calls each one that is set.
extern std::function<void()> __G__onApplicationDidFinishLaunching;
extern std::function<void()> __G__onApplicationWillEnterForeground;
extern std::function<void()> __G__onApplicationDidEnterBackground;

namespace shell {

// The set-up of the shared globals, in the game's order; reads the director's frame and visible area and
// the target platform, and installs __G__TRACKBACK__ as the engine's error handler.
void setUpCommon();
// Every value of the run back to its state before set-up (also start-up's own state).
void resetGameState();

}  // namespace shell
