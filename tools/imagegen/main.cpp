// imagegen: draws the game's images, writes its particle files and the review sheets, from the manifest.
//   imagegen images MANIFEST OUTDIR SHARD SHARDS   every image whose manifest index % SHARDS == SHARD
//   imagegen particles MANIFEST OUTDIR             every .plist of the manifest
//   imagegen densities MANIFEST OUTFILE            the engine's density table: the images drawn for
//                                                  the iPad class alone hold two pixels a point
//   imagegen sheets MANIFEST ASSETSDIR OUTDIR SHARD SHARDS
//   imagegen previews MANIFEST ASSETSDIR OUTDIR    scene compositions that check the shared geometry
//   imagegen looks ASSETSDIR OUTDIR                every choice on every queen, for review
//   imagegen appicons OUTDIR                       the program's icon in the icon theme's sizes

#include <cstdio>
#include <exception>
#include <string>

#include "AppIcon.h"
#include "ContactSheet.h"
#include "Draw.h"
#include "Image.h"
#include "Looks.h"
#include "Manifest.h"
#include "Painters.h"
#include "Particles.h"
#include "Previews.h"

using namespace content;

static int images(const std::vector<Entry>& entries, const std::string& out, int shard, int shards) {
  int index = 0;
  for (const Entry& e : entries) {
    if (!e.isImage()) continue;
    if (index++ % shards != shard) continue;
    Image img(e.width, e.height);
    cairo_t* cr = cairo_create(img.surface());
    if (e.isJpeg()) {
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
    }
    draw::yUp(cr, e.height);
    paintEntry(cr, e);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "imagegen: cairo error in %s: %s\n", e.path.c_str(),
                   cairo_status_to_string(cairo_status(cr)));
      return 1;
    }
    cairo_destroy(cr);
    img.save(out + "/" + e.path);
  }
  return 0;
}

static int particles(const std::vector<Entry>& entries, const std::string& out) {
  for (const Entry& e : entries) {
    if (e.path.size() < 6 || e.path.compare(e.path.size() - 6, 6, ".plist") != 0) continue;
    auto slash = e.path.rfind('/');
    std::string name = e.path.substr(slash + 1, e.path.size() - slash - 7);
    writeParticleFile(name, out + "/" + e.path);
  }
  return 0;
}

static int densities(const std::vector<Entry>& entries, const std::string& out) {
  std::FILE* file = std::fopen(out.c_str(), "w");
  if (!file) {
    std::fprintf(stderr, "imagegen: cannot write %s\n", out.c_str());
    return 1;
  }
  std::fprintf(file, "# image pixels per point of the images drawn for the iPad frame alone\n");
  for (const Entry& e : entries)
    if (e.isImage() && e.forIPadAlone()) std::fprintf(file, "%s\t2\n", e.path.c_str());
  return std::fclose(file) == 0 ? 0 : 1;
}

static int sheets(const std::vector<Entry>& entries, const std::string& assets, const std::string& out,
                  int shard, int shards) {
  auto folders = sheetFolders(entries);
  int failures = 0;
  for (size_t i = 0; i < folders.size(); ++i)
    if (static_cast<int>(i) % shards == shard)
      failures += writeContactSheet(entries, folders[i], assets, out);
  if (failures) std::fprintf(stderr, "imagegen: %d images could not be read for the sheets\n", failures);
  return failures ? 1 : 0;
}

int main(int argc, char** argv) {
  try {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "images" && argc == 6)
      return images(readManifest(argv[2]), argv[3], std::stoi(argv[4]), std::stoi(argv[5]));
    if (mode == "particles" && argc == 4) return particles(readManifest(argv[2]), argv[3]);
    if (mode == "densities" && argc == 4) return densities(readManifest(argv[2]), argv[3]);
    if (mode == "sheets" && argc == 7)
      return sheets(readManifest(argv[2]), argv[3], argv[4], std::stoi(argv[5]), std::stoi(argv[6]));
    if (mode == "previews" && argc == 5) return writePreviews(readManifest(argv[2]), argv[3], argv[4]);
    if (mode == "looks" && argc == 4) return writeLooks(argv[2], argv[3]) ? 1 : 0;
    if (mode == "appicons" && argc == 3) return writeAppIcons(argv[2]);
    std::fprintf(stderr, "usage: imagegen images|particles|densities|sheets|previews|looks|appicons ...\n");
    return 2;
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "imagegen: %s\n", ex.what());
    return 1;
  }
}
