// The Linux special folders, after the XDG base directory conventions.
#if !defined(_WIN32)

#include "system/ShellFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "support/TestSupport.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Sets (or, with nullopt, removes) an environment variable for the object's
// lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_old)
      ::setenv(m_name, m_old->c_str(), 1);
    else
      ::unsetenv(m_name);
  }

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

std::string AppData(BOOL create, BOOL* ok = nullptr) {
  char path[MAX_PATH];
  // Fills the buffer with 'x' so a failing call shows whether it wrote anything: a call that
  // clears the first character gives "", one that leaves the fill gives "<not cleared>".
  std::memset(path, 'x', sizeof path);
  const BOOL answer = SHGetSpecialFolderPathA(nullptr, path, CSIDL_APPDATA, create);
  if (ok) *ok = answer;
  return answer ? std::string(path) : (path[0] == '\0' ? std::string() : std::string("<not cleared>"));
}

TEST(ShellFolder, AppDataFollowsXdgDataHomeAndIsCreatedOnRequest) {
  test::TempDir dir;
  const std::string data = dir.file("deep/data/home");
  ScopedEnv xdg("XDG_DATA_HOME", data + "/");
  BOOL ok = TRUE;
  // The folder is not on disk yet, so with create FALSE the call fails, empties the buffer and
  // makes nothing under dir.
  EXPECT_EQ(AppData(FALSE, &ok), "");
  EXPECT_FALSE(ok);
  EXPECT_FALSE(fs::exists(dir.path() / "deep"));
  // The trailing slash given in XDG_DATA_HOME is dropped from the answer, and create TRUE makes
  // every missing parent.
  EXPECT_EQ(AppData(TRUE), data);
  EXPECT_TRUE(fs::is_directory(data));
  EXPECT_EQ(AppData(FALSE), data);
}

TEST(ShellFolder, AppDataFallsBackToTheHomeFolder) {
  test::TempDir dir;
  ScopedEnv home("HOME", dir.path().string());
  // Unset, empty and relative values are each passed over in favour of $HOME/.local/share.
  for (std::optional<std::string> xdg : {std::optional<std::string>(), std::optional<std::string>(""),
                                         std::optional<std::string>("relative/data")}) {
    SCOPED_TRACE(xdg.value_or("<unset>"));
    ScopedEnv variable("XDG_DATA_HOME", xdg);
    EXPECT_EQ(AppData(TRUE), dir.file(".local/share"));
  }
  // The relative value was never created against the working directory.
  EXPECT_FALSE(fs::exists("relative"));
}

TEST(ShellFolder, RefusesWhatItCannotAnswer) {
  test::TempDir dir;
  // A path that does not fit MAX_PATH characters.
  ScopedEnv xdg("XDG_DATA_HOME", dir.path().string() + "/" + std::string(MAX_PATH, 'a'));
  // Too long to fit the buffer, so the call fails before making any folder, not even a partial
  // parent.
  EXPECT_EQ(AppData(TRUE), "");
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // A file where the folder should be.
  test::WriteFile(dir.file("file"), "x");
  ScopedEnv blocked("XDG_DATA_HOME", dir.file("file"));
  // The path is taken by a regular file, so creation fails and the file's content stays as
  // written.
  EXPECT_EQ(AppData(TRUE), "");
  EXPECT_EQ(test::ReadFile(dir.file("file")), "x");
  // An unknown folder.
  char path[MAX_PATH] = "x";
  EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, path, 0x7FFF, TRUE));
  // Even with an unknown id the buffer is cleared, as in the other failures.
  EXPECT_STREQ(path, "");
}

}  // namespace
}  // namespace corvane

#endif  // !_WIN32
