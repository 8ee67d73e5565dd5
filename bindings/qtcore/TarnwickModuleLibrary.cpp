#include "TarnwickModuleLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace Tarnwick_Fullset {

namespace {

// The folder of the binding library itself, wherever the host found it (its RUNPATH, a
// preload, an absolute path), so that both libraries always come from the same install.
std::string ownFolder()
{
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&initFromLibrary), &info) || !info.dli_fname) {
    return std::string();
  }
  const std::string path(info.dli_fname);
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

void initFromLibrary(const char* fileName, PyObject* module)
{
  // The library stays loaded: the classes it registers live as long as the runtime.
  const std::string path = ownFolder() + fileName;
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* entry = library ? dlsym(library, "Tarnwick_moduleLibraryInit") : nullptr;
  if (!entry) {
    std::fprintf(stderr, "Tarnwick: cannot load the bindings in %s: %s\n", path.c_str(), dlerror());
    std::fflush(stderr);
    return;
  }
  reinterpret_cast<void (*)(PyObject*)>(entry)(module);
}

}  // namespace Tarnwick_Fullset
