// The real tessarine-render's PNG of a sheet of many bands: the same file on one processor as on
// all of them and from run to run, which libpng, Pillow and ImageMagick all read with the same
// pixels.
#include <sched.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/support/independent_readers.h"
#include "tests/support/png_picture.h"
#include "tests/support/render_program_test.h"

namespace {

// The pixels libpng reads, empty when it refuses the file.
Bytes ReadWithLibpng(const Bytes& file) {
  return ReadPngPicture(file).RedGreenBlue;
}

class RenderPngTest : public RenderProgramTest {
 protected:
  void SetUp() override {
    RenderProgramTest::SetUp();
    std::mt19937 random(26);
    Bytes bytes(1200000);
    for (uint8_t& byte : bytes) {
      byte = static_cast<uint8_t>(random() % 5 == 0 ? 0 : random());
    }
    WriteFileBytes(folder_.File("tiles.bin"), bytes);
  }

  // The program run on the first processor alone: the calling thread's affinity is what a
  // child process starts with.
  ProgramRun RunOnOneProcessor(const std::vector<std::string>& arguments) const {
    cpu_set_t all;
    CPU_ZERO(&all);
    EXPECT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int i = 0; i < CPU_SETSIZE; ++i) {
      if (CPU_ISSET(i, &all)) {
        CPU_SET(i, &one);
        break;
      }
    }
    EXPECT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    const ProgramRun run = Run(arguments);
    EXPECT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
    return run;
  }
};

TEST_F(RenderPngTest, OneProcessorWritesTheSameFileAsAll) {
  const std::vector<std::string> args{"--tile", "8x8", "--to", "end", "@tiles.bin", "-o"};
  std::vector<std::string> one = args;
  one.push_back("@one.png");
  std::vector<std::string> all = args;
  all.push_back("@all.png");

  ASSERT_EQ(RunOnOneProcessor(one).Status, 0);
  const Bytes alone = ReadFileBytes(folder_.File("one.png"));
  for (int run = 0; run < 3; ++run) {
    ASSERT_EQ(Run(all).Status, 0);
    const Bytes file = ReadFileBytes(folder_.File("all.png"));
    EXPECT_GT(file.size(), 600000u);
    const Bytes pixels = ReadWithLibpng(file);
    ASSERT_FALSE(pixels.empty());
    EXPECT_TRUE(ReadWithLibpng(alone) == pixels);
    EXPECT_TRUE(file == alone) << "run " << run;
  }
}

TEST_F(RenderPngTest, LibpngPillowAndImageMagickReadTheSamePixels) {
  if (!ReaderAvailable(PictureReader::Pillow) || !ReaderAvailable(PictureReader::ImageMagick)) {
    GTEST_SKIP() << "Pillow or ImageMagick is not installed";
  }
  ASSERT_EQ(
      Run({"--bpp", "8", "--tile", "8x8", "--to", "end", "@tiles.bin", "-o", "@s.png"}).Status, 0);
  const std::string path = folder_.File("s.png");
  constexpr int kLines = (1200000 / 640 / 8 + 1) * 8;
  const ExpectedPicture libpng{640, kLines, ReadWithLibpng(ReadFileBytes(path)), 0, ""};
  ASSERT_EQ(libpng.Rgb.size(), size_t{640} * kLines * 3);

  EXPECT_TRUE(ReaderSees(PictureReader::Pillow, path, libpng));
  EXPECT_TRUE(ReaderSees(PictureReader::ImageMagick, path, libpng));
}

}  // namespace
