/*
 * Checks the particle system from its description text to drawn pixels. Property list text is
 * built in memory, then parsed directly or written to a temporary folder and loaded by name
 * together with its image. The simulation tests skip files: they fill in a config, advance the
 * system by fixed frames and compare counts, positions and colours with values worked out by hand.
 * The scene tests let the director drive the updates and read pixels back from a small target
 * texture. File lookup, texture cache, trace sink and director are process-wide state, so the
 * fixtures reset them around each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Pixels.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

using namespace engine;
namespace fs = std::filesystem;
using testpx::argb;
using testpx::at;

namespace {

// Sixty of these frames make one second. The frame counts and expected numbers below are worked
// out from that, so changing the step changes them too.
constexpr float DT = 1.0f / 60.0f;

// The body is a bare run of key and value elements, which lands directly inside the root
// dictionary. It is not escaped, so a caller can pass any markup.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
         "</dict>\n</plist>\n";
}

// Encodes three bytes at a time into four characters, then pads the one or two bytes left over.
// The twelve bytes of "not an image" make sixteen characters with no padding.
std::string base64(const std::string& bytes) {
  static const char* ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size rather than i < size - 2, because the unsigned subtraction would wrap
  // round for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to uint8_t matter where char is signed: a byte such as 0xFF would otherwise widen
    // to a negative number and set the bits of its neighbours.
    uint32_t v = uint8_t(bytes[i]) << 16 | uint8_t(bytes[i + 1]) << 8 | uint8_t(bytes[i + 2]);
    for (int s : {18, 12, 6, 0}) out += ALPHABET[(v >> s) & 63];
  }
  // One or two bytes remain here. A single "M" (0x4D) becomes 0x4D0000, whose top two groups of
  // six bits are 19 and 16, giving "TQ==".
  if (size_t rest = bytes.size() - i) {
    uint32_t v = uint8_t(bytes[i]) << 16 | (rest == 2 ? uint8_t(bytes[i + 1]) << 8 : 0);
    out += ALPHABET[(v >> 18) & 63];
    out += ALPHABET[(v >> 12) & 63];
    out += rest == 2 ? ALPHABET[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// windowBits 15: zlib header, 31: gzip header.
std::string deflated(const std::string& bytes, int windowBits) {
  // Zeroing the stream leaves its allocator pointers null, which makes zlib use its own allocator.
  z_stream zs{};
  deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // The buffer is sized for the worst case up front, so the single deflate call with Z_FINISH
  // below can write the whole stream without a loop.
  std::string out(deflateBound(&zs, bytes.size()) + 32, '\0');
  // The const_cast is only for the field's type; deflate reads the input and does not write to it.
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  // Cuts off the unused tail, so the embedded data ends where the compressed stream ends.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// Reads in binary mode so that no byte of an image is translated. A file that can't be opened
// gives an empty string.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Files in a fresh folder that is the resource root, a clean texture cache, and the `missing` events.
class ParticleFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time in separate folders.
    // Removing the folder first clears what an aborted run with the same id may have left.
    _dir = fs::temp_directory_path() / ("salon-particles-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    FileUtils::reset();
    FileUtils::getInstance().setResourceRoot(_dir.string());
    TextureCache::getInstance().removeAllTextures();
    // The line arrives as a view, so it is copied into a string that outlives the call.
    setTraceSink([this](std::string_view line) { _trace.emplace_back(line); });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it is taken out before the fixture goes away.
    setTraceSink(nullptr);
    TextureCache::getInstance().removeAllTextures();
    FileUtils::reset();
    fs::remove_all(_dir);
  }
  // Creates the parent folders, so a name such as "fx/dot.png" works. The temporary stream closes
  // at the end of the statement, which puts the content on disk before the next line of a test
  // reads it.
  void write(const std::string& name, const std::string& content) {
    fs::create_directories((_dir / name).parent_path());
    std::ofstream(_dir / name, std::ios::binary) << content;
  }
  // A 2 x 2 PNG of one colour, as file bytes.
  std::string png(Color4B c) {
    // The image goes through a scratch file because the texture saves to a path. The file is
    // removed again so that it does not stay in the resource root, where a lookup could find it.
    auto t = Texture::create(2, 2);
    uint32_t word = argb(c.a, c.r, c.g, c.b);
    std::fill(t->data(), t->data() + 4, word);
    const fs::path p = _dir / "scratch.png";
    EXPECT_TRUE(t->savePNG(p.string()));
    std::string bytes = readBytes(p);
    fs::remove(p);
    return bytes;
  }
  // Counts over the whole test so far, not since the last call, so later expectations include
  // earlier misses.
  int missingEvents() const {
    int n = 0;
    for (const auto& l : _trace) n += l.find("\tmissing\t") != std::string::npos;
    return n;
  }

  // The resource root for most tests, deleted with everything in it by TearDown.
  fs::path _dir;
  std::vector<std::string> _trace;
};

// The smallest description the loading tests need: a budget, a two-second life, and a duration of
// -1, which means emission without end. Tests append their texture or blend keys to it.
const std::string TINY_KEYS =
    "<key>maxParticles</key><real>40</real>\n"
    "<key>particleLifespan</key><real>2</real>\n"
    "<key>duration</key><real>-1</real>\n";

}  // namespace

// --- the description file ---------------------------------------------------------------------------------

TEST(ParticleParse, KeysMatchWhateverTheirCaseAndIntegersMayBeReals) {
  // The keys are spelled in mixed case and the values use real, integer and string elements. The
  // assertions show that neither the case nor the element type decides whether a value is read.
  ParticleSystem::Config c;
  ASSERT_TRUE(ParticleSystem::parse(plist("<key>MAXPARTICLES</key><real>40.0</real>\n"
                                          "<key>EmitterType</key><integer>1</integer>\n"
                                          "<key>particlelifespan</key><string>1.5</string>\n"
                                          "<key>GravityY</key><real>-9.5</real>\n"
                                          "<key>startcolorRED</key><real>0.25</real>\n"
                                          "<key>finishColorVarianceAlpha</key><real>0.5</real>\n"
                                          "<key>radialAccelVariance</key><real>7</real>\n"
                                          "<key>TEXTUREFILENAME</key><string>a b.png</string>\n"),
                                    c));
  EXPECT_EQ(c.maxParticles, 40);
  EXPECT_EQ(c.mode, ParticleSystem::EmitterMode::Radius);
  EXPECT_FLOAT_EQ(c.life, 1.5f);
  EXPECT_FLOAT_EQ(c.gravity.y, -9.5f);
  EXPECT_FLOAT_EQ(c.startColor.r, 0.25f);
  EXPECT_FLOAT_EQ(c.endColorVar.a, 0.5f);
  EXPECT_FLOAT_EQ(c.radialAccelVar, 7);
  EXPECT_EQ(c.textureFileName, "a b.png");
  ParticleSystem::Config huge;
  // 1e12 is far beyond what an int holds, so the number has to be limited before it is converted.
  ASSERT_TRUE(ParticleSystem::parse(plist("<key>maxParticles</key><real>1e12</real>"), huge));
  EXPECT_LE(huge.maxParticles, 100000) << "a damaged count must not reserve gigabytes";
  // Keys the file leaves out keep their meaning: for ever, and the end size as the start size.
  EXPECT_FLOAT_EQ(c.duration, -1);
  // The -1 stands for "same as the start size"; the simulation test on colour, size and spin
  // checks its effect.
  EXPECT_FLOAT_EQ(c.endSize, -1);
}

TEST(ParticleParse, EveryNumberIsHeldWithinBoundsAndTheSystemRunsOnIt) {
  // Each value alone, then all together in one system that is run and drawn for a while.
  const struct {
    const char* key;
    const char* value;
    // Points at the float the key fills. It is null for gravityx, because a member pointer to
    // Config can't name the x inside its gravity vector.
    float ParticleSystem::Config::*field;
    // Finite numbers are cut to a limit, such as 1e300 to 1e4 for the life. A nan or an infinity
    // gives 0, or for the duration the same -1 that an absent key leaves.
    float expected;
  } cases[] = {
      {"particleLifespan", "1e-30", &ParticleSystem::Config::life, 1e-30f},
      {"particleLifespan", "-3", &ParticleSystem::Config::life, 0},
      {"particleLifespan", "1e300", &ParticleSystem::Config::life, 1e4f},
      {"particleLifespanVariance", "nan", &ParticleSystem::Config::lifeVar, 0},
      {"duration", "-1e300", &ParticleSystem::Config::duration, -1},
      {"duration", "inf", &ParticleSystem::Config::duration, -1},
      {"speed", "1e300", &ParticleSystem::Config::speed, 1e5f},
      {"gravityx", "-1e39", nullptr, -1e5f},
      {"startParticleSize", "3e38", &ParticleSystem::Config::startSize, 1e5f},
      {"rotationEnd", "-inf", &ParticleSystem::Config::endSpin, 0},
      {"maxRadius", "1e20", &ParticleSystem::Config::maxRadius, 1e5f},
  };
  // Starts the combined description with values that have no row in the table: an emitter type
  // that must fall back to gravity mode, a blend factor no enum holds, and a negative colour that
  // must become 0.
  std::string all = "<key>maxParticles</key><real>500</real><key>emitterType</key><real>1e300</real>"
                    "<key>blendFuncSource</key><real>1e300</real><key>startColorRed</key><real>-1e300</real>";
  for (const auto& c : cases) {
    ParticleSystem::Config config;
    const std::string entry = std::string("<key>") + c.key + "</key><real>" + c.value + "</real>";
    ASSERT_TRUE(ParticleSystem::parse(plist("<key>maxParticles</key><real>5</real>" + entry), config)) << c.key;
    const float got = c.field ? config.*c.field : config.gravity.x;
    EXPECT_FLOAT_EQ(got, c.expected) << c.key << " " << c.value;
    // Of the three lifespan rows only 1e-30 goes into the combined text. It is the harshest one to
    // run, since a budget of 500 over that life asks for about 5e32 particles a second.
    if (std::string_view(c.key) != "particleLifespan" || std::string_view(c.value) == "1e-30") all += entry;
  }
  ParticleSystem::Config config;
  ASSERT_TRUE(ParticleSystem::parse(plist(all), config));
  EXPECT_EQ(config.mode, ParticleSystem::EmitterMode::Gravity);
  EXPECT_EQ(config.startColor.r, 0);
  auto ps = ParticleSystem::createWithConfig(config);
  for (int i = 0; i < 30; ++i) ps->update(DT);  // the sanitizers watch the arithmetic
  // The budget must hold even at that emission rate.
  EXPECT_LE(ps->getParticleCount(), 500);
}

TEST(ParticleParse, BlendFactorsAreTheFilesNumbers) {
  struct Case {
    // Holds the whole value element, tags included, so a case chooses the element type as well as
    // the number.
    const char* src;
    const char* dst;
    BlendFunc expected;
  };
  const Case cases[] = {
      {"<real>770</real>", "<real>771</real>", BlendFunc::alphaNonPremultiplied()},
      {"<integer>1</integer>", "<integer>1</integer>", {BlendFactor::ONE, BlendFactor::ONE}},
      {"<integer>772</integer>", "<integer>0</integer>", {BlendFactor::DST_ALPHA, BlendFactor::ZERO}},
      {"<real>0</real>", "<real>771</real>", {BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA}},
      // Outside the enum: kept as it is, for the renderer's fallback to handle.
      {"<integer>32769</integer>",
       "<integer>1</integer>",
       {static_cast<BlendFactor>(32769), BlendFactor::ONE}},
  };
  for (const Case& k : cases) {
    ParticleSystem::Config c;
    ASSERT_TRUE(ParticleSystem::parse(
        plist(TINY_KEYS + "<key>blendFuncSource</key>" + k.src + "<key>blendFuncDestination</key>" + k.dst),
        c));
    EXPECT_EQ(c.blend, k.expected) << k.src << " " << k.dst;
  }
  // With both blend keys left out the result is the premultiplied blend, not the 770 and 771 pair
  // of the first case.
  ParticleSystem::Config absent;
  ASSERT_TRUE(ParticleSystem::parse(plist(TINY_KEYS), absent));
  EXPECT_EQ(absent.blend, BlendFunc::alphaPremultiplied());
}

TEST(ParticleParse, RejectsWhatIsNotAParticleList) {
  // In turn: text that is not XML, a list whose root is an array, a dictionary without
  // maxParticles, and empty text.
  for (const std::string& text : {std::string("not xml <"), std::string("<plist><array/></plist>"),
                                  plist("<key>duration</key><real>1</real>"), std::string()}) {
    ParticleSystem::Config c;
    EXPECT_FALSE(ParticleSystem::parse(text, c)) << text;
  }
}

TEST_F(ParticleFiles, MissingOrBrokenFileGivesAnEmptyInactiveSystem) {
  // The text stops inside the dictionary, so the file is found but can't be parsed.
  write("broken.plist", "<plist><dict><key>maxParticles</key>");
  for (const char* name : {"nothere.plist", "broken.plist"}) {
    // A failed load still returns an object. Callers can update, reset and draw it without a null
    // check, and have to ask isLoaded to learn that it failed.
    auto ps = ParticleSystem::create(name);
    ASSERT_TRUE(ps);
    EXPECT_FALSE(ps->isLoaded());
    EXPECT_FALSE(ps->isActive());
    ps->resetSystem();
    EXPECT_FALSE(ps->isActive()) << "nothing to run";
    ps->update(DT);
    EXPECT_EQ(ps->getParticleCount(), 0);
    auto target = Texture::create(4, 4);
    Renderer r(*target, 1);
    ps->visit(r, AffineTransform::identity(), 1);
    EXPECT_EQ(ps->imagePath(), name);
  }
  // One event for each failed create, and none from the reset, update and draw in between. The
  // assertion also guards the indexing below, because two events mean at least two trace lines.
  ASSERT_EQ(missingEvents(), 2);
  EXPECT_NE(_trace[0].find("nothere.plist"), std::string::npos);
  EXPECT_NE(_trace[1].find("broken.plist"), std::string::npos);
}

TEST_F(ParticleFiles, TextureIsFoundBesideTheFileThenThroughTheSearchPaths) {
  // The description names the image without its folder, so it has to be looked up relative to "fx"
  // and not to the root.
  write("fx/beside.plist", plist(TINY_KEYS + "<key>textureFileName</key><string>dot.png</string>"));
  write("fx/dot.png", png({255, 0, 0, 255}));
  write("far.plist", plist(TINY_KEYS + "<key>textureFileName</key><string>shared.png</string>"));
  write("images/shared.png", png({0, 255, 0, 255}));
  // The search path has to be in place before far.plist is loaded, because creating the system
  // also looks for its image.
  FileUtils::getInstance().addSearchPath("images");

  auto beside = ParticleSystem::create("fx/beside.plist");
  ASSERT_TRUE(beside->getTexture());
  EXPECT_EQ(beside->getTexture()->getName(), "fx/dot.png");
  EXPECT_EQ(beside->getTexture()->pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
  // The system holds the cached texture itself, so another user of the same key shares it.
  EXPECT_EQ(TextureCache::getInstance().getTextureForKey("fx/dot.png"), beside->getTexture());

  auto far = ParticleSystem::create("far.plist");
  ASSERT_TRUE(far->getTexture());
  EXPECT_EQ(far->getTexture()->pixelAt(1, 1), (Color4B{0, 255, 0, 255}));
  // Not finding shared.png beside far.plist is just a step of the search; a miss is reported only
  // when the whole search fails, as with gone.png below.
  EXPECT_EQ(missingEvents(), 0);

  write("lost.plist", plist(TINY_KEYS + "<key>textureFileName</key><string>gone.png</string>"));
  auto lost = ParticleSystem::create("lost.plist");
  EXPECT_TRUE(lost->isLoaded()) << "a system without its image still runs";
  EXPECT_FALSE(lost->getTexture());
  EXPECT_EQ(missingEvents(), 1);
}

TEST_F(ParticleFiles, EmbeddedImageIsTheFallbackWhateverItsCompression) {
  const std::string blue = png({0, 0, 255, 255});
  struct Case {
    const char* name;
    std::string data;
  };
  const Case cases[] = {
      {"gzip", base64(deflated(blue, 31))},
      {"zlib", base64(deflated(blue, 15))},
      {"plain", base64(blue)},
  };
  for (const Case& k : cases) {
    const std::string file = std::string(k.name) + ".plist";
    // The named image is never written to disk, which forces the embedded copy. The line breaks
    // around the data check that white space in the encoded text is tolerated.
    write(file, plist(TINY_KEYS + "<key>textureFileName</key><string>" + k.name +
                      ".png</string>\n<key>textureImageData</key><string>\n" + k.data + "\n</string>"));
    auto ps = ParticleSystem::create(file);
    ASSERT_TRUE(ps->getTexture()) << k.name;
    EXPECT_EQ(ps->getTexture()->pixelAt(0, 0), (Color4B{0, 0, 255, 255})) << k.name;
    // The decoded image is cached under the name in the description, as if it had been loaded from
    // a file.
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey(std::string(k.name) + ".png"), ps->getTexture());
  }
  EXPECT_EQ(missingEvents(), 0) << "the embedded copy stands in without a miss";

  // A file on disk wins over the embedded copy.
  write("both.plist",
        plist(TINY_KEYS + "<key>textureFileName</key><string>both.png</string>" +
              "<key>textureImageData</key><string>" + base64(deflated(blue, 31)) + "</string>"));
  // Red on disk against blue in the description, so the pixel read below tells which one was used.
  write("both.png", png({255, 0, 0, 255}));
  EXPECT_EQ(ParticleSystem::create("both.plist")->getTexture()->pixelAt(0, 0), (Color4B{255, 0, 0, 255}));

  write("garbage.plist", plist(TINY_KEYS + "<key>textureFileName</key><string>g.png</string>" +
                               "<key>textureImageData</key><string>" + base64("not an image") + "</string>"));
  // The text decodes as base64 but the bytes are no image. That leaves the system without a
  // texture and reports the first miss of this test.
  EXPECT_FALSE(ParticleSystem::create("garbage.plist")->getTexture());
  EXPECT_EQ(missingEvents(), 1);
}

TEST_F(ParticleFiles, EveryPublicDescriptionLoadsWithItsTexture) {
  const fs::path folder = fs::path(SALON_TESTDATA_DIR) / "particles";
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  // The root moves to the parent folder so that names start with "particles/". TearDown deletes
  // only the temporary folder, so the test data stays.
  FileUtils::getInstance().setResourceRoot(folder.parent_path().string());
  int files = 0, embeddedOnly = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".plist") continue;
    ++files;
    const std::string name = "particles/" + entry.path().filename().string();
    auto ps = ParticleSystem::create(name);
    ASSERT_TRUE(ps->isLoaded()) << name;
    EXPECT_TRUE(ps->isActive()) << name;
    EXPECT_GT(ps->getTotalParticles(), 0) << name;
    ASSERT_TRUE(ps->getTexture()) << name;
    EXPECT_GT(ps->getTexture()->getPixelsWide(), 0) << name;
    // Some of them name an image that is not there and embed it instead.
    const bool embedded =
        !ps->getConfig().textureImageData.empty() && !fs::exists(folder / ps->getConfig().textureFileName);
    embeddedOnly += embedded;
    if (embedded)
      EXPECT_EQ(ps->getTexture()->getName(), "particles/" + ps->getConfig().textureFileName) << name;
    // A few seconds of emission run and stay within the budget.
    for (int i = 0; i < 120; ++i) ps->update(DT);
    EXPECT_LE(ps->getParticleCount(), ps->getTotalParticles()) << name;
  }
  // Without this check an empty folder would pass, since the loop body would never run.
  EXPECT_GT(files, 0);
  EXPECT_GT(embeddedOnly, 0) << "the public set has images that exist only embedded";
  EXPECT_EQ(missingEvents(), 0);
}

// --- the simulation ---------------------------------------------------------------------------------------

namespace {

// A still cloud: no speed, no forces, a fixed life; one white particle of 4 points.
ParticleSystem::Config stillConfig(int maxParticles, float life) {
  // With a budget of 100 and a life of 2 this emits 50 particles a second, all staying at the
  // emitter. Tests start from it and change only what they measure.
  ParticleSystem::Config c;
  c.maxParticles = maxParticles;
  c.life = life;
  c.startSize = 4;
  c.startColor = c.endColor = {1, 1, 1, 1};
  return c;
}

void run(ParticleSystem& ps, int frames) {
  for (int i = 0; i < frames; ++i) ps.update(DT);
}

}  // namespace

TEST(ParticleSimulation, EmitsAtTheBudgetOverTheLifespanAndNeverMore) {
  struct Case {
    int maxParticles;
    float life;
    int frames;
    // The rate is maxParticles over life, so 30 over 0.5 is 60 a second. In 120 frames that would
    // be 120 births, but the budget holds the count at 30.
    int expected;
  };
  const Case cases[] = {
      {100, 2, 60, 50},  // 50 a second, none dead yet
      {100, 2, 30, 25},
      {30, 0.5f, 120, 30},  // the budget is full and stays full as particles die and are replaced
      {10, 4, 600, 10},
  };
  for (const Case& k : cases) {
    auto ps = ParticleSystem::createWithConfig(stillConfig(k.maxParticles, k.life));
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), k.maxParticles / k.life);
    // The peak over all frames is kept because a brief overshoot would not show in the final
    // count.
    int most = 0;
    for (int i = 0; i < k.frames; ++i) {
      ps->update(DT);
      most = std::max(most, ps->getParticleCount());
    }
    // The tolerance of 1 allows for births and deaths that rounding moves across a frame boundary.
    EXPECT_NEAR(ps->getParticleCount(), k.expected, 1) << k.maxParticles << " over " << k.life;
    EXPECT_LE(most, k.maxParticles);
  }
}

TEST(ParticleSimulation, SameSeedSameParticles) {
  ParticleSystem::Config c = stillConfig(50, 1);
  c.lifeVar = 0.5f;
  c.speed = 40;
  c.speedVar = 30;
  c.angleVar = 180;
  c.startSizeVar = 3;
  c.startColorVar = {0.5f, 0.5f, 0.5f, 0};
  auto positions = [&](uint64_t seed) {
    // Seeding comes before creation, so every random number the system draws follows from the
    // seed.
    setRandomSeed(seed);
    auto ps = ParticleSystem::createWithConfig(c);
    run(*ps, 45);
    std::vector<float> out;
    for (const auto& p : ps->getParticles()) out.insert(out.end(), {p.pos.x, p.pos.y, p.size, p.color.g});
    return out;
  };
  const auto first = positions(7);
  // Two empty lists would also compare equal, so this makes the comparison below mean something.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, positions(7));
  EXPECT_NE(first, positions(8));
}

namespace {

// One particle with a life of 2 seconds, born in the first update (which ages it by one frame).
std::shared_ptr<ParticleSystem> single(ParticleSystem::Config c) {
  // The config is taken by value, so these overrides do not reach the caller, which can change its
  // own copy and call again.
  c.maxParticles = 1;
  c.life = 2;
  auto ps = ParticleSystem::createWithConfig(c);
  // The config alone gives 1 / 2 = 0.5 particles a second, too few for a birth in the first frame.
  // At 1000 a second about 16 are due at once, and the budget of 1 lets through a single one.
  ps->setEmissionRate(1000);
  ps->update(DT);
  EXPECT_EQ(ps->getParticleCount(), 1);
  return ps;
}

}  // namespace

TEST(ParticleSimulation, GravityModeMovesByDirectionAndGravity) {
  ParticleSystem::Config c = stillConfig(1, 2);
  c.speed = 30;
  c.angle = 0;
  c.gravity = {0, -100};
  auto ps = single(c);
  // The first frame was already run by single, so 59 more make exactly one second.
  run(*ps, 59);
  const auto& p = ps->getParticles().at(0);
  // Each frame the velocity takes the gravity, then the position takes the velocity: after n frames
  // the fall is g dt^2 n (n + 1) / 2.
  EXPECT_NEAR(p.pos.x, 30.0f, 0.01f);
  // For 60 frames this is -100 / 3600 * 1830, about -50.83. The smooth formula would give -50, so
  // the test pins down the order of the two steps and not just the physics.
  EXPECT_NEAR(p.pos.y, -100.0f * DT * DT * 60 * 61 / 2, 0.01f);

  // Angles are in degrees: 0 sends the particle along positive x, and 90 along positive y.
  c.angle = 90;
  c.gravity = {};
  auto up = single(c);
  run(*up, 59);
  EXPECT_NEAR(up->getParticles().at(0).pos.x, 0, 0.01f);
  EXPECT_NEAR(up->getParticles().at(0).pos.y, 30, 0.01f);
}

TEST(ParticleSimulation, RadiusModeTurnsAndShrinksFromMaxToMinRadius) {
  ParticleSystem::Config c = stillConfig(1, 2);
  c.mode = ParticleSystem::EmitterMode::Radius;
  c.maxRadius = 50;
  c.minRadius = 10;
  c.rotatePerSecond = 90;
  c.angle = 0;
  auto ps = single(c);
  // The radius falls from 50 to 10 in 2 seconds, 20 a second, so one frame takes off a third of a
  // point.
  EXPECT_NEAR(ps->getParticles().at(0).radius, 50 - 20 * DT, 0.01f);
  run(*ps, 59);  // one second: half the life
  const auto& p = ps->getParticles().at(0);
  EXPECT_NEAR(p.radius, 30, 0.01f);
  EXPECT_NEAR(p.pos.x, 0, 0.05f);
  // One second at 90 degrees a second is a quarter turn, which leaves the particle straight above
  // the emitter at the current radius.
  EXPECT_NEAR(p.pos.y, 30, 0.05f);
}

TEST(ParticleSimulation, ColourSizeAndSpinGoFromStartToFinishOverTheLife) {
  ParticleSystem::Config c = stillConfig(1, 2);
  c.startColor = {1, 0, 0, 1};
  c.endColor = {0, 0, 1, 0};
  c.startSize = 10;
  c.endSize = 30;
  c.endSpin = 90;
  auto ps = single(c);
  // Sixty frames are half of the two-second life, so each value is midway: size 20 between 10 and
  // 30, rotation 45 between 0 and 90.
  run(*ps, 59);
  const auto& p = ps->getParticles().at(0);
  EXPECT_NEAR(p.color.r, 0.5f, 0.001f);
  EXPECT_NEAR(p.color.b, 0.5f, 0.001f);
  EXPECT_NEAR(p.color.a, 0.5f, 0.001f);
  EXPECT_NEAR(p.size, 20, 0.01f);
  EXPECT_NEAR(p.rotation, 45, 0.01f);

  c.endSize = -1;  // the same as the start
  auto same = single(c);
  run(*same, 59);
  EXPECT_FLOAT_EQ(same->getParticles().at(0).size, 10);
}

namespace {

// A scene run by the director, so that the system's own tick drives it.
class ParticleScene : public ::testing::Test {
 protected:
  // A fresh director keeps scenes and scheduled ticks of an earlier test from taking part in this
  // one.
  void SetUp() override {
    Director::reset();
    _scene = Scene::create("particles");
    Director::getInstance().runWithScene(_scene);
  }
  void TearDown() override { Director::reset(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance().step(DT);
  }
  ScenePtr _scene;
};

}  // namespace

TEST_F(ParticleScene, RunsOnItsOwnTickOnceInTheTree) {
  auto ps = ParticleSystem::createWithConfig(stillConfig(100, 2));
  frames(30);
  EXPECT_EQ(ps->getParticleCount(), 0) << "not in a running tree";
  _scene->addChild(ps);
  frames(60);
  EXPECT_NEAR(ps->getParticleCount(), 50, 1);
  ps->stopSystem();
  // The oldest particle is now about 1.5 seconds old, below the life of 2, so none has died yet.
  frames(30);
  EXPECT_FALSE(ps->isActive());
  EXPECT_NEAR(ps->getParticleCount(), 50, 1) << "stopping ends emission, not the living particles";
  // Now 150 frames, 2.5 seconds, have passed since the stop, so even the last particle born has
  // outlived its 2 seconds.
  frames(120);
  EXPECT_EQ(ps->getParticleCount(), 0);
  EXPECT_EQ(ps->getParent(), _scene.get()) << "no auto-removal unless asked";
  // A reset starts emission again after a stop, at the same 50 a second.
  ps->resetSystem();
  EXPECT_TRUE(ps->isActive());
  frames(30);
  EXPECT_NEAR(ps->getParticleCount(), 25, 1);
}

TEST_F(ParticleScene, FiniteDurationStopsEmittingAndRemovesItselfWhenEmpty) {
  ParticleSystem::Config c = stillConfig(20, 0.5f);
  c.duration = 0.5f;
  auto ps = ParticleSystem::createWithConfig(c);
  ps->setAutoRemoveOnFinish(true);
  // Watches the system without owning it. Once ps is reset below, the scene holds the only
  // reference, so expiry proves that the system was removed.
  std::weak_ptr<ParticleSystem> watch = ps;
  _scene->addChild(ps);
  ps.reset();
  // 29 frames are about 0.48 seconds, just inside the duration of 0.5; two more pass it.
  frames(29);
  ASSERT_FALSE(watch.expired());
  EXPECT_TRUE(watch.lock()->isActive());
  frames(2);
  ASSERT_FALSE(watch.expired());
  EXPECT_FALSE(watch.lock()->isActive()) << "the duration is over";
  EXPECT_GT(watch.lock()->getParticleCount(), 0);
  // 63 frames in all are 1.05 seconds, past the 0.5 of emission plus the 0.5 of life of the last
  // particle.
  frames(32);
  EXPECT_TRUE(watch.expired()) << "removed from the scene and released once the last particle died";
  EXPECT_EQ(_scene->getChildrenCount(), 0u);
}

TEST_F(ParticleScene, FreeParticlesStayInTheWorldWhileRelativeOnesFollowTheEmitter) {
  auto dot = testpx::filled(4, 4, argb(255, 255, 255, 255));  // drawn at its own size: exact edges
  struct Case {
    ParticleSystem::PositionType type;
    bool moveParent;  // else the emitter itself moves
    bool follows;
  };
  const Case cases[] = {
      {ParticleSystem::PositionType::Free, false, false},
      {ParticleSystem::PositionType::Free, true, false},
      {ParticleSystem::PositionType::Relative, false, true},
      {ParticleSystem::PositionType::Grouped, true, true},
  };
  for (const Case& k : cases) {
    auto holder = Node::create();
    holder->setPosition(4, 4);
    _scene->addChild(holder);
    ParticleSystem::Config c = stillConfig(1, 10);
    c.startColor = c.endColor = {1, 0, 0, 1};
    c.sourcePosition = {6, 6};  // the node's first position: world (10, 10)
    auto ps = ParticleSystem::createWithConfig(c);
    // The image is white so that the red seen in the pixels can only come from the particle's
    // colour.
    ps->setTexture(dot);
    ps->setPositionType(k.type);
    ps->setEmissionRate(1000);
    holder->addChild(ps);
    // The particle has to be born before the move, or there would be no old place for it to stay
    // at.
    frames(1);
    ASSERT_EQ(ps->getParticleCount(), 1);
    // Both ways end with the emitter at world (30, 10): 24 + 6 through the parent, or 4 + 26
    // through the node itself.
    if (k.moveParent)
      holder->setPosition(24, 4);
    else
      ps->setPosition(26, 6);
    frames(1);

    auto target = Texture::create(40, 20);
    Renderer r(*target, 1);
    _scene->visit(r, AffineTransform::identity(), 1);
    // A 4-point particle centred on world x 10 or 30, y 10 (pixel row 10 from the top).
    const uint32_t red = argb(255, 255, 0, 0);
    const int expectedX = k.follows ? 30 : 10, otherX = k.follows ? 10 : 30;
    EXPECT_TRUE(testpx::near(at(*target, expectedX, 10), red, 2)) << static_cast<int>(k.type) << k.moveParent;
    EXPECT_TRUE(testpx::near(at(*target, expectedX - 2, 8), red, 2)) << "tinted and 4 points wide";
    // Four points centred on x cover the columns x - 2 to x + 1, so x - 3 is the first one outside
    // and must be untouched.
    EXPECT_EQ(at(*target, expectedX - 3, 10), 0u);
    EXPECT_EQ(at(*target, otherX, 10), 0u) << static_cast<int>(k.type) << k.moveParent;
    // The scene is shared by all cases, so each one takes its nodes out before the next is drawn.
    holder->removeFromParent();
  }
}

TEST_F(ParticleScene, ASmallParticleShowsItsLargeImageAveraged) {
  // A 64 x 64 checkerboard of opaque red and transparent pixels, drawn 8 points wide: half-covered red.
  auto board = Texture::create(64, 64);
  // Alternating texels make the coverage exactly one half over any even block.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) board->data()[y * 64 + x] = (x + y) % 2 ? argb(255, 255, 0, 0) : 0u;
  ParticleSystem::Config c = stillConfig(1, 10);
  c.startSize = 8;
  c.sourcePosition = {16, 16};
  auto ps = ParticleSystem::createWithConfig(c);
  ps->setTexture(board);
  ps->setEmissionRate(1000);
  _scene->addChild(ps);
  frames(1);
  auto target = Texture::create(32, 32);
  Renderer r(*target, 1);
  _scene->visit(r, AffineTransform::identity(), 1);
  // Each drawn pixel covers 8 x 8 texels, 32 of them red, hence alpha and red of 128. Picking a
  // single texel would give full red or nothing.
  EXPECT_TRUE(testpx::near(at(*target, 16, 15), argb(128, 128, 0, 0), 3));
  EXPECT_TRUE(testpx::near(at(*target, 13, 13), argb(128, 128, 0, 0), 3));
  // The particle spans columns 12 to 19, so column 10 is outside it.
  EXPECT_EQ(at(*target, 10, 15), 0u);
}

TEST_F(ParticleScene, FreeParticlesFollowADrawingOfOnlyPartOfTheTree) {
  // As a render texture photographs one layer: the layer is drawn without its ancestors' placement.
  auto outer = Node::create();
  outer->setPosition(100, 0);
  auto layer = Node::create();
  _scene->addChild(outer);
  outer->addChild(layer);
  ParticleSystem::Config c = stillConfig(1, 10);
  c.sourcePosition = {10, 10};
  auto ps = ParticleSystem::createWithConfig(c);
  ps->setTexture(testpx::filled(4, 4, argb(255, 255, 255, 255)));
  ps->setEmissionRate(1000);
  layer->addChild(ps);
  // The particle is born while the whole tree is in place, at world x 110.
  frames(1);
  auto target = Texture::create(20, 20);
  Renderer r(*target, 1);
  // Drawn from the layer with the identity transform, the offset of 100 does not apply. A free
  // particle placed by its world position would fall outside the 20-pixel target.
  layer->visit(r, AffineTransform::identity(), 1);
  EXPECT_EQ(at(*target, 10, 9), argb(255, 255, 255, 255));
}
