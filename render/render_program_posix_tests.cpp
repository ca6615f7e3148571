// The real tessarine-render on Linux's own limits: a full device as its output, and a write
// that fails half-way at the file-size limit, which keeps the old file and its permissions.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/render_command.h"
#include "tests/support/case_name.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/render_program_test.h"

namespace {

INSTANTIATE_TEST_SUITE_P(
    OutputOnAFullDevice, RenderErrorTest,
    ::testing::Values(ErrorCase{
        "AFullDevice", {"@data.bin", "--format", "bmp", "-o", "/dev/full"}, 4, "a write failed"}),
    CaseName<ErrorCase>);

// The image is written beside the old file and takes its place only once whole: a write that
// fails half-way, here at the file-size limit, leaves the old file and nothing else.
TEST_F(RenderProgramTest, AFailedWriteKeepsTheOldFile) {
  const std::string out = folder_.File("sheet.bmp");
  WriteFileBytes(out, {1, 2, 3});
  ASSERT_EQ(chmod(out.c_str(), 0640), 0);
  const std::vector<std::string> before = NamesIn(folder_.Path());
  const std::string data = folder_.File("data.bin");
  const char* argv[] = {"tessarine-render", "--bpp", "24",       "--tile", "8x8",
                        data.c_str(),       "-o",    out.c_str()};
  int status = -1;

  ASSERT_NO_FATAL_FAILURE(
      RunWithFileSizeLimit(100000, [&] { status = RunRenderCommand(8, argv); }));

  EXPECT_EQ(status, kRenderOutputNotWritten);
  EXPECT_EQ(ReadFileBytes(out), (Bytes{1, 2, 3}));
  EXPECT_EQ(NamesIn(folder_.Path()), before);

  EXPECT_EQ(RunRenderCommand(8, argv), kRenderWritten);
  EXPECT_EQ(ReadFileBytes(out).size(), 54u + 640 * 480 * 3);
  struct stat status_ {};
  ASSERT_EQ(stat(out.c_str(), &status_), 0);
  EXPECT_EQ(status_.st_mode & 07777, 0640u);
}

}  // namespace
