// LoadLibraryA and friends on Linux: dlopen, dlsym, dlclose.
#include "system/DynamicLibrary.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "system/AsciiCase.h"

// Set by the build: the driver module's install folder, and the way to it
// from the library folder and from the program folder.
#ifndef CORVANE_DRIVER_DIR
#define CORVANE_DRIVER_DIR "/usr/local/lib/corvane"
#endif
#ifndef CORVANE_DRIVER_FROM_LIBDIR
#define CORVANE_DRIVER_FROM_LIBDIR "corvane"
#endif
#ifndef CORVANE_DRIVER_FROM_BINDIR
#define CORVANE_DRIVER_FROM_BINDIR "../lib/corvane"
#endif

namespace corvane {

namespace {

bool IsTabletDriverName(const std::string& name) {
  return AsciiEqualsNoCase(name, "WINTAB32.DLL") || AsciiEqualsNoCase(name, "WINTAB32");
}

}  // namespace

// The program's own path the kernel knows better than dladdr.
std::string CodeFolder() {
  Dl_info info{};
  link_map* map = nullptr;
  if (!dladdr1(reinterpret_cast<void*>(&CodeFolder), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP))
    return "";
  std::string file;
  if (map && map->l_name && map->l_name[0]) {
    char* real = realpath(map->l_name, nullptr);
    if (!real) return "";
    file = real;
    std::free(real);
  } else {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    file.assign(path, static_cast<size_t>(length));
  }
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? "" : file.substr(0, slash);
}


std::vector<std::string> TabletDriverFallbacks() {
  std::vector<std::string> paths;
  const std::string own = CodeFolder();
  if (!own.empty()) {
    paths.push_back(own + "/" CORVANE_DRIVER_FROM_LIBDIR "/libwintab32.so");
    paths.push_back(own + "/" CORVANE_DRIVER_FROM_BINDIR "/libwintab32.so");
  }
  paths.push_back(CORVANE_DRIVER_DIR "/libwintab32.so");
  return paths;
}

CString MapLibraryName(LPCSTR fileName) {
  if (!fileName || !*fileName) return CString();
  std::string name(fileName);
  if (name.find('/') != std::string::npos) return CString(name);
  if (IsTabletDriverName(name)) {
    const char* driver = std::getenv("CORVANE_TABLET_DRIVER");
    if (driver && *driver) return CString(driver);
  }
  std::string base = name;
  if (base.size() > 4 && AsciiEqualsNoCase(base.substr(base.size() - 4), ".dll")) base.resize(base.size() - 4);
  base = AsciiLowered(base);
  if (base.size() > 3 && base.compare(base.size() - 3, 3, ".so") == 0) return CString(base);
  return CString("lib" + base + ".so");
}

HMODULE LoadLibraryA(LPCSTR fileName) {
  CString file = MapLibraryName(fileName);
  if (file.IsEmpty()) return nullptr;
  void* module = dlopen(file.GetString(), RTLD_NOW | RTLD_LOCAL);
  // The driver installed with the library, when nothing else was found and
  // nothing else was named.
  const char* named = std::getenv("CORVANE_TABLET_DRIVER");
  if (!module && IsTabletDriverName(fileName) && !(named && *named))
    for (const std::string& path : TabletDriverFallbacks())
      if ((module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))) break;
  return static_cast<HMODULE>(module);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  if (!module || !procName) return nullptr;
  void* symbol = dlsym(module, procName);
  // A data pointer and a function pointer have the same size on every
  // platform dlsym exists on; POSIX requires this conversion to work.
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  if (!module) return FALSE;
  return dlclose(module) == 0 ? TRUE : FALSE;
}

}  // namespace corvane
