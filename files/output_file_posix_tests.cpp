// The safe writing of a file that Save, Save As, Export Bitmap, the settings file and
// tessarine-render all go through, on Linux's own file system: the old file is replaced only
// once every new byte is written, a symlink is followed, a device or FIFO is written where it
// is, and the old file's permissions are kept.
#include "files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

enum class Outcome { Replaced, OpenFails, CloseFails };

const std::vector<uint8_t> kOldBytes = CountingBytes(1000, 7);

struct ReplaceCase {
  const char* Name;
  // Lays out the folder and gives the path to write; empty when this machine lacks what the
  // case needs.
  std::string (*Prepare)(const TempFolder& folder);
  size_t Bytes;
  Outcome Wanted;
  // What the case then finds in place of the target, the new bytes at hand.
  void (*Check)(const TempFolder& folder, const std::vector<uint8_t>& bytes);
  rlim_t SizeLimit = 0;  // the file-size limit while writing, as on a full disk; 0: none
  void (*BeforeClose)(const TempFolder& folder) = nullptr;
  bool Unprivileged = false;  // run as a user that permission bits hold back
};

void PrintTo(const ReplaceCase& c, std::ostream* out) {
  *out << c.Name;
}

mode_t Mode(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode;
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// A FIFO's reading end, opened by a case's Prepare and read by its Check.
int FifoReader = -1;

std::vector<uint8_t> ReadAvailable(int descriptor, size_t most) {
  std::vector<uint8_t> bytes(most);
  const ssize_t got = read(descriptor, bytes.data(), bytes.size());
  bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return bytes;
}

const ReplaceCase kReplaceCases[] = {
    {"NewNameGetsTheUsualPermissions",
     [](const TempFolder& folder) { return folder.File("new.bin"); }, 5000, Outcome::Replaced,
     [](const TempFolder& folder, const std::vector<uint8_t>& bytes) {
       EXPECT_EQ(ReadFileBytes(folder.File("new.bin")), bytes);
       EXPECT_EQ(Mode(folder.File("new.bin")) & 07777, 0666u & ~CurrentUmask());
       EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"new.bin"});
     }},
    {"ReplacementKeepsTheOldPermissions",
     [](const TempFolder& folder) {
       WriteFileBytes(folder.File("old.bin"), kOldBytes);
       EXPECT_EQ(chmod(folder.File("old.bin").c_str(), 0640), 0);
       return folder.File("old.bin");
     },
     5000, Outcome::Replaced,
     [](const TempFolder& folder, const std::vector<uint8_t>& bytes) {
       EXPECT_EQ(ReadFileBytes(folder.File("old.bin")), bytes);
       EXPECT_EQ(Mode(folder.File("old.bin")) & 07777, 0640u);
       EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"old.bin"});
     }},
    // A relative link to a relative link: each is resolved from its own folder.
    {"SymlinksAreFollowedAndKept",
     [](const TempFolder& folder) {
       fs::create_directory(folder.File("real"));
       WriteFileBytes(folder.File("real/old.bin"), kOldBytes);
       fs::create_symlink("real/old.bin", folder.File("first"));
       fs::create_symlink("first", folder.File("second"));
       return folder.File("second");
     },
     5000, Outcome::Replaced,
     [](const TempFolder& folder, const std::vector<uint8_t>& bytes) {
       EXPECT_EQ(ReadFileBytes(folder.File("real/old.bin")), bytes);
       EXPECT_EQ(fs::read_symlink(folder.File("first")), "real/old.bin");
       EXPECT_EQ(fs::read_symlink(folder.File("second")), "first");
       EXPECT_EQ(NamesIn(folder.File("real")), std::vector<std::string>{"old.bin"});
     }},
    {"DanglingSymlinkGetsTheFileItNames",
     [](const TempFolder& folder) {
       fs::create_symlink("named.bin", folder.File("link"));
       return folder.File("link");
     },
     5000, Outcome::Replaced,
     [](const TempFolder& folder, const std::vector<uint8_t>& bytes) {
       EXPECT_EQ(ReadFileBytes(folder.File("named.bin")), bytes);
       EXPECT_TRUE(fs::is_symlink(folder.File("link")));
       EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"link", "named.bin"}));
     }},
    {"SymlinkIntoAMissingFolder",
     [](const TempFolder& folder) {
       fs::create_symlink("no/such/file.bin", folder.File("lost"));
       return folder.File("lost");
     },
     5000, Outcome::OpenFails,
     [](const TempFolder& folder, const std::vector<uint8_t>&) {
       EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"lost"});
     }},
    {"MissingFolder", [](const TempFolder& folder) { return folder.File("no/such/file.bin"); },
     5000, Outcome::OpenFails,
     [](const TempFolder& folder, const std::vector<uint8_t>&) {
       EXPECT_TRUE(NamesIn(folder.Path()).empty());
     }},
    {"AFolderIsNoTarget",
     [](const TempFolder& folder) {
       fs::create_directory(folder.File("folder"));
       return folder.File("folder");
     },
     5000, Outcome::OpenFails,
     [](const TempFolder& folder, const std::vector<uint8_t>&) {
       EXPECT_TRUE(fs::is_directory(folder.File("folder")));
       EXPECT_TRUE(NamesIn(folder.File("folder")).empty());
     }},
    {"FifoWithAReaderIsWrittenInPlace",
     [](const TempFolder& folder) {
       EXPECT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
       FifoReader = open(folder.File("fifo").c_str(), O_RDONLY | O_NONBLOCK);
       EXPECT_GE(FifoReader, 0);
       return folder.File("fifo");
     },
     1000,  // fits the pipe's buffer
     Outcome::Replaced,
     [](const TempFolder& folder, const std::vector<uint8_t>& bytes) {
       EXPECT_EQ(ReadAvailable(FifoReader, 2 * bytes.size()), bytes);
       close(FifoReader);
       EXPECT_TRUE(S_ISFIFO(Mode(folder.File("fifo"))));
       EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"fifo"});
     }},
    {"FifoWithoutAReaderFailsAtOnce",
     [](const TempFolder& folder) {
       EXPECT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
       return folder.File("fifo");
     },
     1000, Outcome::OpenFails,
     [](const TempFolder& folder, const std::vector<uint8_t>&) {
       EXPECT_TRUE(S_ISFIFO(Mode(folder.File("fifo"))));
       EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"fifo"});
     }},
    {"FullDeviceFailsAndStaysADevice",
     [](const TempFolder&) {
       struct stat status {};
       return stat("/dev/full", &status) == 0 && S_ISCHR(status.st_mode) ? std::string("/dev/full")
                                                                         : std::string();
     },
     5000, Outcome::CloseFails,
     [](const TempFolder& folder, const std::vector<uint8_t>&) {
       EXPECT_TRUE(S_ISCHR(Mode("/dev/full")));
       EXPECT_TRUE(NamesIn(folder.Path()).empty());
     }},
    {"FullDiskKeepsTheOldFileWhole",
     [](const TempFolder& folder) {
       WriteFileBytes(folder.File("old.bin"), kOldBytes);
       return folder.File("old.bin");
     },
     200000, Outcome::CloseFails,
     [](const TempFolder& folder, const std::vector<uint8_t>&) {
       EXPECT_EQ(ReadFileBytes(folder.File("old.bin")), kOldBytes);
       EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"old.bin"});
     },
     65536},
    {"FolderRemovedWhileWritingLeavesNothing",
     [](const TempFolder& folder) {
       fs::create_directory(folder.File("folder"));
       WriteFileBytes(folder.File("folder/old.bin"), kOldBytes);
       return folder.File("folder/old.bin");
     },
     5000, Outcome::CloseFails,
     [](const TempFolder& folder, const std::vector<uint8_t>&) {
       EXPECT_TRUE(NamesIn(folder.Path()).empty());
     },
     0, [](const TempFolder& folder) { fs::remove_all(folder.File("folder")); }},
    {"ReadOnlyFileStaysAsItWas",
     [](const TempFolder& folder) {
       WriteFileBytes(folder.File("old.bin"), kOldBytes);
       EXPECT_EQ(chmod(folder.File("old.bin").c_str(), 0444), 0);
       return folder.File("old.bin");
     },
     5000, Outcome::OpenFails,
     [](const TempFolder& folder, const std::vector<uint8_t>&) {
       EXPECT_EQ(ReadFileBytes(folder.File("old.bin")), kOldBytes);
       EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"old.bin"});
     },
     0, nullptr, true},
};

class OutputFileTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(OutputFileTest, ReplacesTheTargetOnlyWithEveryNewByte) {
  const ReplaceCase& c = GetParam();
  TempFolder folder;
  const std::string path = c.Prepare(folder);
  if (path.empty()) {
    GTEST_SKIP() << "not available on this machine";
  }
  const std::vector<uint8_t> bytes = CountingBytes(c.Bytes);
  const auto run = [&] {
    OutputFile file;
    const bool opened = OpenOutputFile(path.c_str(), &file);
    EXPECT_EQ(opened, c.Wanted != Outcome::OpenFails);
    if (opened) {
      const auto write = [&] { WriteOutputFile(&file, bytes.data(), bytes.size()); };
      if (c.SizeLimit != 0) {
        RunWithFileSizeLimit(c.SizeLimit, write);
      } else {
        write();
      }
      if (c.BeforeClose != nullptr) {
        c.BeforeClose(folder);
      }
      EXPECT_EQ(CloseOutputFile(&file), c.Wanted == Outcome::Replaced);
    }
    c.Check(folder, bytes);
  };
  if (c.Unprivileged) {
    RunWithoutRootPrivileges(folder.Path(), run);
  } else {
    run();
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, OutputFileTest, ::testing::ValuesIn(kReplaceCases),
                         CaseName<ReplaceCase>);

}  // namespace
