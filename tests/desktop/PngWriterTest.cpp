/*
 * Encodes small RGBA images with PngWriter and checks the result both in memory and on disk.
 * PngFile parses the encoded bytes back into chunks, so the header, checksums and inflated rows
 * can be compared with the source pixels. The file tests use a scratch directory and also cover
 * refused images and paths that cannot be written.
 */
#include "platform/desktop/PngWriter.h"

#include <gtest/gtest.h>

#include "support/PngFile.h"
#include "support/ScratchDir.h"

namespace curbside {
namespace {

using testing::PngFile;

// 3 x 2 pixels, every byte different, so a swapped row or channel shows.
PixelImage SmallImage() {
  PixelImage image{3, 2, {}};
  // The 24 bytes run from 10 to 171 in steps of 7, so none wraps around or repeats.
  for (int i = 0; i < 3 * 2 * 4; ++i) image.rgba.push_back(static_cast<std::uint8_t>(10 + i * 7));
  return image;
}

TEST(PngWriterTest, WritesSignatureHeaderChecksumsAndTheRowsDeflated) {
  const PixelImage image = SmallImage();
  const PngFile png = PngFile::Parse(PngWriter::Encode(image));

  EXPECT_TRUE(png.signatureMatches);
  // The chunks are indexed below, so a wrong count has to stop the test.
  ASSERT_EQ(png.chunks.size(), 3u);
  EXPECT_EQ(png.chunks[0].type, "IHDR");
  EXPECT_EQ(png.chunks[1].type, "IDAT");
  EXPECT_EQ(png.chunks[2].type, "IEND");
  for (const auto& chunk : png.chunks) EXPECT_TRUE(chunk.crcMatches) << chunk.type;

  const auto& header = png.chunks[0].data;
  // Width and height take four bytes each, followed by the five single-byte fields checked from
  // index 8 on.
  ASSERT_EQ(header.size(), 13u);
  EXPECT_EQ(png.Width(), 3u);
  EXPECT_EQ(png.Height(), 2u);
  EXPECT_EQ(header[8], 8) << "bit depth";
  EXPECT_EQ(header[9], 6) << "colour type RGBA";
  EXPECT_EQ(header[10], 0) << "compression";
  EXPECT_EQ(header[11], 0) << "filter method";
  EXPECT_EQ(header[12], 0) << "interlace";
  EXPECT_TRUE(png.chunks[2].data.empty());

  std::vector<std::uint8_t> rows;
  for (int y = 0; y < 2; ++y) {
    rows.push_back(0);  // filter type: none
    // A row is 3 pixels of 4 bytes, 12 in all. With the filter byte before each row, the two rows
    // make 26 bytes.
    rows.insert(rows.end(), image.rgba.begin() + y * 12, image.rgba.begin() + (y + 1) * 12);
  }
  EXPECT_EQ(png.Inflated(rows.size()), rows);
}

TEST(PngWriterTest, WriteFileStoresExactlyTheEncodedBytes) {
  testing::ScratchDir dir;
  std::string error;
  ASSERT_TRUE(PngWriter::WriteFile(dir / "shot.png", SmallImage(), error)) << error;
  const std::string stored = testing::ScratchDir::Read(dir / "shot.png");
  const std::vector<std::uint8_t> encoded = PngWriter::Encode(SmallImage());
  EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), encoded);
}

TEST(PngWriterTest, RefusesImagesWhosePixelsDoNotMatchTheirSize) {
  // An empty image, one a byte short of the 16 that 2 x 2 needs, and a negative width whose buffer
  // would suit 1 x 4.
  const PixelImage bad[] = {
      {0, 0, {}},
      {2, 2, std::vector<std::uint8_t>(15)},
      {-1, 4, std::vector<std::uint8_t>(16)},
  };
  testing::ScratchDir dir;
  for (const PixelImage& image : bad) {
    EXPECT_TRUE(PngWriter::Encode(image).empty()) << image.width << " x " << image.height;
    std::string error;
    EXPECT_FALSE(PngWriter::WriteFile(dir / "bad.png", image, error));
    EXPECT_NE(error.find("bad.png"), std::string::npos) << error;
  }
  // A refused image must not leave even an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.png"));
}

TEST(PngWriterTest, ReportsAFileThatCannotBeWritten) {
  testing::ScratchDir dir;
  std::string error;
  // The parent directory does not exist, and WriteFile is expected to fail instead of creating it.
  EXPECT_FALSE(PngWriter::WriteFile(dir / "missing" / "shot.png", SmallImage(), error));
  EXPECT_NE(error.find("missing/shot.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace curbside
