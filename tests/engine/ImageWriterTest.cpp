#include "engine/ImageWriter.h"

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"

using namespace engine;
using testpx::argb;

namespace {

class ImageWriterTest : public RenderFixture {
 protected:
  void TearDown() override {
    ImageWriter::getInstance().setBackground(false);
    RenderFixture::TearDown();
  }
  static std::string bytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TexturePtr picture() {
  auto t = Texture::create(300, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) t->data()[y * 300 + x] = argb(255, x % 256, y, (x * y) % 256);
  return t;
}

}  // namespace

// Work queued after a write finds the file whole under its name, byte for byte what a write on the
// spot gives; a file that cannot be made is refused at once, with nothing left behind.
TEST_F(ImageWriterTest, AWriteBehindGivesTheFileAWriteOnTheSpotGivesAndWorkAfterItSeesIt) {
  auto& writer = ImageWriter::getInstance();
  for (ImageFormat format : {ImageFormat::JPEG, ImageFormat::PNG}) {
    const std::string spot = path("spot.img"), behind = path("behind.img");
    ASSERT_TRUE(writer.write(picture(), spot, format));

    writer.setBackground(true);
    std::string seen, partSeen = "unset";
    ASSERT_TRUE(writer.write(picture(), behind, format));  // the only reference: the writer keeps it
    writer.then([&] {
      seen = bytes(behind);
      partSeen = std::filesystem::exists(behind + ".part") ? "part left" : "";
    });
    writer.wait();
    EXPECT_FALSE(writer.busy());
    EXPECT_FALSE(seen.empty());
    EXPECT_EQ(seen, bytes(spot));
    EXPECT_EQ(partSeen, "");

    EXPECT_FALSE(writer.write(picture(), path("no/such/folder/x.img"), format));
    EXPECT_FALSE(writer.busy());
    writer.setBackground(false);
  }
}
