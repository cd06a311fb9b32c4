// The generated content: every file of the manifest exists and decodes as the game will decode it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ParticleLoader.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace {

namespace fs = std::filesystem;

// One manifest line, of which the first three columns are kept. A width or height of 0 means the
// manifest gives "-" there.
struct Row {
  std::string path;
  int width = 0, height = 0;
};

// The length is compared first because the unsigned subtraction would wrap round for a string
// shorter than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
// Searching backwards from position 0 can match at the very start and nowhere else, so the rest of
// the string is not scanned.
bool startsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

// Reads the tab-separated manifest from the source tree. A file that cannot be opened gives an
// empty list, which the row count in SetUp then reports. A size column that is neither "-" nor a
// number makes std::stoi throw.
std::vector<Row> manifest() {
  std::ifstream in(std::string(SALON_SOURCE_DIR) + "/tools/content/manifest.tsv");
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream ss(line);
    Row r;
    std::string w, h;
    std::getline(ss, r.path, '\t');
    std::getline(ss, w, '\t');
    std::getline(ss, h, '\t');
    if (w != "-") r.width = std::stoi(w);
    if (h != "-") r.height = std::stoi(h);
    rows.push_back(r);
  }
  return rows;
}

// Sounds and tables lie directly in this folder, images and particle files in the iPhone folder
// below it. RESOLUTION is built from ASSETS at start-up, so it must stay defined after it.
const std::string ASSETS = std::string(SALON_BINARY_DIR) + "/assets";
const std::string RESOLUTION = ASSETS + "/iPhone";

bool isImage(const Row& r) { return endsWith(r.path, ".png") || endsWith(r.path, ".jpg"); }
bool isSound(const Row& r) { return endsWith(r.path, ".mp3") || endsWith(r.path, ".m4a"); }

// Images a player touches: their hit tests and the script's @PATH taps land on the centre.
bool isTappable(const std::string& p) {
  // These are prefixes, not whole names: "characters/1a" covers every path that begins so. The
  // first one that matches decides, and the exceptions below are tested before the answer is yes.
  static const char* heads[] = {"characters/1a", "characters/2a", "characters/3a",   "spa/tools/",
                                "menu/",         "moregames/mg",  "moregames/close", "home/2.png",
                                "dress/icons/",  "makeup/16.png"};
  for (const char* h : heads)
    if (startsWith(p, h)) {
      // Frames, backgrounds and watermarks of the menu folder are not touched, nor are shadows.
      if (p == "menu/1.png" || p == "menu/2.png" || p == "menu/3.png" || startsWith(p, "menu/share/i") ||
          p == "menu/share/bg.png" || p == "menu/share/3.png" || startsWith(p, "menu/rateus/") ||
          endsWith(p, "b.png") || p == "spa/tools/1.png" || p == "spa/tools/1b.png" ||
          p == "spa/tools/8c.png" || p == "spa/tools/6.png" || p == "spa/tools/14c.png" ||
          p == "spa/tools/14d.png" || p == "spa/tools/14e.png")
        return false;
      return true;
    }
  // Makeup choosers, icons and bench tools: every image of the makeup folder that is not a face part.
  if (startsWith(p, "makeup/") && p.find("makeup-") == std::string::npos &&
      p.find("model-") == std::string::npos && p.find("earrings-") == std::string::npos &&
      p.find("headdress-") == std::string::npos && p.find("necklace-") == std::string::npos &&
      !endsWith(p, "b.png"))
    return true;
  return false;
}

// RGBA32 puts the bytes in the order R, G, B, A on any machine, so alpha is byte 3 of the pixel.
// Rows are stepped by pitch, which may be more than four times the width. The whole surface is
// converted on each call, so this suits a few samples a picture; the point must lie inside it.
Uint8 alphaAt(SDL_Surface* s, int x, int y) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  Uint8 a = static_cast<Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
  SDL_FreeSurface(rgba);
  return a;
}

// Loads the manifest afresh for each test. A skip or a fatal failure in SetUp keeps the test body
// from running, so the bodies can rely on a filled list.
class Content : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(ASSETS)) GTEST_SKIP() << "no generated content at " << ASSETS;
    rows = manifest();
    // A floor on the row count keeps the loops below from passing on an empty or cut-off manifest.
    ASSERT_GT(rows.size(), 700u);
  }
  std::vector<Row> rows;
};

TEST_F(Content, EveryImageDecodesAtItsManifestSize) {
  int checked = 0;
  for (const Row& r : rows) {
    if (!isImage(r)) continue;
    SDL_Surface* s = IMG_Load((RESOLUTION + "/" + r.path).c_str());
    // Fatal, since the lines below read through the pointer.
    ASSERT_NE(s, nullptr) << r.path << ": " << IMG_GetError();
    EXPECT_EQ(s->w, r.width) << r.path;
    EXPECT_EQ(s->h, r.height) << r.path;
    // The halves round down: an 89 by 93 picture is sampled at column 44, row 46.
    if (isTappable(r.path))
      EXPECT_EQ(alphaAt(s, s->w / 2, s->h / 2), 255) << r.path << " centre is not opaque";
    SDL_FreeSurface(s);
    ++checked;
  }
  // Guards against a filter that matches too little: without it a loop that skipped every row
  // would pass.
  EXPECT_GT(checked, 600);
}

// Decodes the same images through the engine's own loader, whose result may differ from a plain
// SDL_image load, and compares the sizes it reports.
TEST_F(Content, EveryImageDecodesWithTheEngine) {
  int checked = 0;
  for (const Row& r : rows) {
    if (!isImage(r)) continue;
    engine::TexturePtr t = engine::Texture::loadFile(RESOLUTION + "/" + r.path);
    ASSERT_NE(t, nullptr) << r.path;
    EXPECT_EQ(t->getPixelsWide(), r.width) << r.path;
    EXPECT_EQ(t->getPixelsHigh(), r.height) << r.path;
    ++checked;
  }
  EXPECT_GT(checked, 600);
}

TEST_F(Content, EveryParticleFileLoadsWithTheEngine) {
  int checked = 0;
  for (const Row& r : rows) {
    if (!endsWith(r.path, ".plist")) continue;
    std::string full = RESOLUTION + "/" + r.path;
    std::ifstream in(full);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A fresh config for each file, so that no value from the one before can hide a missing key.
    engine::ParticleSystem::Config config;
    ASSERT_TRUE(engine::ParticleLoader::parse(xml, config)) << r.path;
    EXPECT_GT(config.maxParticles, 0) << r.path;
    EXPECT_GT(config.life, 0) << r.path;
    EXPECT_EQ(config.duration, -1) << r.path << ": the game starts and stops its emitters itself";
    // Runs after parse() because it takes the config that parse() filled.
    EXPECT_NE(engine::ParticleLoader::loadTexture(config, r.path, full), nullptr) << r.path << ": no texture";
    ++checked;
  }
  // The cache is one shared instance, so it is emptied here to leave nothing behind for later
  // tests.
  engine::TextureCache::getInstance().removeAllTextures();
  EXPECT_EQ(checked, 22);
}

// Compares the manifest's numbers, not the pictures; the decoding tests tie those numbers to the
// files. A size changed in the manifest alone fails here.
TEST_F(Content, SizesAgreeWithTheLayoutNumbers) {
  struct Case {
    const char* path;
    int w, h;
  } cases[] = {
      {"makeup/16.png", 89, 93},
      {"menu/1.png", 141, 613},
      {"menu/19.png", 97, 97},
      {"menu/26.png", 97, 97},
      {"spa/tools/7a.png", 150, 225},
      {"backgrounds/background-1-2.jpg", 640, 1136},
      {"backgrounds/background-1-3.jpg", 640, 960},
  };
  for (const Case& c : cases) {
    auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.path == c.path; });
    ASSERT_NE(it, rows.end()) << c.path;
    EXPECT_EQ(it->width, c.w) << c.path;
    EXPECT_EQ(it->height, c.h) << c.path;
  }
}

// Images that take one another's place on one layer must share its size, or a part jumps when it changes:
// a layer's paint images, the face masks (one render texture), a category's big images, a tool and its
// shadow.
TEST_F(Content, ImagesThatReplaceEachOtherShareOneSize) {
  // Each entry is one group of path prefixes separated by '|'. The last one puts the spa models,
  // the skin colours and the makeup models under a single common size.
  const char* groups[] = {"spa/spa-cleanser.png|spa/spa-frosting.png|spa/spa-ice-mask.png",
                          "makeup/hair/makeup-hair-",
                          "makeup/pupil/makeup-pupil-",
                          "makeup/eyebrow/makeup-brow-",
                          "makeup/eyeline/makeup-eyeline-",
                          "makeup/eyeshadow/makeup-eyeshadow-",
                          "makeup/eyelash/makeup-eyelash-",
                          "makeup/blusher/",
                          "makeup/lipstick/",
                          "makeup/earrings/earrings-",
                          "makeup/headwear/headdress-",
                          "makeup/necklace/necklace-",
                          "dress/dress/",
                          "dress/shoes/",
                          "dress/capes/",
                          "dress/gloves/",
                          "dress/necklace/",
                          "dress/scepter/",
                          "dress/icons/",
                          "spa/model-|spa/spa-skin-color-|makeup/model-"};
  // Taken by value as a std::string, because the split below erases from it.
  for (std::string group : groups) {
    std::vector<std::string> heads;
    // Cuts off the text before each bar until none is left; the remainder is the last prefix and
    // is added after the loop. "a|b|c" gives a and b here, then c.
    for (size_t at; (at = group.find('|')) != std::string::npos; group.erase(0, at + 1))
      heads.push_back(group.substr(0, at));
    heads.push_back(group);
    // The first member sets the size for the rest. The pointer stays valid because rows is not
    // changed during the test.
    const Row* first = nullptr;
    for (const Row& r : rows) {
      bool member = false;
      for (const auto& h : heads) member |= startsWith(r.path, h);
      // The blusher and lipstick folders also hold their boxes, tools and icons: only the painted parts
      // count.
      if (member && (startsWith(r.path, "makeup/blusher/") || startsWith(r.path, "makeup/lipstick/")))
        member = r.path.find("makeup-") != std::string::npos;
      if (!member) continue;
      if (!first) first = &r;
      EXPECT_EQ(r.width, first->width) << r.path << " differs from " << first->path;
      EXPECT_EQ(r.height, first->height) << r.path << " differs from " << first->path;
    }
    // A group without members would otherwise pass unnoticed. One match is enough for the whole
    // group, so a single prefix of several that finds nothing is not reported.
    EXPECT_NE(first, nullptr) << heads[0];
  }
  // A bench tool's shadow "Nb.png" lies under "Na.png" at the same corner.
  for (const Row& r : rows) {
    if (!endsWith(r.path, "b.png") || !(startsWith(r.path, "spa/tools/") || startsWith(r.path, "makeup/")))
      continue;
    // Five is the length of "b.png": "spa/tools/7b.png" becomes "spa/tools/7a.png".
    std::string tool = r.path.substr(0, r.path.size() - 5) + "a.png";
    auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& o) { return o.path == tool; });
    // A "b" picture without an "a" partner is not taken for a shadow and is passed over.
    if (it == rows.end() || r.path == "spa/tools/14b.png") continue;  // the cream bottle is no shadow
    EXPECT_EQ(r.width, it->width) << r.path;
    EXPECT_EQ(r.height, it->height) << r.path;
  }
}

TEST_F(Content, PatternsAreExpandedWithTheirLiteralZero) {
  // The zero is part of the name and not padding to a width: number 9 gives dress-09, number 10
  // gives dress-010. The hair and eyelash names have no such zero.
  for (const char* p : {"dress/dress/dress-09.png", "dress/dress/dress-010.png", "dress/dress/dress-032.png",
                        "makeup/earrings/earrings-018.png", "makeup/headwear/headdress-015.png",
                        "makeup/hair/makeup-hair-35.png", "makeup/eyelash/makeup-eyelash-20.png",
                        "loadings/QEV/landscape/768x1024.png", "moregames/ZUM/landscape/ipad/free.png"})
    EXPECT_TRUE(fs::exists(RESOLUTION + "/" + p)) << p;
}

TEST_F(Content, BrushesHaveSoftRoundAlpha) {
  for (const char* name : {"dot-large.png", "dot-medium.png", "dot-small.png"}) {
    SDL_Surface* s = IMG_Load((RESOLUTION + "/" + name).c_str());
    ASSERT_NE(s, nullptr) << name;
    // Half the width serves as both column and row of the centre, which takes the brush to be
    // square.
    int c = s->w / 2;
    EXPECT_EQ(alphaAt(s, c, c), 255) << name;
    EXPECT_EQ(alphaAt(s, 0, 0), 0) << name;
    // Three eighths of the width from the centre is three quarters of the way to the edge. In a
    // picture 64 wide that is column 56, where the alpha must be partial.
    Uint8 mid = alphaAt(s, c + s->w * 3 / 8, c);
    EXPECT_GT(mid, 0) << name << " has a hard edge";
    EXPECT_LT(mid, 255) << name << " has a hard edge";
    SDL_FreeSurface(s);
  }
}

// The home scene's balustrade is one picture for every class, laid at the frame's left edge: it reaches
// across the iPad's 768 points, its base and rail solid to the last column.
TEST_F(Content, TheHomeBalustradeSpansTheWidestFrame) {
  SDL_Surface* s = IMG_Load((RESOLUTION + "/home/7.png").c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_GE(s->w, 768);
  // Column 639 is the last one of a 640-wide frame; the later columns show only in wider frames.
  // The rows below are counted up from the bottom edge.
  for (int x : {0, 639, 700, s->w - 1}) {
    EXPECT_EQ(alphaAt(s, x, s->h - 35), 255) << "base at column " << x;
    EXPECT_EQ(alphaAt(s, x, s->h - 180), 255) << "rail at column " << x;
  }
  SDL_FreeSurface(s);
}

// The strongest alpha on a picture's border: its sides only, or all four edges.
int strongestOnBorder(const std::string& path, bool topAndBottom) {
  SDL_Surface* loaded = IMG_Load((RESOLUTION + "/" + path).c_str());
  // 256 is more than any alpha, so a picture that does not load fails the caller's upper limit
  // without a separate check.
  if (!loaded) return 256;
  // Converted once here for the whole picture; calling alphaAt() for each border pixel would
  // convert it anew every time.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  int strongest = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (x == 0 || x == s->w - 1 || (topAndBottom && (y == 0 || y == s->h - 1)))
        strongest = std::max<int>(strongest, static_cast<Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3]);
  SDL_FreeSurface(s);
  return strongest;
}

// Pictures that stand free in their scene hold their whole drawing: one cut by the picture's border
// shows as a straight edge, across a cheek (blusher) or down a gown and cape (the carousel's queens).
TEST_F(Content, FreeStandingPicturesAreNotCutByTheirBorders) {
  int checked = 0;
  for (const Row& r : rows) {
    // The folder also holds boxes and tools, so the file name has to match as well.
    const bool blusher = startsWith(r.path, "makeup/blusher/") && r.path.find("makeup-blusher-") != std::string::npos;
    const bool queen = r.path == "characters/1a.png" || r.path == "characters/2a.png" || r.path == "characters/3a.png";
    if (!blusher && !queen) continue;
    ++checked;
    // A queen stands on the picture's bottom edge and reaches near its top; only her sides must be free.
    EXPECT_LE(strongestOnBorder(r.path, blusher), 2) << r.path;
  }
  // An exact count, so a renamed picture cannot drop out of the check. With the three queens
  // listed once each, it leaves ten blushers.
  EXPECT_EQ(checked, 13);
}

// A small well-formedness check of the property lists, and the keys the particle loader needs.
TEST_F(Content, ParticleFilesAreWellFormedPropertyLists) {
  int checked = 0;
  for (const Row& r : rows) {
    if (!endsWith(r.path, ".plist")) continue;
    std::ifstream in(RESOLUTION + "/" + r.path);
    ASSERT_TRUE(in) << r.path;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Names of the elements opened and not yet closed, innermost last. Each closing tag must match
    // the last name, and the list must be empty at the end of the file.
    std::vector<std::string> open;
    for (size_t i = text.find('<'); i != std::string::npos; i = text.find('<', i + 1)) {
      size_t end = text.find('>', i);
      ASSERT_NE(end, std::string::npos) << r.path;
      std::string tag = text.substr(i + 1, end - i - 1);
      // Declarations, the document type and self-closing tags such as <true/> open nothing that
      // would need closing.
      if (tag.empty() || tag[0] == '?' || tag[0] == '!' || tag.back() == '/') continue;
      // The name ends at the first space, which cuts off attributes: plist version="1.0" gives
      // "plist". Without a space find() returns npos and the rest of the tag is taken.
      std::string name = tag.substr(tag[0] == '/' ? 1 : 0, tag.find(' '));
      if (tag[0] == '/') {
        // Must come before open.back(), which is undefined on an empty vector.
        ASSERT_FALSE(open.empty()) << r.path << ": stray </" << name << ">";
        ASSERT_EQ(open.back(), name) << r.path;
        open.pop_back();
      } else {
        open.push_back(name);
      }
    }
    EXPECT_TRUE(open.empty()) << r.path;
    for (const char* key : {"maxParticles", "duration", "emitterType", "particleLifespan", "startColorRed",
                            "startParticleSize", "speed", "angle", "gravityy", "maxRadius", "blendFuncSource",
                            "blendFuncDestination", "textureFileName"})
      EXPECT_NE(text.find(std::string("<key>") + key + "</key>"), std::string::npos)
          << r.path << " lacks " << key;
    auto t = text.find("<key>textureFileName</key>");
    // Takes the first string element after the key; 8 is the length of "<string>", so s1 is where
    // its text begins.
    auto s1 = text.find("<string>", t) + 8, s2 = text.find("</string>", s1);
    std::string texture = text.substr(s1, s2 - s1);
    // The texture name is resolved against the property list's own folder, not the resolution
    // root.
    EXPECT_TRUE(fs::exists(fs::path(RESOLUTION + "/" + r.path).parent_path() / texture))
        << r.path << ": " << texture;
    ++checked;
  }
  EXPECT_EQ(checked, 22);
}

TEST_F(Content, EverySoundDecodesWithTheMixer) {
  // The mixer converts samples to the format of the open device as it loads them, so the device
  // must be opened before any file.
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  Mix_Init(MIX_INIT_MP3);
  ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  int checked = 0;
  for (const Row& r : rows) {
    if (!isSound(r)) continue;
    std::string file = ASSETS + "/" + r.path;
    // Background music is loaded as a music stream, everything else as a chunk decoded whole into
    // memory, so each file goes through one of the mixer's two loaders.
    if (startsWith(r.path, "sfx/bgs/")) {
      Mix_Music* m = Mix_LoadMUS(file.c_str());
      EXPECT_NE(m, nullptr) << r.path << ": " << Mix_GetError();
      if (m) Mix_FreeMusic(m);
    } else {
      Mix_Chunk* c = Mix_LoadWAV(file.c_str());
      EXPECT_NE(c, nullptr) << r.path << ": " << Mix_GetError();
      if (c) {
        // The length is in decoded bytes. At 44100 Hz, two channels and two bytes a sample, 1000
        // bytes is less than 6 milliseconds.
        EXPECT_GT(c->alen, 1000u) << r.path << " is nearly empty";
        Mix_FreeChunk(c);
      }
    }
    ++checked;
  }
  // Closed in the reverse order of opening, after every chunk and music has been freed.
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  EXPECT_GT(checked, 50);
}

TEST_F(Content, ConfigurationTableHasTheStartUpKeysInSevenColumns) {
  std::ifstream in(ASSETS + "/app.csv");
  ASSERT_TRUE(in);
  std::string header, line;
  std::getline(in, header);
  // Six commas make seven columns. Commas are counted blindly, so a value cannot contain one, even
  // in quotes.
  EXPECT_EQ(std::count(header.begin(), header.end(), ','), 6);
  std::vector<std::string> keys;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 6) << line;
    keys.push_back(line.substr(0, line.find(',')));
    // A second comma straight after the first means that the second column is empty.
    EXPECT_NE(line.substr(line.find(',') + 1, 1), ",") << "no iPhone 4 value: " << line;
  }
  // The rows may stand in any order, and further keys are allowed.
  for (const char* k : {"appstore id", "flurry key", "banner ad", "interstitial ad", "interstitial cp"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
}

// The caption table holds every voice line of the manifest with the words it was spoken from and about
// the length the mixer decodes.
TEST_F(Content, EveryVoiceLineHasItsCaptionAndLength) {
  // Path to spoken words. The manifest is read again because Row does not keep the recipe column.
  std::map<std::string, std::string> voices;
  std::ifstream manifestFile(std::string(SALON_SOURCE_DIR) + "/tools/content/manifest.tsv");
  for (std::string line; std::getline(manifestFile, line);) {
    // The recipe is the last column, so it starts after the last tab. Seven characters on from
    // that tab, past the tab and "voice ", the spoken words begin.
    const auto recipe = line.rfind('\t');
    if (line.empty() || line[0] == '#' || line.compare(recipe + 1, 6, "voice ") != 0) continue;
    voices[line.substr(0, line.find('\t'))] = line.substr(recipe + 7);
  }
  std::map<std::string, std::pair<double, std::string>> table;
  std::ifstream tableFile(ASSETS + "/captions.tsv");
  ASSERT_TRUE(tableFile);
  for (std::string line; std::getline(tableFile, line);) {
    if (line.empty() || line[0] == '#') continue;
    // The columns are path, seconds and words. The words run to the end of the line, so a further
    // tab would stay part of them.
    const auto tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    table[line.substr(0, tab1)] = {std::stod(line.substr(tab1 + 1, tab2 - tab1 - 1)), line.substr(tab2 + 1)};
  }
  // Equal sizes, together with every voice being found in the table below, prove that the table
  // has no extra lines.
  ASSERT_EQ(table.size(), voices.size());
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  Mix_Init(MIX_INIT_MP3);
  ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  for (const auto& [path, words] : voices) {
    // Asked before the lookups by [], which would insert an empty entry for a missing path.
    ASSERT_TRUE(table.count(path)) << path;
    EXPECT_EQ(table[path].second, words);
    Mix_Chunk* chunk = Mix_LoadWAV((ASSETS + "/" + path).c_str());
    ASSERT_NE(chunk, nullptr) << path;
    // Bytes divided by rate, channels and bytes a sample, the default format being 16 bits: 352800
    // bytes are 2.0 seconds. This holds for the values passed to Mix_OpenAudio above and must
    // change with them.
    const double decoded = chunk->alen / (44100.0 * 2 * 2);
    Mix_FreeChunk(chunk);
    EXPECT_NEAR(table[path].first, decoded, 0.15) << path;
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

// The engine's density table lists exactly the images the manifest draws for the iPad alone, at two
// pixels a point; everything else holds one.
TEST(ContentDensities, TheTableListsTheIPadsOwnImagesAtTwoPixelsAPoint) {
  std::ifstream table(RESOLUTION + "/densities.tsv");
  // This test does not use the fixture, so it has to skip by itself when the content has not been
  // generated.
  if (!table) GTEST_SKIP() << "no generated content at " << ASSETS;
  std::set<std::string> listed, ipadAlone;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    // The second column is the density, and no value but 2 may be listed.
    EXPECT_TRUE(endsWith(line, "\t2")) << line;
    listed.insert(line.substr(0, line.find('\t')));
  }
  std::ifstream in(std::string(SALON_SOURCE_DIR) + "/tools/content/manifest.tsv");
  for (std::string line; std::getline(in, line);) {
    const std::string path = line.substr(0, line.find('\t'));
    // The mark stands at the very end of the manifest line. Other files with the mark, such as
    // particle files, are left out because the table is for images.
    if (endsWith(line, "(iPad)") && (endsWith(path, ".png") || endsWith(path, ".jpg"))) ipadAlone.insert(path);
  }
  // Comparing whole sets catches both a missing image and one that should not be listed.
  EXPECT_EQ(listed, ipadAlone);
  // Two empty sets would also be equal; a known member rules that out.
  EXPECT_TRUE(listed.count("backgrounds/background-1-1.jpg"));
  EXPECT_FALSE(listed.count("home/2.png"));
}
