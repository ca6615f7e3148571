// Open, Save and Save As: loading any file whole, writing it back byte for byte, and never
// losing the previous file when a save fails.
#include "app/data_file_commands.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "resources/resource_ids.h"
#include "tests/support/bitmap_picture.h"
#include "tests/support/file_commands_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/unprivileged.h"
#include "view/work_bitmap.h"

namespace {

constexpr uint16_t kFileCommands[] = {kCommandSave, kCommandSaveAs, kCommandLoadPalette,
                                      kCommandImportBitmap, kCommandExportBitmap};

class DataFileTest : public FileCommandsFixture {
 protected:
  void Open(const std::string& path) {
    scripted::QueueFileChoice(path);
    OpenDataFile(MainWindow);
  }
  void SaveAs(const std::string& path) {
    scripted::QueueFileChoice(path);
    SaveDataFileAs(MainWindow);
  }
  static void ExpectFileCommandsEnabled(bool enabled) {
    for (const uint16_t command : kFileCommands) {
      EXPECT_EQ(scripted::MenuItemEnabled(command), enabled) << command;
    }
  }
  static std::vector<uint8_t> Loaded() {
    if (DataBuffer.Block == nullptr) {
      return {};
    }
    return std::vector<uint8_t>(DataBuffer.Block, DataBuffer.Block + DataBuffer.Count);
  }
};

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

struct UnreadableCase {
  const char* Name;
  const char* Kind;  // "missing", "folder", "fifo" or "socket"
};

void PrintTo(const UnreadableCase& unreadable, std::ostream* out) {
  *out << unreadable.Name;
}

class UnreadableTest : public DataFileTest, public ::testing::WithParamInterface<UnreadableCase> {
 protected:
  // A listening socket left bound at the path for the rest of the test.
  void BindSocket(const std::string& path) {
    socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket_, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(socket_, 1), 0);
  }
  void TearDown() override {
    if (socket_ >= 0) {
      close(socket_);
    }
    DataFileTest::TearDown();
  }
  int socket_ = -1;
};

// A FIFO with no writer would block a plain open forever; the test would hang, not fail.
TEST_P(UnreadableTest, GivesErrorLoadingFileAndLeavesTheBufferEmpty) {
  const std::string path = File("target");
  const std::string kind = GetParam().Kind;
  if (kind == "folder") {
    std::filesystem::create_directory(path);
  } else if (kind == "fifo") {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  } else if (kind == "socket") {
    ASSERT_NO_FATAL_FAILURE(BindSocket(path));
  }
  WriteFileBytes(File("loaded.bin"), Pattern(64));
  Open(File("loaded.bin"));
  ViewState.ViewOffset = 33;

  Open(path);

  EXPECT_EQ(Messages(), std::vector<std::string>{"Error loading file"});
  EXPECT_EQ(DataBuffer.Block, nullptr);
  EXPECT_EQ(DataBuffer.Count, 0u);
  EXPECT_EQ(ViewState.ViewOffset, 33u);
  EXPECT_EQ(scripted::PresentCount(), 1);  // only the first Open's redraw
}

INSTANTIATE_TEST_SUITE_P(Paths, UnreadableTest,
                         ::testing::Values(UnreadableCase{"Missing", "missing"},
                                           UnreadableCase{"Folder", "folder"},
                                           UnreadableCase{"Fifo", "fifo"},
                                           UnreadableCase{"Socket", "socket"}));

TEST_F(DataFileTest, FailedFirstOpenLeavesTheMenuGrayed) {
  Open(File("missing.bin"));

  EXPECT_EQ(Messages(), std::vector<std::string>{"Error loading file"});
  ExpectFileCommandsEnabled(false);
  EXPECT_EQ(scripted::PresentCount(), 0);
}

TEST_F(DataFileTest, FileOfFourGibibytesIsNotEnoughMemoryYetStillEnablesTheMenu) {
  // Sparse: no disk space is taken.
  const std::string huge = File("huge.bin");
  const int descriptor = open(huge.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(ftruncate(descriptor, off_t{1} << 32), 0);
  close(descriptor);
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

TEST_F(DataFileTest, SaveOntoAFullDeviceReportsTheFailureAndLeavesTheDevice) {
  struct stat before {};
  if (stat("/dev/full", &before) != 0 || !S_ISCHR(before.st_mode)) {
    GTEST_SKIP() << "no /dev/full here";
  }
  LoadDataBuffer(Pattern(100));

  SaveAs("/dev/full");

  EXPECT_EQ(Messages(), std::vector<std::string>{"Error saving file"});
  struct stat after {};
  ASSERT_EQ(stat("/dev/full", &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  EXPECT_EQ(after.st_rdev, before.st_rdev);
}

TEST_F(DataFileTest, SaveThatRunsOutOfSpaceKeepsTheOldFileWhole) {
  // A file-size limit makes the write fail partway, as a full disk would.
  const std::vector<uint8_t> old = Pattern(1000, 7);
  const std::string target = File("target.bin");
  WriteFileBytes(target, old);
  LoadDataBuffer(Pattern(200000));

  ASSERT_NO_FATAL_FAILURE(RunWithFileSizeLimit(65536, [&] { SaveAs(target); }));

  EXPECT_EQ(Messages(), std::vector<std::string>{"Error saving file"});
  EXPECT_EQ(ReadFileBytes(target), old);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"target.bin"});
}

TEST_F(DataFileTest, SaveKeepsTheTargetsPermissionsAndANewFileGetsTheUsualOnes) {
  const std::string target = File("target.bin");
  WriteFileBytes(target, {1});
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  LoadDataBuffer(Pattern(77));

  SaveAs(target);
  SaveAs(File("new.bin"));

  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(ReadFileBytes(target), Pattern(77));
  struct stat status {};
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  const mode_t mask = umask(0);
  umask(mask);
  ASSERT_EQ(stat(File("new.bin").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0666u & ~mask);
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"new.bin", "target.bin"}));
}

TEST_F(DataFileTest, SaveThroughASymlinkUpdatesTheFileItNamesAndKeepsTheLink) {
  std::filesystem::create_directory(File("real"));
  const std::string real = File("real/data.bin");
  WriteFileBytes(real, {9, 9});
  // A relative link to a relative link: each is resolved from its own folder.
  std::filesystem::create_symlink("real/data.bin", File("first"));
  std::filesystem::create_symlink("first", File("second"));
  LoadDataBuffer(Pattern(500));

  SaveAs(File("second"));

  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(std::filesystem::is_symlink(File("second")));
  EXPECT_TRUE(std::filesystem::is_symlink(File("first")));
  EXPECT_EQ(std::filesystem::read_symlink(File("first")), "real/data.bin");
  EXPECT_EQ(ReadFileBytes(real), Pattern(500));
}

TEST_F(DataFileTest, SaveToAFolderFails) {
  std::filesystem::create_directory(File("folder"));
  LoadDataBuffer(Pattern(5));

  SaveAs(File("folder"));

  EXPECT_EQ(Messages(), std::vector<std::string>{"Error saving file"});
  EXPECT_TRUE(std::filesystem::is_directory(File("folder")));
}

TEST_F(DataFileTest, SaveToAFifoWithoutAReaderFailsAtOnce) {
  const std::string fifo = File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  LoadDataBuffer(Pattern(5));

  SaveAs(fifo);

  EXPECT_EQ(Messages(), std::vector<std::string>{"Error saving file"});
  struct stat status {};
  ASSERT_EQ(lstat(fifo.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(DataFileTest, SaveToAFifoWithAReaderWritesIntoItInPlace) {
  const std::string fifo = File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const std::vector<uint8_t> bytes = Pattern(1000);  // fits the pipe's buffer
  LoadDataBuffer(bytes);

  SaveAs(fifo);

  EXPECT_TRUE(Messages().empty());
  std::vector<uint8_t> received(2000);
  const ssize_t got = read(reader, received.data(), received.size());
  close(reader);
  ASSERT_GE(got, 0);
  received.resize(static_cast<size_t>(got));
  EXPECT_EQ(received, bytes);
  struct stat status {};
  ASSERT_EQ(lstat(fifo.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(DataFileTest, SaveIntoAMissingFolderFails) {
  LoadDataBuffer(Pattern(5));

  SaveAs(File("no/such/folder.bin"));

  EXPECT_EQ(Messages(), std::vector<std::string>{"Error saving file"});
}

TEST_F(DataFileTest, AReadShorterThanTheLengthKeepsOnlyWhatWasRead) {
  // A sysfs file reports a length of a whole page but reads as a few bytes.
  const std::string path = "/sys/devices/system/cpu/online";
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    GTEST_SKIP() << "no " << path << " here";
  }
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  if (bytes.empty() || bytes.size() >= static_cast<size_t>(status.st_size)) {
    GTEST_SKIP() << path << " does not read short here";
  }

  Open(path);
  SaveAs(File("copy.bin"));

  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Loaded(), bytes);
  EXPECT_EQ(ReadFileBytes(File("copy.bin")), bytes);
}

// /dev/stdout and /proc/self/fd/N name a pipe through a link that reads as no path at all.
TEST_F(DataFileTest, SaveToAPipeReachedThroughItsDescriptorLinkWritesIntoIt) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::vector<uint8_t> bytes = Pattern(1000);  // fits the pipe's buffer
  LoadDataBuffer(bytes);

  SaveAs("/proc/self/fd/" + std::to_string(ends[1]));

  close(ends[1]);
  std::vector<uint8_t> received(2000);
  const ssize_t got = read(ends[0], received.data(), received.size());
  close(ends[0]);
  EXPECT_TRUE(Messages().empty());
  ASSERT_GE(got, 0);
  received.resize(static_cast<size_t>(got));
  EXPECT_EQ(received, bytes);
}

TEST_F(DataFileTest, SaveThroughADanglingSymlinkCreatesTheFileItNames) {
  std::filesystem::create_symlink("named.bin", File("link"));
  std::filesystem::create_symlink("no/such/folder.bin", File("lost"));
  LoadDataBuffer(Pattern(300));

  SaveAs(File("link"));
  SaveAs(File("lost"));

  EXPECT_EQ(Messages(), std::vector<std::string>{"Error saving file"});
  EXPECT_TRUE(std::filesystem::is_symlink(File("link")));
  EXPECT_EQ(ReadFileBytes(File("named.bin")), Pattern(300));
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"link", "lost", "named.bin"}));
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
  const std::string path = c.Folder.empty() ? c.FileName : c.Folder + "/" + c.FileName;
  if (!c.Folder.empty()) {
    std::filesystem::create_directory(File(c.Folder));
  }
  WriteFileBytes(File(path), {1, 2, 3});
  LoadDataBuffer(Pattern(4000));

  SaveAs(path);

  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(ReadFileBytes(File(path)), Pattern(4000));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{c.Folder.empty() ? c.FileName : c.Folder});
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
                      RelativeCase{"LongestName", "", std::string(255, 'n')}));

TEST_F(DataFileTest, WithoutWritePermissionTheFileStaysAsItWas) {
  const std::string target = File("read-only.bin");
  WriteFileBytes(target, {5, 6, 7});
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  const std::string unreadable = File("unreadable.bin");
  WriteFileBytes(unreadable, {8});
  ASSERT_EQ(chmod(unreadable.c_str(), 0200), 0);
  LoadDataBuffer(Pattern(50));

  RunWithoutRootPrivileges(folder_.Path(), [&] {
    SaveAs(target);
    Open(unreadable);

    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error saving file", "Error loading file"}));
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"read-only.bin", "unreadable.bin"}));
  });

  EXPECT_EQ(ReadFileBytes(target), (std::vector<uint8_t>{5, 6, 7}));
}

}  // namespace
