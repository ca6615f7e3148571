// Where the settings file lives: beside a copy of the program that can keep it there, in the
// user's configuration folder for an installed one.
#include "app/settings_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_folder.h"
#include "tests/support/unprivileged.h"

namespace {

// Sets or clears an environment variable for the test, and puts the old value back after.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    Set(value);
  }
  ~ScopedVariable() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Set(const char* value) {
    if (value == nullptr) {
      unsetenv(name_);
    } else {
      setenv(name_, value, 1);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

struct UserFileCase {
  const char* ConfigHome;  // null: unset
  const char* Home;
  const char* File;
};

TEST(UserSettingsFileTest, TheConfigurationFolderOrTheHomeFoldersDotConfig) {
  const UserFileCase cases[] = {
      {"/cfg", "/home/me", "/cfg/tessarine/tessarine.ini"},
      {"/cfg/", "/home/me", "/cfg/tessarine/tessarine.ini"},
      {nullptr, "/home/me", "/home/me/.config/tessarine/tessarine.ini"},
      {"", "/home/me", "/home/me/.config/tessarine/tessarine.ini"},
      // Not absolute: as if unset.
      {"cfg", "/home/me", "/home/me/.config/tessarine/tessarine.ini"},
      {"~/cfg", "/home/me/", "/home/me/.config/tessarine/tessarine.ini"},
  };
  for (const UserFileCase& c : cases) {
    ScopedVariable configHome("XDG_CONFIG_HOME", c.ConfigHome);
    ScopedVariable home("HOME", c.Home);
    EXPECT_EQ(UserSettingsFile(), c.File) << (c.ConfigHome ? c.ConfigHome : "(unset)");
  }
}

class ChooseSettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directory(folder_.File("bin")); }
  std::string Module() const { return folder_.File("bin/tessarine"); }
  std::string Beside() const { return folder_.File("bin/tessa.ini"); }

  TempFolder folder_;
  ScopedVariable configHome_{"XDG_CONFIG_HOME", "/config-of-the-test"};
};

TEST_F(ChooseSettingsFileTest, AWritableFolderKeepsItBesideTheProgram) {
  EXPECT_EQ(ChooseSettingsFile(Module()), Beside());
}

TEST_F(ChooseSettingsFileTest, AFolderThatCannotBeWrittenSendsItToTheUser) {
  RunWithoutRootPrivileges(folder_.Path(), [&] {
    ASSERT_EQ(chmod(folder_.File("bin").c_str(), 0555), 0);
    EXPECT_EQ(ChooseSettingsFile(Module()), "/config-of-the-test/tessarine/tessarine.ini");
  });
}

TEST_F(ChooseSettingsFileTest, AFileAlreadyBesideTheProgramIsKeptWhereItIs) {
  WriteFileBytes(Beside(), {});
  RunWithoutRootPrivileges(folder_.Path(), [&] {
    ASSERT_EQ(chmod(folder_.File("bin").c_str(), 0555), 0);
    EXPECT_EQ(ChooseSettingsFile(Module()), Beside());
  });
}

// Even to root, who may write there: a file left in a package's folder outlives the package.
TEST_F(ChooseSettingsFileTest, TheSystemsProgramFoldersAreNeverUsed) {
  for (const char* module : {"/usr/bin/tessarine", "/usr/local/bin/tessarine", "/bin/tessarine"}) {
    EXPECT_EQ(ChooseSettingsFile(module), "/config-of-the-test/tessarine/tessarine.ini") << module;
  }
}

TEST_F(ChooseSettingsFileTest, NoModulePathMeansNoSettingsFile) {
  EXPECT_EQ(ChooseSettingsFile(""), "");
}

TEST(CreateFoldersForTest, MakesTheMissingFoldersForTheUserAlone) {
  TempFolder folder;
  const std::string file = folder.File("a/b/tessarine/tessarine.ini");

  ASSERT_TRUE(CreateFoldersFor(file));

  for (const char* made : {"a", "a/b", "a/b/tessarine"}) {
    struct stat status {};
    ASSERT_EQ(stat(folder.File(made).c_str(), &status), 0) << made;
    EXPECT_TRUE(S_ISDIR(status.st_mode)) << made;
    EXPECT_EQ(status.st_mode & 0777, 0700u) << made;
  }
  EXPECT_FALSE(FileExists(file));
  EXPECT_TRUE(CreateFoldersFor(file));  // already there
  WriteFileBytes(folder.File("plain"), {});
  EXPECT_FALSE(CreateFoldersFor(folder.File("plain/sub/tessarine.ini")));
}

}  // namespace
