#include "system/posix/ToolkitModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace corvane {

namespace {

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

std::string ModulePath() {
  if (const char* path = std::getenv("CORVANE_TOOLKIT_MODULE"); path && *path) return path;
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&GetToolkit), &info) || !info.dli_fname) return std::string();
  std::string self = info.dli_fname;
  const std::size_t slash = self.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : self.substr(0, slash);
  return folder + "/corvane/libcorvane-gtk.so";
}

toolkit::Toolkit* Load() {
  if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) return nullptr;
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
