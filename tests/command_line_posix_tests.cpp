// A file named on the command line opens as Open opens a chosen one; --help, --version and
// bad usage answer from the real program without a window.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/startup.h"
#include "data/data_buffer.h"
#include "platform/scripted/scripted_platform.h"
#include "resources/resource_ids.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"
#include "view/view_state.h"

namespace {

constexpr char kDefaultTitle[] =
    "Tessarine - Offset: 0x00000000 \\ t. width = 640 \\ t. height = 480 \\ bpp = 4 \\ "
    "col num = 1 \\ Auto col = on";
constexpr uint16_t kFileCommands[] = {kCommandSave, kCommandSaveAs, kCommandLoadPalette,
                                      kCommandImportBitmap, kCommandExportBitmap};

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class NamedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scripted::Reset();
    scripted::SetModulePath(folder_.File("tessarine"));
  }
  void TearDown() override { ReleaseDataBuffer(); }

  // The whole run with the file named; what the program showed once it had opened it is
  // taken before the run ends.
  int Run(const char* file) {
    scripted::QueueAction([this] {
      title_ = scripted::CurrentTitle();
      loaded_ = DataBuffer.Block == nullptr
                    ? std::vector<uint8_t>()
                    : std::vector<uint8_t>(DataBuffer.Block, DataBuffer.Block + DataBuffer.Count);
      enabled_ = 0;
      for (const uint16_t command : kFileCommands) {
        enabled_ += scripted::MenuItemEnabled(command) ? 1 : 0;
      }
    });
    return TessarineMain(PlatformProgramInstance(), SW_SHOWNORMAL, file);
  }
  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& box : scripted::MessageBoxes()) {
      texts.push_back(box.Text);
    }
    return texts;
  }

  TempFolder folder_;
  std::string title_;
  std::vector<uint8_t> loaded_;
  int enabled_ = -1;
};

TEST_F(NamedFileTest, OpensItAsOpenDoesAndRemembersItsFolder) {
  const std::vector<uint8_t> bytes = CountingBytes(5000, 3);
  WriteFileBytes(folder_.File("rom.bin"), bytes);
  ViewState.ViewOffset = 77;

  EXPECT_EQ(Run(folder_.File("rom.bin").c_str()), 0);

  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(loaded_, bytes);
  EXPECT_EQ(title_, kDefaultTitle);
  EXPECT_EQ(enabled_, 5);
  EXPECT_EQ(std::string(TileFileDialog.FileName), folder_.File("rom.bin"));
  EXPECT_EQ(TileFileDialog.FileOffset, folder_.Path().size() + 1);
  EXPECT_NE(ReadText(folder_.File("tessa.ini")).find("TilePath=" + folder_.Path() + "/\n"),
            std::string::npos);
}

TEST_F(NamedFileTest, ARelativeNameIsTakenFromTheCurrentFolder) {
  WriteFileBytes(folder_.File("rom.bin"), CountingBytes(100, 1));
  char* before = getcwd(nullptr, 0);
  ASSERT_NE(before, nullptr);
  ASSERT_EQ(chdir(folder_.Path().c_str()), 0);

  const int code = Run("rom.bin");

  ASSERT_EQ(chdir(before), 0);
  std::free(before);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(loaded_.size(), 100u);
  EXPECT_EQ(std::string(TileFileDialog.FileName), folder_.File("rom.bin"));
}

TEST_F(NamedFileTest, SaveWritesToItAndTheNextOpenStartsThere) {
  const std::vector<uint8_t> bytes = CountingBytes(3000, 5);
  WriteFileBytes(folder_.File("rom.bin"), bytes);
  scripted::QueueAction([this] { WriteFileBytes(folder_.File("rom.bin"), {1, 2, 3}); });
  scripted::QueueMessage(WM_COMMAND, kCommandSave, 0);
  scripted::QueueFileCancel();
  scripted::QueueMessage(WM_COMMAND, kCommandOpen, 0);

  EXPECT_EQ(Run(folder_.File("rom.bin").c_str()), 0);

  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(ReadFileBytes(folder_.File("rom.bin")), bytes);
  ASSERT_EQ(scripted::FileDialogs().size(), 1u);
  EXPECT_EQ(scripted::FileDialogs()[0].StartingName, folder_.File("rom.bin"));
}

TEST_F(NamedFileTest, ANameThatIsNotUtf8OpensAsItIs) {
  const std::string name = folder_.File("\xff\xfe-bank.bin");
  WriteFileBytes(name, CountingBytes(64, 2));

  EXPECT_EQ(Run(name.c_str()), 0);

  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(loaded_.size(), 64u);
  EXPECT_EQ(std::string(TileFileDialog.FileName), name);
}

// As after Open: the message, the window stays up, nothing is drawn and the menu stays grayed.
TEST_F(NamedFileTest, ANameThatCannotBeOpenedIsReportedAndTheWindowStays) {
  const std::string tooLong = folder_.File(std::string(300, 'n'));
  for (const std::string& name : {folder_.File("missing.bin"), folder_.Path(), tooLong}) {
    scripted::Reset();
    scripted::SetModulePath(folder_.File("tessarine"));

    EXPECT_EQ(Run(name.c_str()), 0) << name;

    EXPECT_EQ(Messages(), std::vector<std::string>{"Error loading file"}) << name;
    EXPECT_EQ(title_, "Tessarine") << name;
    EXPECT_EQ(enabled_, 0) << name;
    EXPECT_EQ(scripted::PresentCount(), 0) << name;
    EXPECT_EQ(scripted::DestroyCount(), 1) << name;
  }
}

// --- The real program ------------------------------------------------------------------------

struct ProgramRun {
  int ExitCode;
  std::string Out;
  std::string Error;
};

// Runs the program with no display at all, so that any attempt at a window fails it.
ProgramRun RunProgram(const std::vector<std::string>& arguments) {
  TempFolder output;
  const std::string out = output.File("out");
  const std::string error = output.File("err");
  const pid_t child = fork();
  if (child == 0) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    if (std::freopen(out.c_str(), "w", stdout) == nullptr ||
        std::freopen(error.c_str(), "w", stderr) == nullptr) {
      _exit(125);
    }
    std::vector<char*> argv = {const_cast<char*>(TESSARINE_PROGRAM)};
    for (const std::string& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(TESSARINE_PROGRAM, argv.data());
    _exit(126);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  return ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadText(out),
                    ReadText(error)};
}

struct OptionCase {
  std::vector<std::string> Arguments;
  int ExitCode;
  const char* Out;    // what standard output holds; null: nothing
  const char* Error;  // what standard error holds; null: nothing
};

TEST(ProgramOptionsTest, AnswerWithoutAWindow) {
  const OptionCase cases[] = {
      {{"--help"}, 0, "Usage: tessarine [FILE]", nullptr},
      {{"-h"}, 0, "Usage: tessarine [FILE]", nullptr},
      {{"--version"}, 0, "Tessarine v1.0\n", nullptr},
      {{"-x"}, 2, nullptr, "unknown option '-x'"},
      {{"a.bin", "b.bin"}, 2, nullptr, "only one file"},
  };
  for (const OptionCase& c : cases) {
    const ProgramRun run = RunProgram(c.Arguments);
    const std::string shown = c.Arguments[0];
    EXPECT_EQ(run.ExitCode, c.ExitCode) << shown << ": " << run.Error;
    if (c.Out == nullptr) {
      EXPECT_EQ(run.Out, "") << shown;
    } else {
      EXPECT_NE(run.Out.find(c.Out), std::string::npos) << shown << ": " << run.Out;
    }
    if (c.Error == nullptr) {
      EXPECT_EQ(run.Error, "") << shown;
    } else {
      EXPECT_NE(run.Error.find(c.Error), std::string::npos) << shown << ": " << run.Error;
      EXPECT_NE(run.Error.find("Usage: tessarine [FILE]"), std::string::npos) << shown;
    }
  }
}

}  // namespace
