// What a save leaves of what the user has besides the content: every way the
// library writes a file (a profile file, the registry file, the installer's
// copy, an image) is tried on a symbolic link, a chain of links, a dangling
// link, a device, a pipe, a read-only file, a file of another owner, a file
// with extended attributes and an access control list, a file with a second
// hard link, and by several processes at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSupport.h"
#include "system/AtomicFile.h"
#include "system/FileLock.h"
#include "system/Files.h"
#include "system/Profile.h"
#include "system/ProfileStore.h"
#include "system/Registry.h"
#include "system/RegistryStore.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The ways the library writes a file; each writes "new" into path in its
// own format and answers whether it says it did.
struct Writer {
  const char* name;
  std::function<bool(const std::string& path)> write;
  // What the file holds when the write reached it.
  std::function<bool(const std::string& content)> written;
};

std::vector<Writer> Writers(const TempDir& dir) {
  const std::string source = dir.file("copy-source");
  WriteFile(source, "new");
  return {
      {"profile",
       [](const std::string& path) {
         const bool ok = WritePrivateProfileStringA("S", "k", "new", path.c_str()) != FALSE;
         ProfileStore::Reset();
         return ok;
       },
       [](const std::string& content) { return content.find("k=new") != std::string::npos; }},
      {"registry",
       [](const std::string& path) {
         test::ScopedRegistryFile scoped(path);
         HKEY key = nullptr;
         bool ok = RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Corvane", &key) == ERROR_SUCCESS;
         if (ok) {
           ok = RegSetValueExA(key, "k", 0, REG_SZ, reinterpret_cast<const BYTE*>("new"), 3) == ERROR_SUCCESS;
           RegCloseKey(key);
         }
         RegistryStore::Reset();
         return ok;
       },
       [](const std::string& content) { return content.find("\"k\"=") != std::string::npos; }},
      {"copy", [source](const std::string& path) { return CopyFileA(source.c_str(), path.c_str(), FALSE) != FALSE; },
       [](const std::string& content) { return content == "new"; }},
      {"image", [](const std::string& path) { return WriteOutputFile(path, "new"); },
       [](const std::string& content) { return content == "new"; }},
  };
}

bool IsLink(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

TEST(WritePaths, ALinkLeadsToTheFileReplacedAndStaysALink) {
  for (const char* shape : {"link", "chain", "relative", "dangling"}) {
    TempDir dir;
    for (const Writer& writer : Writers(dir)) {
      SCOPED_TRACE(std::string(writer.name) + " through a " + shape);
      fs::create_directory(dir.path() / "real");
      const std::string target = dir.file("real/" + std::string(writer.name));
      const std::string link = dir.file(std::string(writer.name) + ".lnk");
      if (std::string(shape) != "dangling") WriteFile(target, "");
      if (std::string(shape) == "chain") {
        fs::create_symlink(target, link + ".2");
        fs::create_symlink(link + ".2", link);
      } else if (std::string(shape) == "relative") {
        fs::create_symlink("real/" + std::string(writer.name), link);
      } else {
        fs::create_symlink(target, link);
      }
      ASSERT_TRUE(writer.write(link));
      EXPECT_TRUE(IsLink(link));
      EXPECT_TRUE(writer.written(ReadFile(target))) << ReadFile(target);
      // Nothing else came to be beside the link or the file.
      size_t entries = 0;
      for (const auto& entry : fs::directory_iterator(dir.path() / "real")) entries += entry.path() == target;
      EXPECT_EQ(entries, 1u);
    }
  }
}

TEST(WritePaths, ALinkLoopIsRefused) {
  TempDir dir;
  fs::create_symlink(dir.file("b"), dir.file("a"));
  fs::create_symlink(dir.file("a"), dir.file("b"));
  for (const Writer& writer : Writers(dir)) {
    SCOPED_TRACE(writer.name);
    EXPECT_FALSE(writer.write(dir.file("a")));
    EXPECT_TRUE(IsLink(dir.file("a")) && IsLink(dir.file("b")));
  }
}

// A device or a pipe is never replaced by a plain file: a profile, the
// registry and a copy refuse it; an image is written into it, as a shell's
// redirection would.
TEST(WritePaths, DevicesAndPipesAreNeverReplaced) {
  TempDir dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string devNull = dir.file("null");
  fs::create_symlink("/dev/null", devNull);
  struct stat before;
  ASSERT_EQ(::stat("/dev/null", &before), 0);
  for (const Writer& writer : Writers(dir)) {
    SCOPED_TRACE(writer.name);
    const bool image = std::string(writer.name) == "image";
    EXPECT_EQ(writer.write(devNull), image);
    struct stat after;
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_ino, before.st_ino);
    if (!image) {
      EXPECT_FALSE(writer.write(fifo));
      continue;
    }
    std::string received;
    std::thread reader([&] { received = ReadFile(fifo); });
    EXPECT_TRUE(writer.write(fifo));
    reader.join();
    EXPECT_EQ(received, "new");
  }
  struct stat info;
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  // A folder is refused by every writer.
  fs::create_directory(dir.path() / "folder");
  for (const Writer& writer : Writers(dir)) EXPECT_FALSE(writer.write(dir.file("folder"))) << writer.name;
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
}

// A read-only file (no write permission in its mode) is refused as Windows
// refuses a file with the read-only attribute, root included.
TEST(WritePaths, AReadOnlyFileIsRefusedAndUntouched) {
  TempDir dir;
  for (const Writer& writer : Writers(dir)) {
    SCOPED_TRACE(writer.name);
    const std::string path = dir.file(std::string(writer.name) + ".ro");
    WriteFile(path, "[S]\r\nk=old\r\n");
    ::chmod(path.c_str(), 0444);
    struct stat before;
    ::stat(path.c_str(), &before);
    EXPECT_FALSE(writer.write(path));
    struct stat after;
    ::stat(path.c_str(), &after);
    EXPECT_EQ(ReadFile(path), "[S]\r\nk=old\r\n");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0444u);
  }
}

// Runs body in a child process as user and group 65534 (nobody); answers the
// child's exit code.
int AsAnotherUser(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

struct Attributes {
  uid_t uid;
  gid_t gid;
  mode_t mode;
};

Attributes AttributesOf(const std::string& path) {
  struct stat info;
  ::stat(path.c_str(), &info);
  return {info.st_uid, info.st_gid, static_cast<mode_t>(info.st_mode & 07777)};
}

// A file saved by someone other than its owner keeps its owner, group and
// mode: root's save gives it back to its owner; another user's save (a
// group-writable file of a shared folder) writes into the file itself.
TEST(WritePaths, OwnerGroupAndModeAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
  TempDir dir;
  ::chmod(dir.path().c_str(), 0777);
  for (const Writer& writer : Writers(dir)) {
    SCOPED_TRACE(writer.name);
    const std::string own = dir.file(std::string(writer.name) + ".own");
    WriteFile(own, "");
    ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(own.c_str(), 02640), 0);
    ASSERT_TRUE(writer.write(own));
    const Attributes kept = AttributesOf(own);
    EXPECT_EQ(kept.uid, 65534u);
    EXPECT_EQ(kept.gid, 65534u);
    // (A copy takes the source's permissions, as on Windows.)
    if (std::string(writer.name) != "copy") {
      EXPECT_EQ(kept.mode, 02640u);
    }
    EXPECT_TRUE(writer.written(ReadFile(own)));

    // Root's file in a group nobody is in, written by nobody.
    const std::string shared = dir.file(std::string(writer.name) + ".shared");
    WriteFile(shared, "");
    ASSERT_EQ(::chown(shared.c_str(), 0, 65534), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0664), 0);
    const std::string source = dir.file("copy-source");
    ::chmod(source.c_str(), 0664);
    ::chown(source.c_str(), 0, 65534);
    // (The registry writer makes its folder under HOME: it is given one.)
    EXPECT_EQ(AsAnotherUser([&] { return writer.write(shared) ? 0 : 1; }), 0);
    const Attributes still = AttributesOf(shared);
    EXPECT_EQ(still.uid, 0u);
    EXPECT_EQ(still.gid, 65534u);
    if (std::string(writer.name) != "copy") {
      EXPECT_EQ(still.mode, 0664u);
    }
    EXPECT_TRUE(writer.written(ReadFile(shared))) << ReadFile(shared);
  }
}

// An access control list in the form the kernel keeps it: the owner rw, the
// user 65534 r, the group r, the mask r, others nothing.
std::string AccessControlList() {
  struct Entry {
    std::uint16_t tag, perm;
    std::uint32_t id;
  };
  const std::uint32_t version = 2;
  const Entry entries[] = {{0x01, 6, 0xFFFFFFFF}, {0x02, 4, 65534}, {0x04, 4, 0xFFFFFFFF}, {0x10, 4, 0xFFFFFFFF},
                           {0x20, 0, 0xFFFFFFFF}};
  std::string bytes(reinterpret_cast<const char*>(&version), sizeof version);
  bytes.append(reinterpret_cast<const char*>(entries), sizeof entries);
  return bytes;
}

std::string Attribute(const std::string& path, const char* name) {
  char value[256];
  const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? std::string("(none)") : std::string(value, static_cast<size_t>(size));
}

TEST(WritePaths, ExtendedAttributesAndTheAccessControlListAreKept) {
  TempDir dir;
  const std::vector<Writer> writers = Writers(dir);
  ::chmod(dir.file("copy-source").c_str(), 0640);  // (a copy's mode, which the list's entries follow)
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.name);
    const std::string path = dir.file(std::string(writer.name) + ".xattr");
    WriteFile(path, "");
    if (::setxattr(path.c_str(), "user.corvane.note", "kept", 4, 0) != 0)
      GTEST_SKIP() << "the temporary folder's file system keeps no extended attributes";
    const std::string acl = AccessControlList();
    const bool hasAcl = ::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    ASSERT_TRUE(writer.write(path));
    EXPECT_TRUE(writer.written(ReadFile(path)));
    EXPECT_EQ(Attribute(path, "user.corvane.note"), "kept");
    if (hasAcl) {
      EXPECT_EQ(Attribute(path, "system.posix_acl_access"), acl);
    }
  }
}

TEST(WritePaths, EveryNameOfAHardLinkedFileSeesTheSave) {
  TempDir dir;
  for (const Writer& writer : Writers(dir)) {
    SCOPED_TRACE(writer.name);
    const std::string path = dir.file(std::string(writer.name) + ".linked");
    WriteFile(path, "");
    fs::create_hard_link(path, path + ".other");
    ASSERT_TRUE(writer.write(path));
    EXPECT_TRUE(writer.written(ReadFile(path + ".other")));
    EXPECT_EQ(fs::hard_link_count(path), 2u);
  }
}

// Runs body in count child processes at once; answers how many exited 0.
int InProcesses(int count, const std::function<int(int)>& body) {
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body(i));
    children.push_back(child);
  }
  int done = 0;
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    done += WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return done;
}

// Editors that read a file, change it and save it, each under the file's
// lock, lose none of each other's changes; the library's own saves take the
// lock too, so that writes of different keys by several processes all stay.
TEST(WritePaths, ConcurrentEditorsLoseNoChange) {
  TempDir dir;
  const std::string counter = dir.file("counter.txt");
  WriteFile(counter, "0");
  constexpr int kProcesses = 4, kRounds = 25;
  EXPECT_EQ(InProcesses(kProcesses,
                        [&](int) {
                          for (int round = 0; round < kRounds; ++round) {
                            FileLock lock(counter);
                            if (!lock.Held()) return 1;
                            const int value = std::stoi(ReadFile(counter));
                            std::this_thread::yield();
                            if (!ReplaceFileContent(counter, std::to_string(value + 1))) return 1;
                          }
                          return 0;
                        }),
            kProcesses);
  EXPECT_EQ(ReadFile(counter), std::to_string(kProcesses * kRounds));

  const std::string profile = dir.file("shared.ini");
  EXPECT_EQ(InProcesses(kProcesses,
                        [&](int process) {
                          for (int round = 0; round < kRounds; ++round) {
                            const std::string key = "p" + std::to_string(process) + "k" + std::to_string(round);
                            if (!WritePrivateProfileStringA("S", key.c_str(), "1", profile.c_str())) return 1;
                          }
                          return 0;
                        }),
            kProcesses);
  ProfileStore::Reset();
  for (int process = 0; process < kProcesses; ++process)
    for (int round = 0; round < kRounds; ++round) {
      const std::string key = "p" + std::to_string(process) + "k" + std::to_string(round);
      EXPECT_EQ(GetPrivateProfileIntA("S", key.c_str(), 0, profile.c_str()), 1u) << key;
    }
}

// The same thread may take a lock it holds (a save inside an edit); another
// thread waits until it is free.
TEST(WritePaths, TheHoldingThreadTakesItsLockAgainOthersWait) {
  TempDir dir;
  const std::string path = dir.file("locked");
  WriteFile(path, "0");
  std::atomic<bool> released{false};
  std::atomic<bool> otherGotIt{false};
  std::thread other;
  {
    FileLock outer(path);
    ASSERT_TRUE(outer.Held());
    {
      FileLock inner(path);
      EXPECT_TRUE(inner.Held());
      EXPECT_TRUE(ReplaceFileContent(path, "1"));  // takes it a third time
    }
    other = std::thread([&] {
      FileLock lock(path);
      otherGotIt = lock.Held() && released.load();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    released = true;
  }
  other.join();
  EXPECT_TRUE(otherGotIt);
}

}  // namespace
}  // namespace corvane
