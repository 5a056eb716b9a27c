#include "system/posix/ToolkitModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "system/DynamicLibrary.h"

namespace corvane {

namespace {

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

bool Exists(const std::string& path) { return !path.empty() && ::access(path.c_str(), R_OK) == 0; }

std::string ModulePath() {
  if (const char* path = std::getenv("CORVANE_TOOLKIT_MODULE"); path && *path) return path;
  // Beside the library (libcorvane.so and its corvane/ folder), then where
  // the module is installed, then where this build made it.
  if (const std::string own = CodeFolder(); !own.empty()) {
    const std::string beside = own + "/corvane/libcorvane-gtk.so";
    if (Exists(beside)) return beside;
  }
  for (const char* folder : {CORVANE_MODULE_INSTALL_DIR, CORVANE_MODULE_BUILD_DIR}) {
    const std::string path = std::string(folder) + "/libcorvane-gtk.so";
    if (Exists(path)) return path;
  }
  return std::string();
}

toolkit::Toolkit* Load() {
  if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) return nullptr;
  // A host that runs GTK 4 cannot load GTK 3 beside it.
  if (dlsym(RTLD_DEFAULT, "gtk_window_set_child")) return nullptr;
  const std::string path = ModulePath();
  if (path.empty()) return nullptr;
  // The module stays loaded for the life of the process: the toolkit it
  // brings cannot be unloaded.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!module) {
    std::fprintf(stderr, "corvane: no windows: %s\n", dlerror());
    return nullptr;
  }
  auto entry = reinterpret_cast<toolkit::EntryPoint>(dlsym(module, toolkit::kEntryPoint));
  toolkit::Toolkit* kit = entry ? entry(toolkit::kInterfaceVersion) : nullptr;
  if (!kit) {
    std::fprintf(stderr, "corvane: no windows: %s is not a toolkit module of this library\n", path.c_str());
    return nullptr;
  }
  return kit->Available() ? kit : nullptr;
}

}  // namespace

toolkit::Toolkit* GetToolkit() {
  static std::once_flag once;
  static toolkit::Toolkit* kit = nullptr;
  std::call_once(once, [] { kit = Load(); });
  return kit;
}

}  // namespace corvane
