// The fixture shared by the action and macro tests: a recording desktop
// installed for the test, a private registry file and a temporary folder for
// profile files; with the registry helpers both kinds of test use.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/TestSupport.h"
#include "system/Desktop.h"
#include "system/RecordingDesktop.h"
#include "system/Registry.h"
#include "system/RegistryStore.h"

namespace corvane {

class PlaybackTest : public ::testing::Test {
 protected:
  ~PlaybackTest() override { RegistryStore::Reset(); }

  // The exact bytes and type of a value of parent\path; type is 0xFFFFFFFF
  // when it cannot be read.
  static std::pair<DWORD, std::string> ReadRegistryValue(HKEY parent, const std::string& path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyA(parent, path.c_str(), &key) != ERROR_SUCCESS) return {0xFFFFFFFF, "no key"};
    BYTE buffer[4096];
    DWORD type = 0, size = sizeof buffer;
    const LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, buffer, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return {0xFFFFFFFF, "no value"};
    return {type, std::string(reinterpret_cast<char*>(buffer), size)};
  }
  // Stores a value of parent\path, creating the key.
  static void WriteRegistryValue(HKEY parent, const std::string& path, const char* name, DWORD type,
                                 const std::string& bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(parent, path.c_str(), &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  test::TempDir dir;
  test::ScopedRegistryFile registryFile{dir.file("registry.reg")};
  RecordingDesktop desktop;
  ScopedDesktopBackend scope{desktop};
};

}  // namespace corvane
