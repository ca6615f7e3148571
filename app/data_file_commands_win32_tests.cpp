// Open and Save through Windows' own calls: any Unicode name, and the targets Windows will not
// let the program replace (held open by another program, read-only, device names), each
// refused with the program's own message and the old file left whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_file_commands.h"
#include "tests/support/data_file_test.h"
#include "tests/support/windows_files.h"

namespace {

std::vector<std::string> Utf8Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(folder))) {
    const std::u8string name = entry.path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class WindowsFileTest : public DataFileTest {
 protected:
  // The texts of the message boxes shown after the first `before` of them.
  static std::vector<std::string> MessagesSince(size_t before) {
    const std::vector<std::string> all = Messages();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  }
};

TEST_F(WindowsFileTest, UnicodeNamesSaveAndOpen) {
  const char* const kNames[] = {"donn\xc3\xa9\x65s.bin",         // données
                                "\xe6\x97\xa5\xe6\x9c\xac.rom",  // 日本
                                "\xf0\x9f\x98\x80 smile.dat",    // 😀, outside the BMP
                                "\xce\xa9mega \xd0\x96.bin"};    // Ωmega Ж
  uint32_t seed = 1;
  for (const char* name : kNames) {
    const std::string path = File(name);
    const std::vector<uint8_t> bytes = Pattern(3000 + seed, seed);
    LoadDataBuffer(bytes);

    SaveAs(path);
    ReleaseDataBuffer();
    Open(path);

    EXPECT_TRUE(Messages().empty()) << name;
    EXPECT_EQ(Loaded(), bytes) << name;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(path))) << name;
    ++seed;
  }
  EXPECT_EQ(Utf8Names(folder_.Path()).size(), std::size(kNames));
}

TEST_F(WindowsFileTest, SaveReplacesTheOldFileInOneStepAndLeavesNothingBeside) {
  const std::string target = File("target.bin");
  WriteFileBytes(target, Pattern(70000, 9));
  LoadDataBuffer(Pattern(123456, 4));

  SaveAs(target);
  SaveDataFile(MainWindow);

  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(ReadFileBytes(target), Pattern(123456, 4));
  EXPECT_EQ(Utf8Names(folder_.Path()), std::vector<std::string>{"target.bin"});
}

struct HeldCase {
  const char* Name;
  bool ShareReading;  // what the other program lets others do with the file
};

TEST_F(WindowsFileTest, ATargetHeldOpenWithoutSharingGivesErrorSavingFileAndLosesNothing) {
  const HeldCase cases[] = {{"NoSharing", false}, {"ReadersOnly", true}};
  const std::string target = File("held.bin");
  for (const HeldCase& c : cases) {
    WriteFileBytes(target, {1, 2, 3, 4});
    LoadDataBuffer(Pattern(5000));
    const size_t before = scripted::MessageBoxes().size();
    {
      HeldOpenFile other(target, c.ShareReading);
      ASSERT_TRUE(other.Held()) << c.Name;

      SaveAs(target);

      EXPECT_EQ(MessagesSince(before), std::vector<std::string>{"Error saving file"}) << c.Name;
    }
    EXPECT_EQ(ReadFileBytes(target), (std::vector<uint8_t>{1, 2, 3, 4})) << c.Name;
    EXPECT_EQ(Utf8Names(folder_.Path()), std::vector<std::string>{"held.bin"}) << c.Name;
  }
}

// Wine, run as root, would replace it anyway: the program checks the flag itself.
TEST_F(WindowsFileTest, AReadOnlyTargetGivesErrorSavingFileAndStaysAsItWas) {
  const std::string target = File("read-only.bin");
  WriteFileBytes(target, {5, 6, 7});
  ASSERT_TRUE(MarkReadOnly(target, true));
  LoadDataBuffer(Pattern(50));

  SaveAs(target);

  EXPECT_EQ(Messages(), std::vector<std::string>{"Error saving file"});
  MarkReadOnly(target, false);
  EXPECT_EQ(ReadFileBytes(target), (std::vector<uint8_t>{5, 6, 7}));
  EXPECT_EQ(Utf8Names(folder_.Path()), std::vector<std::string>{"read-only.bin"});
}

// Names Windows gives to devices in every folder: neither saved nor opened, with the
// program's messages, and nothing made anywhere. (Paths past MAX_PATH do not fit the file
// dialogs' records; files/data_file_win32_tests.cpp tries them.)
TEST_F(WindowsFileTest, DeviceNamesAreRefusedWithTheProgramsMessages) {
  const std::string folder = folder_.Path() + "/";
  const std::vector<std::string> names = {"NUL",
                                          "con",
                                          folder + "CON.txt",
                                          folder + "aux.bin",
                                          folder + "COM1",
                                          folder + "lpt9.log",
                                          folder + "nul .bin",
                                          "\\\\.\\NUL"};
  for (const std::string& name : names) {
    LoadDataBuffer(Pattern(40));
    const size_t before = scripted::MessageBoxes().size();

    SaveAs(name);
    Open(name);

    EXPECT_EQ(MessagesSince(before),
              (std::vector<std::string>{"Error saving file", "Error loading file"}))
        << name;
  }
  EXPECT_TRUE(Utf8Names(folder_.Path()).empty());
}

}  // namespace
