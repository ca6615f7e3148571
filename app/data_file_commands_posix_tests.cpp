// Open and Save on Linux's own kinds of files: FIFOs, sockets, devices, symlinks, pipes,
// permissions and file-size limits.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/data_file_commands.h"
#include "app/file_dialogs.h"
#include "tests/support/data_file_test.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/unprivileged.h"

namespace {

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
