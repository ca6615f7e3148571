// The real tessarine-render from the outside: its errors, each one line on standard error
// with its exit status and no image written; standard output as the image's target; no
// progress bar where standard error is no terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/render_program_test.h"
#include "tests/support/test_environment.h"

namespace {

TEST_P(RenderErrorTest, OneLineAStatusAndNothingWritten) {
  const ErrorCase& c = GetParam();
  const std::vector<std::string> before = NamesIn(folder_.Path());

  const ProgramRun run = Run(c.Arguments);

  EXPECT_EQ(run.Status, c.Status);
  EXPECT_EQ(std::count(run.Errors.begin(), run.Errors.end(), '\n'), 1) << run.Errors;
  EXPECT_EQ(run.Errors.rfind("tessarine-render: ", 0), 0u) << run.Errors;
  EXPECT_NE(run.Errors.find(c.Says), std::string::npos) << run.Errors;
  EXPECT_TRUE(run.Output.empty());
  EXPECT_EQ(NamesIn(folder_.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    BadUsage, RenderErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownOption",
                  {"--colour", "@data.bin", "-o", "@o.png"},
                  2,
                  "unknown option '--colour' (see tessarine-render --help)"},
        ErrorCase{"NoArguments", {}, 2, "no FILE to render"},
        ErrorCase{"NoOutput", {"@data.bin"}, 2, "no output"},
        ErrorCase{"BadBpp", {"--bpp", "12", "@data.bin", "-o", "@o.png"}, 2, "--bpp must be"},
        ErrorCase{"BadTile", {"--tile", "641x8", "@data.bin", "-o", "@o.png"}, 2, "--tile must be"},
        ErrorCase{"TooManyColumns",
                  {"--tile", "64x8", "--columns", "11", "@data.bin", "-o", "@o.png"},
                  2,
                  "--columns 11 does not fit"},
        ErrorCase{"StandardOutputWithoutFormat", {"@data.bin", "-o", "-"}, 2, "needs --format"},
        ErrorCase{"UnknownExtension", {"@data.bin", "-o", "@o.gif"}, 2, "cannot tell the format"},
        ErrorCase{"EmptyRange",
                  {"--offset", "10", "--to", "10", "@data.bin", "-o", "@o.png"},
                  2,
                  "--to must lie past --offset"},
        ErrorCase{"SettingsBppNoneOfTheSix",
                  {"--settings", "@odd.ini", "@data.bin", "-o", "@o.png"},
                  2,
                  "the settings file's bpp 3"},
        // 8 GiB of 24-bit rows of 8 x 1 tiles: 3.3 million lines of 1920 bytes.
        ErrorCase{
            "TooLargeForABitmap",
            {"--bpp", "24", "--tile", "8x1", "--to", "0x200000000", "@data.bin", "-o", "@o.bmp"},
            2,
            "too large for one BMP file"},
        // 2.6 billion lines of 1-bit rows.
        ErrorCase{
            "TooLargeForAPng",
            {"--bpp", "1", "--tile", "8x1", "--to", "0x3000000000", "@data.bin", "-o", "@o.png"},
            2,
            "too large for one PNG file"}),
    CaseName<ErrorCase>);

INSTANTIATE_TEST_SUITE_P(
    InputUnreadable, RenderErrorTest,
    ::testing::Values(
        ErrorCase{"NoSuchFile", {"@missing.bin", "-o", "@o.png"}, 3, "No such file or directory"},
        ErrorCase{"AFolder", {"@folder", "-o", "@o.png"}, 3, "it is a folder"},
        ErrorCase{"NoSuchPalette",
                  {"--palette", "@missing.act", "@data.bin", "-o", "@o.png"},
                  3,
                  "cannot read the palette"},
        ErrorCase{"NotAPalette",
                  {"--palette", "@short.act", "@data.bin", "-o", "@o.png"},
                  3,
                  "is not a palette file: it must be exactly 768 bytes"},
        ErrorCase{"NoSuchSettings",
                  {"--settings", "@missing.ini", "@data.bin", "-o", "@o.png"},
                  3,
                  "cannot read the settings file"}),
    CaseName<ErrorCase>);

INSTANTIATE_TEST_SUITE_P(
    OutputNotWritten, RenderErrorTest,
    ::testing::Values(
        ErrorCase{"NoSuchFolder", {"@data.bin", "-o", "@no/such/o.png"}, 4, "cannot write"},
        ErrorCase{"AFolder", {"@data.bin", "--format", "png", "-o", "@folder"}, 4, "cannot write"}),
    CaseName<ErrorCase>);

TEST_F(RenderProgramTest, StandardOutputTakesTheSameImageAsAFile) {
  for (const char* format : {"bmp", "png"}) {
    const std::string name = std::string("@sheet.") + format;
    const ProgramRun toFile =
        Run({"--bpp", "2", "--tile", "12x10", "--pages", "2", "@data.bin", "-o", name});
    const ProgramRun toOutput = Run({"--bpp", "2", "--tile", "12x10", "--pages", "2", "@data.bin",
                                     "--format", format, "-o", "-"});

    EXPECT_EQ(toFile.Status, 0) << toFile.Errors;
    EXPECT_EQ(toOutput.Status, 0) << toOutput.Errors;
    EXPECT_EQ(toOutput.Errors, "");
    ASSERT_GT(toOutput.Output.size(), 100u) << format;
    EXPECT_EQ(toOutput.Output, ReadFileBytes(folder_.File(name.substr(1)))) << format;
  }
}

// No terminal here: a render prints nothing at all on standard error, nor on standard output
// when the image goes to a file.
TEST_F(RenderProgramTest, ASuccessfulRenderSaysNothing) {
  const ProgramRun run = Run({"--tile", "8x8", "--to", "end", "@data.bin", "-o", "@all.png"});

  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Errors, "");
  EXPECT_TRUE(run.Output.empty());
  EXPECT_TRUE(FileExists(folder_.File("all.png")));
}

// Standard output is text: its lines end as the system's text files do (CR LF on Windows).
TEST_F(RenderProgramTest, HelpAndVersionGoToStandardOutput) {
  const ProgramRun help = Run({"--help"});
  const ProgramRun version = Run({"--version"});

  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(std::string(help.Output.begin(), help.Output.end()).rfind("Usage: tessarine-render", 0),
            0u);
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(std::string(version.Output.begin(), version.Output.end()),
            std::string("tessarine-render (Tessarine) 1.0") + TextLineEnd());
  EXPECT_EQ(help.Errors + version.Errors, "");
}

}  // namespace
