// libtavlek.so, loaded with dlopen and its exports found by name.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include "posix/errors.h"
#include "system.h"

namespace tavlek::cli::sys {

Module LoadModule(const std::string& file) {
  // RTLD_NOW makes an unresolved function fail here, where dlerror's text is kept, not at a later
  // call.
  Module module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) RememberError(::dlerror());
  return module;
}

void* FindExport(Module module, const char* name, int) {
  return ::dlsym(module, name);
}

std::string DefaultLibraryFile() {
  char program[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
  if (length <= 0) return "libtavlek.so";
  // readlink writes no terminating null, so the length bounds the text.
  const std::string path(program, static_cast<std::size_t>(length));
  // A program at /opt/a/tavlek gives /opt/a/libtavlek.so.
  return path.substr(0, path.rfind('/') + 1) + "libtavlek.so";
}

}  // namespace tavlek::cli::sys
