// Faults a user's machine throws at the file commands, run through the window procedure on
// the scripted backend: folders that may not be written, full disks, a folder removed under
// a chosen name, files that change length while they are read, files that may not be read,
// and paths longer than the dialogs' name buffers. Each ends in its message, loses no byte
// of any file, and leaves the program working.
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "app/file_dialogs.h"
#include "palette/palette.h"
#include "resources/resource_ids.h"
#include "tests/support/bitmap_picture.h"
#include "tests/support/case_name.h"
#include "tests/support/file_commands_fixture.h"
#include "tests/support/file_size_limit_child.h"
#include "tests/support/small_filesystem.h"
#include "tests/support/unprivileged.h"
#include "view/work_bitmap.h"

namespace {

constexpr char kErrorSaving[] = "Error saving file";
// The default page exported: 4 bits a pixel, 16 colours, 640 x 480.
constexpr size_t kDefaultPageBitmapBytes = 54 + 4 * 16 + 640 * 480 / 2;
constexpr char kCannotDropRoot[] =
    "running as root and unable to become the user nobody, so permission bits would not apply";

// As root the permission cases run as nobody (tests/support/unprivileged.h); that needs the
// right to change user, which a confined root may lack.
bool PermissionBitsCanApply() {
  if (geteuid() != 0) {
    return true;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    return false;
  }
  if (child == 0) {
    _exit(setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0 ? 0 : 1);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class MachineFaultsTest : public FileCommandsFixture {
 protected:
  static void Command(uint16_t id) { MainWindowProc(MainWindow, WM_COMMAND, id, 0); }
  static void Choose(uint16_t id, const std::string& path) {
    scripted::QueueFileChoice(path);
    Command(id);
  }

  static std::vector<uint8_t> Loaded() {
    if (DataBuffer.Block == nullptr) {
      return {};
    }
    return std::vector<uint8_t>(DataBuffer.Block, DataBuffer.Block + DataBuffer.Count);
  }
  static std::vector<PaletteEntry> PaletteNow() {
    return std::vector<PaletteEntry>(Palette, Palette + kPaletteEntries);
  }
  static bool SamePalette(const std::vector<PaletteEntry>& entries) {
    return std::memcmp(entries.data(), Palette, sizeof(Palette)) == 0;
  }

  // After a fault every command still does its work: Open loads and shows a good file, Save
  // As and Save write it, Export Bitmap writes the page, Import Bitmap passes that export and
  // Load Palette takes a palette, all without a message.
  void ExpectGoesOnWorking() {
    const size_t messages = scripted::MessageBoxes().size();
    const int presents = scripted::PresentCount();
    const std::string folder = File("after");
    std::filesystem::create_directories(folder);
    const std::vector<uint8_t> bytes = Pattern(20000, 99);
    WriteFileBytes(folder + "/good.bin", bytes);
    WriteFileBytes(folder + "/grey.act", std::vector<uint8_t>(768, 0x80));
    const std::vector<PaletteEntry> grey(kPaletteEntries, PaletteEntry{0x20, 0x20, 0x20, 0});

    Choose(kCommandOpen, folder + "/good.bin");
    EXPECT_EQ(Loaded(), bytes);
    EXPECT_EQ(scripted::PresentCount(), presents + 1);
    EXPECT_GT(CountNonBlackPixels(WorkBitmap), 0);
    Choose(kCommandSaveAs, folder + "/saved.bin");
    EXPECT_EQ(ReadFileBytes(folder + "/saved.bin"), bytes);
    WriteFileBytes(folder + "/saved.bin", {0});
    Command(kCommandSave);
    EXPECT_EQ(ReadFileBytes(folder + "/saved.bin"), bytes);
    Choose(kCommandExportBitmap, folder + "/page.bmp");
    EXPECT_EQ(ReadFileBytes(folder + "/page.bmp").size(), kDefaultPageBitmapBytes);
    Choose(kCommandImportBitmap, folder + "/page.bmp");
    Choose(kCommandLoadPalette, folder + "/grey.act");
    EXPECT_TRUE(SamePalette(grey));
    EXPECT_EQ(scripted::PresentCount(), presents + 2);

    EXPECT_EQ(scripted::MessageBoxes().size(), messages) << "a command failed after the fault";
  }
};

// --- Writing: Save As, Save and Export Bitmap onto targets that cannot take the bytes ---

enum class WriteFault {
  LockedFolder,         // an existing file in a folder without write permission
  LockedFolderNewName,  // a new name there
  FullDevice,           // /dev/full
  FileSizeLimit,        // an existing file, and the user's file-size limit crossed partway
  FullFilesystem,       // an existing file on a filesystem with too little room left
};

struct WriteFaultCase {
  std::string Name;
  WriteFault Fault;
  uint16_t Command;  // kCommandSaveAs, kCommandSave or kCommandExportBitmap
};

void PrintTo(const WriteFaultCase& c, std::ostream* out) {
  *out << c.Name;
}

std::vector<WriteFaultCase> WriteFaultCases() {
  const std::pair<const char*, WriteFault> faults[] = {
      {"LockedFolder", WriteFault::LockedFolder},
      {"LockedFolderNewName", WriteFault::LockedFolderNewName},
      {"FullDevice", WriteFault::FullDevice},
      {"FileSizeLimit", WriteFault::FileSizeLimit},
      {"FullFilesystem", WriteFault::FullFilesystem},
  };
  const std::pair<const char*, uint16_t> commands[] = {
      {"SaveAs", kCommandSaveAs}, {"Save", kCommandSave}, {"Export", kCommandExportBitmap}};
  std::vector<WriteFaultCase> cases;
  for (const auto& [faultName, fault] : faults) {
    for (const auto& [commandName, command] : commands) {
      cases.push_back({std::string(faultName) + commandName, fault, command});
    }
  }
  return cases;
}

constexpr size_t kOldBytes = 40000;
constexpr size_t kDataBytes = 300000;  // the export of the default page takes 153,718
constexpr rlim_t kWriteLimit = 16384;
constexpr size_t kSmallFilesystemBytes = 65536;

class WriteFaultTest : public MachineFaultsTest,
                       public ::testing::WithParamInterface<WriteFaultCase> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MachineFaultsTest::SetUp());
    WriteFileBytes(File("data.bin"), Pattern(kDataBytes, 3));
  }
  void TearDown() override {
    // Back to a folder the temporary folder's removal can empty when not root.
    std::error_code ignored;
    std::filesystem::permissions(File("target"), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    MachineFaultsTest::TearDown();
  }

  static bool HasOldFile(WriteFault fault) {
    return fault != WriteFault::LockedFolderNewName && fault != WriteFault::FullDevice;
  }
  std::string Target(WriteFault fault) const {
    if (fault == WriteFault::FullDevice) {
      return "/dev/full";
    }
    return File(fault == WriteFault::LockedFolderNewName ? "target/new.bin" : "target/old.bin");
  }

  // The command onto the target, with its message. Save writes to the last name chosen: an
  // Open of the old file (whose bytes Save then writes back), or else a failed Save As.
  void RunTheCommand() {
    const WriteFaultCase& c = GetParam();
    const std::string target = Target(c.Fault);
    std::vector<std::string> expected{kErrorSaving};
    if (c.Command == kCommandSave && HasOldFile(c.Fault)) {
      Choose(kCommandOpen, target);
      ASSERT_EQ(Loaded(), Pattern(kOldBytes, 7));
      Command(kCommandSave);
    } else {
      Choose(kCommandOpen, File("data.bin"));
      ASSERT_EQ(DataBuffer.Count, kDataBytes);
      if (c.Command == kCommandSave) {
        Choose(kCommandSaveAs, target);
        expected.push_back(kErrorSaving);
        Command(kCommandSave);
      } else {
        Choose(c.Command, target);
      }
    }
    EXPECT_EQ(Messages(), expected);
  }

  // The old file whole, and nothing else left beside it.
  void ExpectTargetAsItWas() const {
    const WriteFault fault = GetParam().Fault;
    if (fault == WriteFault::FullDevice) {
      return;
    }
    if (HasOldFile(fault)) {
      EXPECT_EQ(ReadFileBytes(Target(fault)), Pattern(kOldBytes, 7));
      EXPECT_EQ(NamesIn(File("target")), std::vector<std::string>{"old.bin"});
    } else {
      EXPECT_TRUE(NamesIn(File("target")).empty());
    }
  }
};

TEST_P(WriteFaultTest, GivesErrorSavingFileAndKeepsEveryByte) {
  const WriteFault fault = GetParam().Fault;
  std::filesystem::create_directory(File("target"));
  if (HasOldFile(fault) && fault != WriteFault::FullFilesystem) {
    WriteFileBytes(Target(fault), Pattern(kOldBytes, 7));
  }

  switch (fault) {
    case WriteFault::LockedFolder:
    case WriteFault::LockedFolderNewName: {
      if (!PermissionBitsCanApply()) {
        GTEST_SKIP() << kCannotDropRoot;
      }
      ASSERT_EQ(chmod(File("target").c_str(), 0555), 0);
      RunWithoutRootPrivileges(folder_.Path(), [&] {
        ASSERT_NE(access(File("target").c_str(), W_OK), 0) << "the folder is writable after all";
        RunTheCommand();
        ExpectTargetAsItWas();
        ExpectGoesOnWorking();
      });
      break;
    }
    case WriteFault::FullDevice: {
      struct stat before {};
      if (stat("/dev/full", &before) != 0 || !S_ISCHR(before.st_mode)) {
        GTEST_SKIP() << "no /dev/full here";
      }
      RunTheCommand();
      struct stat after {};
      ASSERT_EQ(stat("/dev/full", &after), 0);
      EXPECT_TRUE(S_ISCHR(after.st_mode));
      EXPECT_EQ(after.st_rdev, before.st_rdev);
      ExpectGoesOnWorking();
      break;
    }
    case WriteFault::FileSizeLimit: {
      // As a user's limit is: the write that crosses it raises a signal that would end the
      // program.
      RunInChildWithFileSizeLimit(
          kWriteLimit, [&] { RunTheCommand(); },
          [&] {
            ExpectTargetAsItWas();
            ExpectGoesOnWorking();
          });
      break;
    }
    case WriteFault::FullFilesystem: {
      bool mounted = false;
      RunOnSmallFilesystem(
          File("target"), kSmallFilesystemBytes,
          [&] {
            WriteFileBytes(Target(fault), Pattern(kOldBytes, 7));
            struct statvfs before {};
            ASSERT_EQ(statvfs(File("target").c_str(), &before), 0);
            RunTheCommand();
            // The failed write gave back all the room it took.
            struct statvfs after {};
            ASSERT_EQ(statvfs(File("target").c_str(), &after), 0);
            EXPECT_EQ(after.f_bfree, before.f_bfree);
            ExpectTargetAsItWas();
            ExpectGoesOnWorking();
          },
          &mounted);
      if (!mounted) {
        GTEST_SKIP() << "cannot mount a small filesystem here (needs CAP_SYS_ADMIN); the "
                        "file-size limit cases stand in for a full disk";
      }
      return;  // the target was on the small filesystem, gone with its child
    }
  }
  ExpectTargetAsItWas();
}

INSTANTIATE_TEST_SUITE_P(Targets, WriteFaultTest, ::testing::ValuesIn(WriteFaultCases()),
                         CaseName<WriteFaultCase>);

// --- A folder removed after the dialog chose a name in it ---

struct RemovedFolderCase {
  const char* Name;
  uint16_t Command;  // kCommandSave (the name Open chose) or kCommandExportBitmap
  bool MovedAway;    // renamed elsewhere rather than deleted
};

void PrintTo(const RemovedFolderCase& c, std::ostream* out) {
  *out << c.Name;
}

class RemovedFolderTest : public MachineFaultsTest,
                          public ::testing::WithParamInterface<RemovedFolderCase> {};

// Through the message loop: between two commands another program removes the folder, or
// moves it away. Save then writes to the name Open chose, Export Bitmap to the name its
// dialog starts from.
TEST_P(RemovedFolderTest, GivesErrorSavingFileAndCreatesNothing) {
  const RemovedFolderCase& c = GetParam();
  const std::string data = File("folder/data.bin");
  const std::string page = File("folder/page.bmp");
  std::filesystem::create_directory(File("folder"));
  WriteFileBytes(data, Pattern(30000, 5));
  std::vector<uint8_t> exported;

  scripted::QueueFileChoice(data);
  scripted::QueueMessage(WM_COMMAND, kCommandOpen, 0);
  if (c.Command == kCommandExportBitmap) {
    scripted::QueueFileChoice(page);
    scripted::QueueMessage(WM_COMMAND, kCommandExportBitmap, 0);
  }
  scripted::QueueAction([&] {
    ASSERT_TRUE(Messages().empty());
    if (c.Command == kCommandExportBitmap) {
      exported = ReadFileBytes(page);
    }
    if (c.MovedAway) {
      std::filesystem::rename(File("folder"), File("moved"));
    } else {
      std::filesystem::remove_all(File("folder"));
    }
  });
  if (c.Command == kCommandExportBitmap) {
    scripted::QueueFileChoice(page);
  }
  scripted::QueueMessage(WM_COMMAND, c.Command, 0);
  scripted::QueueAction([&] {
    EXPECT_EQ(Messages(), std::vector<std::string>{kErrorSaving});
    if (c.Command == kCommandExportBitmap) {
      EXPECT_EQ(scripted::FileDialogs().back().StartingName, page);
    }
    EXPECT_FALSE(FileExists(File("folder")));
    ExpectGoesOnWorking();
  });
  scripted::QueueMessage(WM_COMMAND, kCommandExit, 0);

  EXPECT_EQ(RunMessageLoop(), 0);

  EXPECT_EQ(scripted::MessageBoxes().size(), 1u);
  EXPECT_FALSE(FileExists(File("folder")));
  if (c.MovedAway) {
    EXPECT_EQ(ReadFileBytes(File("moved/data.bin")), Pattern(30000, 5));
    if (c.Command == kCommandExportBitmap) {
      EXPECT_EQ(ReadFileBytes(File("moved/page.bmp")), exported);
    }
    EXPECT_EQ(NamesIn(File("moved")).size(), c.Command == kCommandExportBitmap ? 2u : 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RemovedFolderTest,
    ::testing::Values(RemovedFolderCase{"SaveRemoved", kCommandSave, false},
                      RemovedFolderCase{"SaveMovedAway", kCommandSave, true},
                      RemovedFolderCase{"ExportRemoved", kCommandExportBitmap, false},
                      RemovedFolderCase{"ExportMovedAway", kCommandExportBitmap, true}),
    CaseName<RemovedFolderCase>);

// --- Reading files that change length while they are read ---

// A read racing a cut can return zeros where the kernel cleared the cut folio's tail. Cut
// only at whole 2 MiB steps, no page-cache folio (none is larger on x86-64) is cut into, so
// whatever a read returns is a prefix of the pattern.
constexpr size_t kLengthStep = size_t{2} << 20;
constexpr size_t kLongestChanging = 3 * kLengthStep;
constexpr int kRacingOpens = 150;
constexpr int kRacingPaletteLoads = 6000;

// Cuts the file back and lets it grow again, in chunks, until told to stop.
void ChangeLengthUntilStopped(int descriptor, const std::vector<uint8_t>& bytes,
                              const std::atomic<bool>* stop, std::atomic<bool>* failed) {
  uint32_t state = 5;
  while (!stop->load()) {
    state = state * 1664525u + 1013904223u;
    const size_t shorter = kLengthStep * ((state >> 16) % 3);
    if (ftruncate(descriptor, static_cast<off_t>(shorter)) != 0) {
      failed->store(true);
      return;
    }
    for (size_t at = shorter; at < bytes.size() && !stop->load();) {
      state = state * 1664525u + 1013904223u;
      const size_t chunk = std::min(bytes.size() - at, size_t{4096} + (state >> 12) % 262144);
      if (pwrite(descriptor, bytes.data() + at, chunk, static_cast<off_t>(at)) !=
          static_cast<ssize_t>(chunk)) {
        failed->store(true);
        return;
      }
      at += chunk;
    }
  }
}

TEST_F(MachineFaultsTest, OpenWhileTheFileIsCutAndGrowsLoadsAPrefixOfIt) {
  const std::vector<uint8_t> bytes = Pattern(kLongestChanging, 21);
  const std::string path = File("changing.bin");
  WriteFileBytes(path, bytes);
  const int descriptor = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  std::atomic<bool> stop{false};
  std::atomic<bool> writerFailed{false};
  std::thread writer(ChangeLengthUntilStopped, descriptor, std::cref(bytes), &stop, &writerFailed);

  int loads = 0;
  for (; loads < kRacingOpens && !HasFailure(); ++loads) {
    Choose(kCommandOpen, path);
    // Never more than the file held, never a byte from elsewhere; reading past the block
    // would stop the sanitizer build here.
    EXPECT_NE(DataBuffer.Block, nullptr);
    EXPECT_LE(DataBuffer.Count, bytes.size());
    EXPECT_EQ(std::memcmp(DataBuffer.Block, bytes.data(), DataBuffer.Count), 0)
        << "open " << loads << " loaded " << DataBuffer.Count << " bytes out of order";
  }
  stop.store(true);
  writer.join();
  close(descriptor);

  EXPECT_FALSE(writerFailed.load());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(scripted::PresentCount(), loads);
  Choose(kCommandSaveAs, File("copy.bin"));
  EXPECT_EQ(ReadFileBytes(File("copy.bin")), Loaded());
  ExpectGoesOnWorking();
}

// Empty, one palette, a palette with a trailer, and back, over and over. The palette's own
// length is held longest (the same bytes written again), so that many loads start on it and
// some are cut short under their read.
void ChangePaletteLengthUntilStopped(int descriptor, const std::vector<uint8_t>& bytes,
                                     const std::atomic<bool>* stop, std::atomic<bool>* failed) {
  const auto whole = static_cast<ssize_t>(bytes.size());
  auto writes = [&](off_t at) {
    return pwrite(descriptor, bytes.data(), bytes.size(), at) == whole;
  };
  while (!stop->load()) {
    bool written = ftruncate(descriptor, 0) == 0;
    for (int again = 0; again < 16 && written; ++again) {
      written = writes(0);
    }
    if (!written || !writes(whole) || ftruncate(descriptor, whole) != 0) {
      failed->store(true);
      return;
    }
  }
}

TEST_F(MachineFaultsTest, LoadPaletteWhileTheFileChangesLengthTakesAllOfItOrNothing) {
  std::vector<uint8_t> bytes(768);
  std::vector<PaletteEntry> colours(kPaletteEntries);
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  }
  for (size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {static_cast<uint8_t>(bytes[3 * i] >> 2),
                  static_cast<uint8_t>(bytes[3 * i + 1] >> 2),
                  static_cast<uint8_t>(bytes[3 * i + 2] >> 2), 0};
  }
  const std::string path = File("changing.act");
  WriteFileBytes(path, bytes);
  LoadDataBuffer(Pattern(1000));
  InitDefaultPalette();
  const std::vector<PaletteEntry> defaults = PaletteNow();
  const int descriptor = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  std::atomic<bool> stop{false};
  std::atomic<bool> writerFailed{false};
  std::thread writer(ChangePaletteLengthUntilStopped, descriptor, std::cref(bytes), &stop,
                     &writerFailed);

  for (int load = 0; load < kRacingPaletteLoads && !HasFailure(); ++load) {
    std::memcpy(Palette, defaults.data(), sizeof(Palette));
    const size_t messages = scripted::MessageBoxes().size();
    const int presents = scripted::PresentCount();
    Choose(kCommandLoadPalette, path);
    if (scripted::MessageBoxes().size() > messages) {
      // The length taken at the open was not a palette's.
      EXPECT_TRUE(SamePalette(defaults));
      EXPECT_EQ(scripted::PresentCount(), presents);
    } else {
      EXPECT_TRUE(SamePalette(defaults) || SamePalette(colours))
          << "a mixed palette, load " << load;
      EXPECT_EQ(scripted::PresentCount(), presents + 1);
    }
  }
  stop.store(true);
  writer.join();
  close(descriptor);

  EXPECT_FALSE(writerFailed.load());
  for (const std::string& text : Messages()) {
    ASSERT_EQ(text, "Not a palette file");
  }
  ExpectGoesOnWorking();
}

// A /proc file reports a length of 0 and then reads as text: the count stays the length.
TEST_F(MachineFaultsTest, AFileThatReadsLongerThanItsLengthLoadsOnlyItsLength) {
  const std::string path = "/proc/self/status";
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size != 0) {
    GTEST_SKIP() << path << " is not a regular file of length 0 here";
  }
  ASSERT_FALSE(ReadFileBytes(path).empty());

  Choose(kCommandOpen, path);

  EXPECT_TRUE(Messages().empty());
  EXPECT_NE(DataBuffer.Block, nullptr);
  EXPECT_EQ(DataBuffer.Count, 0u);
  EXPECT_EQ(scripted::PresentCount(), 1);
  EXPECT_TRUE(scripted::MenuItemEnabled(kCommandSave));
  Choose(kCommandSaveAs, File("copy.bin"));
  EXPECT_TRUE(ReadFileBytes(File("copy.bin")).empty());
  ExpectGoesOnWorking();
}

// --- Reading files the user may not read ---

struct UnreadableCase {
  const char* Name;
  uint16_t Command;   // kCommandOpen, kCommandLoadPalette or kCommandImportBitmap
  bool FolderLocked;  // the folder may not be searched, rather than the file read
  const char* Message;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) {
  *out << c.Name;
}

class UnreadableTest : public MachineFaultsTest,
                       public ::testing::WithParamInterface<UnreadableCase> {
 protected:
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(File("locked"), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    MachineFaultsTest::TearDown();
  }
};

TEST_P(UnreadableTest, GivesItsMessageAndChangesNothing) {
  const UnreadableCase& c = GetParam();
  if (!PermissionBitsCanApply()) {
    GTEST_SKIP() << kCannotDropRoot;
  }
  const std::string target = File("locked/target");
  std::filesystem::create_directory(File("locked"));
  WriteFileBytes(File("data.bin"), Pattern(3000, 2));
  Choose(kCommandOpen, File("data.bin"));
  // Contents that, read, would give another outcome: a load, a new palette, a silent pass.
  if (c.Command == kCommandOpen) {
    WriteFileBytes(target, Pattern(5000, 11));
  } else if (c.Command == kCommandLoadPalette) {
    WriteFileBytes(target, std::vector<uint8_t>(768, 0xFC));
  } else {
    Choose(kCommandExportBitmap, target);
  }
  ASSERT_TRUE(Messages().empty());
  const std::vector<uint8_t> targetBytes = ReadFileBytes(target);
  ASSERT_EQ(
      chmod(c.FolderLocked ? File("locked").c_str() : target.c_str(), c.FolderLocked ? 0600 : 0200),
      0);
  const uint8_t* block = DataBuffer.Block;
  const std::vector<PaletteEntry> palette = PaletteNow();
  const int presents = scripted::PresentCount();

  RunWithoutRootPrivileges(folder_.Path(), [&] {
    ASSERT_NE(access(target.c_str(), R_OK), 0) << "the file is readable after all";

    Choose(c.Command, target);

    EXPECT_EQ(Messages(), std::vector<std::string>{c.Message});
    if (c.Command == kCommandOpen) {
      EXPECT_EQ(DataBuffer.Block, nullptr);
      EXPECT_EQ(DataBuffer.Count, 0u);
    } else {
      EXPECT_EQ(DataBuffer.Block, block);
      EXPECT_EQ(Loaded(), Pattern(3000, 2));
    }
    EXPECT_TRUE(SamePalette(palette));
    EXPECT_EQ(scripted::PresentCount(), presents);
    ExpectGoesOnWorking();
  });

  std::filesystem::permissions(File("locked"), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
  std::filesystem::permissions(target, std::filesystem::perms::owner_read,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(ReadFileBytes(target), targetBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UnreadableTest,
    ::testing::Values(
        UnreadableCase{"OpenFile", kCommandOpen, false, "Error loading file"},
        UnreadableCase{"OpenInFolder", kCommandOpen, true, "Error loading file"},
        UnreadableCase{"LoadPaletteFile", kCommandLoadPalette, false, "Error loading file"},
        UnreadableCase{"LoadPaletteInFolder", kCommandLoadPalette, true, "Error loading file"},
        UnreadableCase{"ImportBitmapFile", kCommandImportBitmap, false, "Error opening file"},
        UnreadableCase{"ImportBitmapInFolder", kCommandImportBitmap, true, "Error opening file"}),
    CaseName<UnreadableCase>);

// --- Paths longer than the dialogs' 256-byte name buffers ---

struct LongPathCase {
  const char* Name;
  uint16_t Command;
  FileDialog* Dialog;
  bool Save;  // a save dialog
};

void PrintTo(const LongPathCase& c, std::ostream* out) {
  *out << c.Name;
}

class LongPathTest : public MachineFaultsTest, public ::testing::WithParamInterface<LongPathCase> {
 protected:
  // Two existing paths in one deep folder: one of 255 characters, the most a buffer holds
  // with its terminator, and that same path with one more character. Cut to fit, the longer
  // one would name the shorter.
  void MakeLongPaths() {
    const std::string base = folder_.Path() + "/";
    constexpr size_t kNameLength = 30;
    ASSERT_LT(base.size() + kNameLength + 2, size_t{kFileNameCapacity - 1});
    const std::string deep =
        base + std::string(kFileNameCapacity - 2 - base.size() - kNameLength, 'd');
    std::filesystem::create_directory(deep);
    longest_ = deep + "/" + std::string(kNameLength, 'n');
    tooLong_ = longest_ + "x";
    ASSERT_EQ(longest_.size(), size_t{kFileNameCapacity - 1});
  }

  std::string longest_;
  std::string tooLong_;
};

TEST_P(LongPathTest, TheDialogRefusesALongerPathAndTheLongestWorks) {
  const LongPathCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(MakeLongPaths());
  const std::vector<uint8_t> data = Pattern(3000, 2);
  WriteFileBytes(File("data.bin"), data);
  Choose(kCommandOpen, File("data.bin"));
  const bool writes = c.Command == kCommandSaveAs || c.Command == kCommandExportBitmap;
  // What each path holds: for the commands that read, something each would take differently;
  // for those that write, an old file at the longer path only.
  if (c.Command == kCommandOpen) {
    WriteFileBytes(longest_, Pattern(4000, 12));
    WriteFileBytes(tooLong_, Pattern(5000, 13));
  } else if (c.Command == kCommandLoadPalette) {
    WriteFileBytes(longest_, std::vector<uint8_t>(768, 0x40));
    WriteFileBytes(tooLong_, std::vector<uint8_t>(768, 0xC0));
  } else if (c.Command == kCommandImportBitmap) {
    WriteFileBytes(longest_, {'N', 'O'});
    WriteFileBytes(tooLong_, {'N', 'O'});
  } else {
    WriteFileBytes(tooLong_, Pattern(100, 14));
  }
  const std::string previousName = c.Dialog->FileName;
  const uint8_t* block = DataBuffer.Block;
  const std::vector<PaletteEntry> palette = PaletteNow();
  const int presents = scripted::PresentCount();
  const size_t dialogs = scripted::FileDialogs().size();

  Choose(c.Command, tooLong_);

  // Refused like a cancel: the command stops, and the buffer keeps the name it had.
  ASSERT_EQ(scripted::FileDialogs().size(), dialogs + 1);
  EXPECT_EQ(scripted::FileDialogs().back().Dialog, c.Dialog);
  EXPECT_EQ(scripted::FileDialogs().back().Save, c.Save);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(std::string(c.Dialog->FileName), previousName);
  EXPECT_EQ(DataBuffer.Block, block);
  EXPECT_EQ(Loaded(), data);
  EXPECT_TRUE(SamePalette(palette));
  EXPECT_EQ(scripted::PresentCount(), presents);
  EXPECT_EQ(FileExists(longest_), !writes);
  if (writes) {
    EXPECT_EQ(ReadFileBytes(tooLong_), Pattern(100, 14));
  }

  Choose(c.Command, longest_);

  EXPECT_EQ(std::string(c.Dialog->FileName), longest_);
  std::vector<std::string> expected;
  if (c.Command == kCommandOpen) {
    EXPECT_EQ(Loaded(), Pattern(4000, 12));
    EXPECT_EQ(scripted::PresentCount(), presents + 1);
  } else if (c.Command == kCommandLoadPalette) {
    EXPECT_EQ(Palette[9].Green, 0x10);
    EXPECT_EQ(scripted::PresentCount(), presents + 1);
  } else if (c.Command == kCommandImportBitmap) {
    expected.push_back("Not a BMP file");  // read, and judged
  } else if (c.Command == kCommandSaveAs) {
    EXPECT_EQ(ReadFileBytes(longest_), data);
    WriteFileBytes(longest_, {0});
    Command(kCommandSave);  // Save writes to the longest name too
    EXPECT_EQ(ReadFileBytes(longest_), data);
  } else {
    EXPECT_EQ(ReadFileBytes(longest_).size(), kDefaultPageBitmapBytes);
  }
  EXPECT_EQ(Messages(), expected);
  if (writes) {
    // No temporary file left beside the two.
    EXPECT_EQ(NamesIn(longest_.substr(0, longest_.find_last_of('/'))).size(), 2u);
    EXPECT_EQ(ReadFileBytes(tooLong_), Pattern(100, 14));
  }
  ExpectGoesOnWorking();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, LongPathTest,
    ::testing::Values(LongPathCase{"Open", kCommandOpen, &TileFileDialog, false},
                      LongPathCase{"SaveAs", kCommandSaveAs, &TileFileDialog, true},
                      LongPathCase{"ExportBitmap", kCommandExportBitmap, &BitmapFileDialog, true},
                      LongPathCase{"ImportBitmap", kCommandImportBitmap, &BitmapFileDialog, false},
                      LongPathCase{"LoadPalette", kCommandLoadPalette, &PaletteFileDialog, false}),
    CaseName<LongPathCase>);

}  // namespace
