// libtavlek.so, loaded with dlopen and its exports found by name.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include "host-services/posix/errors.h"
#include "host-services/system.h"

namespace tavlek::cli::sys {

Module LoadModule(const std::string& file) {
  Module module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) RememberError(::dlerror());
  return module;
}

void* FindExport(Module module, const char* name, int) {
  return ::dlsym(module, name);
}

// The build tree keeps the program next to its library. An installed program
// names the library by its SONAME alone, which dlopen looks up through the
// program's relative RUNPATH (bin/../lib...) and then the system's folders.
std::string DefaultLibraryFile() {
  char program[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
  if (length <= 0) return TAVLEK_LIBRARY_SONAME;
  const std::string path(program, static_cast<std::size_t>(length));
  const std::string beside = path.substr(0, path.rfind('/') + 1) + TAVLEK_LIBRARY_SONAME;
  return ::access(beside.c_str(), F_OK) == 0 ? beside : TAVLEK_LIBRARY_SONAME;
}

}  // namespace tavlek::cli::sys
