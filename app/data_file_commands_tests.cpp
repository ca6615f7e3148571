// Open, Save and Save As: loading any file whole, writing it back byte for byte, and never
// losing the previous file when a save fails.
#include "app/data_file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "resources/resource_ids.h"
#include "tests/support/bitmap_picture.h"
#include "tests/support/data_file_test.h"
#include "tests/support/test_environment.h"
#include "view/work_bitmap.h"

namespace {

struct RoundTripCase {
  const char* Name;
  size_t Size;
};

void PrintTo(const RoundTripCase& round, std::ostream* out) {
  *out << round.Name;
}

class RoundTripTest : public DataFileTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTripTest, OpenThenSaveWritesTheFileBackByteForByte) {
  std::vector<uint8_t> bytes = Pattern(GetParam().Size);
  if (GetParam().Size == 256) {
    // Every byte value once, newline, carriage return and zero included.
    for (size_t i = 0; i < 256; ++i) {
      bytes[i] = static_cast<uint8_t>(255 - i);
    }
  }
  const std::string original = File("original.bin");
  WriteFileBytes(original, bytes);
  ViewState.ViewOffset = 1234;

  Open(original);

  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Loaded(), bytes);
  EXPECT_NE(DataBuffer.Block, nullptr);  // loaded, even when the file is empty
  EXPECT_EQ(ViewState.ViewOffset, 0u);
  EXPECT_EQ(scripted::PresentCount(), 1);
  EXPECT_EQ(CountNonBlackPixels(WorkBitmap) == 0, bytes.empty());
  ExpectFileCommandsEnabled(true);

  // Save writes to the name chosen in Open.
  std::filesystem::remove(original);
  SaveDataFile(MainWindow);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(ReadFileBytes(original), bytes);
  EXPECT_EQ(scripted::PresentCount(), 1);  // saving redraws nothing
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoundTripTest,
                         ::testing::Values(RoundTripCase{"Empty", 0},
                                           RoundTripCase{"EveryByteValue", 256},
                                           RoundTripCase{"Large", 3 * 1024 * 1024 + 17},
                                           // Read in parts by several threads at once.
                                           RoundTripCase{"ReadInParts", 33 * 1024 * 1024 + 5}));

TEST_F(DataFileTest, SaveAsThenSaveWritesToTheNewName) {
  const std::vector<uint8_t> bytes = Pattern(5000);
  const std::string original = File("original.bin");
  const std::string copy = File("copy.bin");
  WriteFileBytes(original, bytes);
  Open(original);

  SaveAs(copy);
  EXPECT_EQ(ReadFileBytes(copy), bytes);

  WriteFileBytes(original, {1, 2, 3});
  WriteFileBytes(copy, {4, 5, 6});
  SaveDataFile(MainWindow);

  EXPECT_EQ(ReadFileBytes(copy), bytes);
  EXPECT_EQ(ReadFileBytes(original), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(scripted::FileDialogs().size(), 2u);
  EXPECT_TRUE(scripted::FileDialogs()[1].Save);
  EXPECT_EQ(scripted::FileDialogs()[1].Dialog, &TileFileDialog);
  EXPECT_EQ(scripted::FileDialogs()[1].StartingName, original);
}

TEST_F(DataFileTest, CancelledDialogsChangeNothing) {
  const std::vector<uint8_t> bytes = Pattern(300);
  const std::string original = File("original.bin");
  WriteFileBytes(original, bytes);
  Open(original);
  const uint8_t* block = DataBuffer.Block;
  ViewState.ViewOffset = 40;

  scripted::QueueFileCancel();
  OpenDataFile(MainWindow);
  scripted::QueueFileCancel();
  SaveDataFileAs(MainWindow);

  EXPECT_EQ(DataBuffer.Block, block);
  EXPECT_EQ(Loaded(), bytes);
  EXPECT_EQ(ViewState.ViewOffset, 40u);
  EXPECT_EQ(scripted::PresentCount(), 1);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"original.bin"});
}

TEST_F(DataFileTest, ReopeningResetsTheOffsetAndKeepsTheViewSettings) {
  WriteFileBytes(File("a.bin"), Pattern(100, 1));
  WriteFileBytes(File("b.bin"), Pattern(200, 2));
  Open(File("a.bin"));
  ViewState.BppMode = 8;
  ViewState.TileWidth = 16;
  ViewState.TileHeight = 9;
  ViewState.ViewOffset = 50;

  Open(File("b.bin"));

  EXPECT_EQ(Loaded(), Pattern(200, 2));
  EXPECT_EQ(ViewState.ViewOffset, 0u);
  EXPECT_EQ(+ViewState.BppMode, 8);
  EXPECT_EQ(ViewState.TileWidth, 16);
  EXPECT_EQ(ViewState.TileHeight, 9);
}

TEST_F(DataFileTest, FailedFirstOpenLeavesTheMenuGrayed) {
  Open(File("missing.bin"));

  EXPECT_EQ(Messages(), std::vector<std::string>{"Error loading file"});
  ExpectFileCommandsEnabled(false);
  EXPECT_EQ(scripted::PresentCount(), 0);
}

TEST_F(DataFileTest, FileOfFourGibibytesIsNotEnoughMemoryYetStillEnablesTheMenu) {
  // Sparse: no disk space is taken.
  const std::string huge = File("huge.bin");
  WriteFileBytes(huge, {});
  std::filesystem::resize_file(huge, uint64_t{1} << 32);
  ViewState.ViewOffset = 99;

  Open(huge);

  EXPECT_EQ(Messages(), std::vector<std::string>{"Error loading file - not enough memory"});
  EXPECT_EQ(DataBuffer.Block, nullptr);
  EXPECT_EQ(DataBuffer.Count, 0u);
  EXPECT_EQ(ViewState.ViewOffset, 0u);
  EXPECT_EQ(scripted::PresentCount(), 1);
  EXPECT_EQ(CountNonBlackPixels(WorkBitmap), 0);
  EXPECT_NE(scripted::CurrentTitle().find("0x00000000"), std::string::npos);
  ExpectFileCommandsEnabled(true);
}

TEST_F(DataFileTest, SaveWithNothingLoadedWritesNothing) {
  const std::string original = File("original.bin");
  WriteFileBytes(original, Pattern(10));
  Open(original);
  Open(File("missing.bin"));  // leaves the buffer empty, the name that of the missing file

  SaveDataFile(MainWindow);
  SaveAs(original);

  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"Error loading file", "Error saving file - no file loaded",
                                      "Error saving file - no file loaded"}));
  EXPECT_FALSE(FileExists(File("missing.bin")));
  EXPECT_EQ(ReadFileBytes(original), Pattern(10));
}

TEST_F(DataFileTest, SaveToAFolderFails) {
  std::filesystem::create_directory(File("folder"));
  LoadDataBuffer(Pattern(5));

  SaveAs(File("folder"));

  EXPECT_EQ(Messages(), std::vector<std::string>{"Error saving file"});
  EXPECT_TRUE(std::filesystem::is_directory(File("folder")));
}

TEST_F(DataFileTest, SaveIntoAMissingFolderFails) {
  LoadDataBuffer(Pattern(5));

  SaveAs(File("no/such/folder.bin"));

  EXPECT_EQ(Messages(), std::vector<std::string>{"Error saving file"});
}

struct RelativeCase {
  const char* Name;
  std::string Folder;  // "" or a folder within the test's folder
  std::string FileName;
};

void PrintTo(const RelativeCase& relative, std::ostream* out) {
  *out << relative.Name;
}

class RelativeNameTest : public DataFileTest, public ::testing::WithParamInterface<RelativeCase> {
 protected:
  void SetUp() override {
    DataFileTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.Path());
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    DataFileTest::TearDown();
  }
  std::filesystem::path previous_;
};

TEST_P(RelativeNameTest, SaveReplacesTheNamedFileAndLeavesNothingElse) {
  const RelativeCase& c = GetParam();
  // An empty name stands for the longest one the folder takes.
  const std::string fileName =
      c.FileName.empty() ? std::string(LongestFileNameIn(folder_.Path()), 'n') : c.FileName;
  const std::string path = c.Folder.empty() ? fileName : c.Folder + "/" + fileName;
  if (!c.Folder.empty()) {
    std::filesystem::create_directory(File(c.Folder));
  }
  WriteFileBytes(File(path), {1, 2, 3});
  LoadDataBuffer(Pattern(4000));

  SaveAs(path);

  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(ReadFileBytes(File(path)), Pattern(4000));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{c.Folder.empty() ? fileName : c.Folder});
  if (!c.Folder.empty()) {
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(File(c.Folder)),
                            std::filesystem::directory_iterator()),
              1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, RelativeNameTest,
    ::testing::Values(RelativeCase{"Plain", "", "data.bin"},
                      RelativeCase{"InAFolder", "sub", "data.bin"},
                      // The longest name a folder holds: the temporary file's name must fit too.
                      RelativeCase{"LongestName", "", ""}));

}  // namespace
