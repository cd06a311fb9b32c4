/*
 * Turns particle settings held in code into XML property lists. writeParticleFile looks a name up
 * in the table that systems() builds, passes the entry through forIPadCanvas when the name ends in
 * "-ipad", feeds each setting to PlistWriter and writes the finished text to disk. The table holds
 * iPhone values alone; the iPad files are scaled from them at writing time, so a change to a
 * system reaches both of its files.
 */
#include "Particles.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "Image.h"

namespace content {

namespace {

// GL blend factors, as the files carry them.
constexpr int GL_ONE = 1;
constexpr int GL_SRC_ALPHA = 770;
constexpr int GL_ONE_MINUS_SRC_ALPHA = 771;

struct Rgba {
  double r, g, b, a;
};

// One particle effect, in points, seconds and degrees, with angles counted anticlockwise from the
// right. A variance spreads its value both ways: lifespan 9 with 2.7 gives 6.3 to 11.7 seconds.
// Fields that a system leaves alone keep these defaults and are written to its file like the rest.
struct System {
  std::string texture;
  int maxParticles = 100;
  double duration = -1;  // for ever; the game starts and stops the emitters itself
  int emitterType = 0;   // 0 gravity, 1 radial
  double lifespan = 1, lifespanVar = 0;
  Rgba start{1, 1, 1, 1}, startVar{0, 0, 0, 0}, finish{1, 1, 1, 0}, finishVar{0, 0, 0, 0};
  // A finishSize of -1 is a marker, not a length; a real size is 0 or more, and forIPadCanvas
  // tells them apart by the sign.
  double startSize = 16, startSizeVar = 0, finishSize = -1, finishSizeVar = 0;
  double speed = 0, speedVar = 0, angle = 90, angleVar = 0;
  double gravityX = 0, gravityY = 0;
  double radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
  double posVarX = 0, posVarY = 0;
  double maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0, rotatePerSecond = 0,
         rotatePerSecondVar = 0;
  double rotationStart = 0, rotationStartVar = 0, rotationEnd = 0, rotationEndVar = 0;
  int blendSrc = GL_SRC_ALPHA, blendDst = GL_ONE_MINUS_SRC_ALPHA;
};

// Derives the spreads and the final size from the main values: for snow1, size 26, speed 40 and
// life 9 give finishSize 20.8, speedVar 16 and lifespanVar 2.7.
System snow(double size, double sizeVar, double speed, int count, double life) {
  System s;
  s.texture = "snowflake.png";
  s.maxParticles = count;
  s.lifespan = life;
  s.lifespanVar = life * 0.3;
  s.start = {1, 1, 1, 0.95};
  s.finish = {1, 1, 1, 0};
  s.startSize = size;
  s.startSizeVar = sizeVar;
  s.finishSize = size * 0.8;
  s.speed = speed;
  s.speedVar = speed * 0.4;
  s.angle = 270;
  s.angleVar = 15;
  s.gravityX = 4;
  s.gravityY = -6;
  s.posVarX = 340;
  s.posVarY = 600;
  s.rotationEnd = 180;
  s.rotationEndVar = 180;
  return s;
}

std::map<std::string, System> systems() {
  std::map<std::string, System> m;
  m["snow1"] = snow(26, 8, 40, 40, 9);
  m["snow2"] = snow(14, 5, 60, 70, 7);
  m["snow3"] = snow(20, 6, 25, 40, 10);
  m["snow3"].gravityX = -8;
  m["snow4"] = snow(8, 4, 50, 80, 6);
  m["snow4"].texture = "sparkle.png";

  System play;
  play.texture = "sparkle.png";
  play.emitterType = 1;
  play.maxParticles = 40;
  play.lifespan = 1.6;
  play.lifespanVar = 0.5;
  play.start = {1, 0.95, 0.6, 1};
  play.startVar = {0, 0.05, 0.3, 0};
  play.finish = {1, 0.7, 0.9, 0};
  play.startSize = 26;
  play.startSizeVar = 10;
  play.finishSize = 6;
  // Radial sparkles start at maxRadius and close in to minRadius while circling: an average one
  // goes from 120 to 60 in 1.6 seconds and turns 90 * 1.6 = 144 degrees.
  play.maxRadius = 120;
  play.maxRadiusVar = 10;
  play.minRadius = 60;
  play.rotatePerSecond = 90;
  play.rotatePerSecondVar = 30;
  play.angleVar = 360;
  // Adds the sparkles to what is behind them, so overlaps grow brighter instead of covering each
  // other.
  play.blendDst = GL_ONE;
  m["playbutton"] = play;

  System shower;
  shower.texture = "drop.png";
  shower.maxParticles = 120;
  shower.lifespan = 0.7;
  shower.lifespanVar = 0.15;
  shower.start = {0.75, 0.9, 1, 0.95};
  shower.finish = {0.55, 0.8, 1, 0.2};
  shower.startSize = 14;
  shower.startSizeVar = 5;
  shower.finishSize = 9;
  shower.speed = 260;
  shower.speedVar = 60;
  shower.angle = 210;  // from the nozzle towards the tool point, down and to the left
  shower.angleVar = 14;
  // Bends the spray downwards: in 0.7 seconds an average drop covers 182 points along its angle
  // and falls 103 more, ending about 158 left of and 194 below its start.
  shower.gravityY = -420;
  shower.posVarX = 6;
  shower.posVarY = 4;
  m["shower"] = shower;

  System steam;
  steam.texture = "puff.png";
  steam.maxParticles = 40;
  steam.lifespan = 1.8;
  steam.lifespanVar = 0.5;
  steam.start = {1, 1, 1, 0.55};
  steam.finish = {1, 1, 1, 0};
  steam.startSize = 24;
  steam.startSizeVar = 8;
  steam.finishSize = 80;
  steam.finishSizeVar = 20;
  steam.speed = 70;
  steam.speedVar = 20;
  steam.angle = 100;  // rising, wherever the machine is held
  steam.angleVar = 22;
  steam.gravityY = 25;
  steam.posVarX = 6;
  steam.posVarY = 4;
  steam.rotationEndVar = 90;
  m["steam"] = steam;

  System powder;
  powder.texture = "puff.png";
  powder.maxParticles = 50;
  powder.lifespan = 0.9;
  powder.lifespanVar = 0.3;
  powder.start = {1, 0.9, 0.85, 0.7};
  powder.finish = {1, 0.95, 0.9, 0};
  powder.startSize = 18;
  powder.startSizeVar = 8;
  powder.finishSize = 46;
  powder.speed = 40;
  powder.speedVar = 20;
  powder.angleVar = 180;
  powder.gravityY = -20;
  powder.posVarX = 14;
  powder.posVarY = 10;
  m["powder1"] = powder;
  // Copied once powder is complete, so whatever is not set below, such as the 0.9 second life and
  // the gravity, follows powder1. The inherited startSizeVar of 8 spreads the dust's 10 over 2 to
  // 18.
  System dust = powder;
  dust.texture = "dust.png";
  dust.maxParticles = 80;
  dust.start = {1, 0.85, 0.8, 0.85};
  dust.startVar = {0, 0.05, 0.05, 0.1};
  dust.startSize = 10;
  dust.finishSize = 4;
  dust.speed = 60;
  m["powder2"] = dust;

  System brow;
  brow.texture = "sparkle.png";
  brow.maxParticles = 30;
  brow.lifespan = 0.45;
  brow.lifespanVar = 0.15;
  brow.start = {1, 0.95, 0.5, 1};
  brow.finish = {1, 0.6, 0.8, 0};
  brow.startSize = 16;
  brow.startSizeVar = 6;
  brow.finishSize = 4;
  brow.speed = 90;
  brow.speedVar = 30;
  brow.angleVar = 180;
  brow.blendDst = GL_ONE;
  m["eyebrow2"] = brow;

  System blink;
  blink.texture = "sparkle.png";
  blink.maxParticles = 60;
  blink.lifespan = 1.0;
  blink.lifespanVar = 0.4;
  blink.start = {1, 1, 0.85, 1};
  blink.startVar = {0, 0.1, 0.2, 0};
  blink.finish = {1, 0.8, 1, 0};
  blink.startSize = 30;
  blink.startSizeVar = 14;
  // A real size, unlike the -1 default: the sparkles shrink away to nothing.
  blink.finishSize = 0;
  blink.speed = 15;
  blink.speedVar = 10;
  blink.angleVar = 180;
  blink.posVarX = 170;
  blink.posVarY = 330;
  blink.rotationEnd = 90;
  blink.blendDst = GL_ONE;
  m["dressblink"] = blink;
  return m;
}

// Every file is in points of the canvas it plays on: the iPhone files of the 640 x 1136 canvas, the
// "-ipad" files of the iPad's 768 x 1024 one (its frame holds two pixels a point). An "-ipad" file is its
// iPhone file in the same proportion to the canvas: emitter areas and gravity follow each axis, and
// sizes, speeds, accelerations and radii, which have no axis, follow the width.
constexpr double _IPAD_X = 768.0 / 640, _IPAD_Y = 1024.0 / 1136;

// Takes a copy, so the shared table keeps its iPhone values. For the shower, speed 260 becomes 312
// and gravityY -420 about -378.6. Angles, times, colours and counts stay as they are; a new length
// in System has to be added here.
System forIPadCanvas(System s) {
  for (double* v : {&s.startSize, &s.startSizeVar, &s.finishSizeVar, &s.speed, &s.speedVar, &s.radialAccel,
                    &s.radialAccelVar, &s.tangentialAccel, &s.tangentialAccelVar, &s.maxRadius,
                    &s.maxRadiusVar, &s.minRadius, &s.minRadiusVar})
    *v *= _IPAD_X;
  s.posVarX *= _IPAD_X;
  s.gravityX *= _IPAD_X;
  s.posVarY *= _IPAD_Y;
  s.gravityY *= _IPAD_Y;
  // Scaling the -1 marker would turn it into -1.2.
  if (s.finishSize >= 0) s.finishSize *= _IPAD_X;
  return s;
}

// Collects key and value pairs in call order; str() wraps them in the plist header and footer.
// Text goes in unescaped, so keys and strings must hold no & or <.
class PlistWriter {
 public:
  void real(const std::string& k, double v) {
    // The stream's default precision keeps six significant digits: -378.5915 is written as
    // -378.592.
    _out << "\t<key>" << k << "</key>\n\t<real>" << v << "</real>\n";
  }
  void integer(const std::string& k, int v) {
    _out << "\t<key>" << k << "</key>\n\t<integer>" << v << "</integer>\n";
  }
  void string(const std::string& k, const std::string& v) {
    _out << "\t<key>" << k << "</key>\n\t<string>" << v << "</string>\n";
  }
  void colour(const std::string& prefix, const Rgba& c, const std::string& suffix = "") {
    real(prefix + "Alpha" + suffix, c.a);
    real(prefix + "Blue" + suffix, c.b);
    real(prefix + "Green" + suffix, c.g);
    real(prefix + "Red" + suffix, c.r);
  }
  std::string str() const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           _out.str() + "</dict>\n</plist>\n";
  }

 private:
  std::ostringstream _out;
};

}  // namespace

void writeParticleFile(const std::string& name, const std::string& path) {
  static const auto all = systems();
  // More than five characters are needed so that a name is left once the suffix is cut:
  // "shower-ipad" becomes "shower", while a bare "-ipad" is looked up whole and throws.
  bool ipad = name.size() > 5 && name.compare(name.size() - 5, 5, "-ipad") == 0;
  auto it = all.find(ipad ? name.substr(0, name.size() - 5) : name);
  if (it == all.end()) throw std::runtime_error("no particle system named " + name);
  const System s = ipad ? forIPadCanvas(it->second) : it->second;
  PlistWriter w;
  w.real("angle", s.angle);
  w.real("angleVariance", s.angleVar);
  w.integer("blendFuncDestination", s.blendDst);
  w.integer("blendFuncSource", s.blendSrc);
  w.real("duration", s.duration);
  w.real("emitterType", s.emitterType);
  w.colour("finishColor", s.finish);
  w.colour("finishColorVariance", s.finishVar);
  w.real("finishParticleSize", s.finishSize);
  w.real("finishParticleSizeVariance", s.finishSizeVar);
  w.real("gravityx", s.gravityX);
  w.real("gravityy", s.gravityY);
  w.real("maxParticles", s.maxParticles);
  w.real("maxRadius", s.maxRadius);
  w.real("maxRadiusVariance", s.maxRadiusVar);
  w.real("minRadius", s.minRadius);
  w.real("minRadiusVariance", s.minRadiusVar);
  w.real("particleLifespan", s.lifespan);
  w.real("particleLifespanVariance", s.lifespanVar);
  w.real("radialAccelVariance", s.radialAccelVar);
  w.real("radialAcceleration", s.radialAccel);
  w.real("rotatePerSecond", s.rotatePerSecond);
  w.real("rotatePerSecondVariance", s.rotatePerSecondVar);
  w.real("rotationEnd", s.rotationEnd);
  w.real("rotationEndVariance", s.rotationEndVar);
  w.real("rotationStart", s.rotationStart);
  w.real("rotationStartVariance", s.rotationStartVar);
  w.real("sourcePositionVariancex", s.posVarX);
  w.real("sourcePositionVariancey", s.posVarY);
  // The emitter's own origin; posVarX and posVarY spread the births around it.
  w.real("sourcePositionx", 0);
  w.real("sourcePositiony", 0);
  w.real("speed", s.speed);
  w.real("speedVariance", s.speedVar);
  w.colour("startColor", s.start);
  w.colour("startColorVariance", s.startVar);
  w.real("startParticleSize", s.startSize);
  w.real("startParticleSizeVariance", s.startSizeVar);
  w.real("tangentialAccelVariance", s.tangentialAccelVar);
  w.real("tangentialAcceleration", s.tangentialAccel);
  w.string("textureFileName", s.texture);
  // Has to come first, as an ofstream does not create missing directories.
  makeParentDirs(path);
  std::ofstream out(path);
  out << w.str();
  // Also catches a file that could not be opened, since writing to it fails.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace content
