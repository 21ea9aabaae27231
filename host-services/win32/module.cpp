// TAVLEK.dll, loaded with LoadLibrary and its exports found by ordinal only:
// the ordinals are the contract, the names are a convenience.
#include <windows.h>

#include "host-services/system.h"
#include "host-services/win32/errors.h"

namespace tavlek::cli::sys {

Module LoadModule(const std::string& file) {
  HMODULE module = LoadLibraryA(file.c_str());
  if (module == nullptr) Fail();
  return reinterpret_cast<Module>(module);
}

void* FindExport(Module module, const char*, int ordinal) {
  return reinterpret_cast<void*>(
      GetProcAddress(reinterpret_cast<HMODULE>(module), MAKEINTRESOURCEA(static_cast<WORD>(ordinal))));
}

std::string DefaultLibraryFile() {
  char program[MAX_PATH + 1];
  const DWORD length = GetModuleFileNameA(/*hModule=*/nullptr, program, sizeof program);
  if (length == 0 || length >= sizeof program) return "TAVLEK.dll";
  const std::string path(program, length);
  return path.substr(0, path.rfind('\\') + 1) + "TAVLEK.dll";
}

}  // namespace tavlek::cli::sys
