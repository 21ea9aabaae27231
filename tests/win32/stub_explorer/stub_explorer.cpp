// Stands in for Explorer next to the test program, where WinExec looks first.
// It writes its process id, the show command it was started with (-1 when
// none was given) and its whole command line to the file that
// TAVLEK_STUB_EXPLORER_RECORD names, and exits. Without that setting it does
// nothing.
#include <windows.h>

#include <cstdio>
#include <string>

int main() {
  char record[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("TAVLEK_STUB_EXPLORER_RECORD", record, sizeof record);
  if (length == 0 || length >= sizeof record) return 1;

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  GetStartupInfoA(&startup);
  const int show_command = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : -1;

  // Written aside and moved into place, so a reader never sees half of it.
  const std::string partial = std::string(record) + ".writing";
  std::FILE* out = std::fopen(partial.c_str(), "wb");
  if (out == nullptr) return 1;
  std::fprintf(out, "%lu\n%d\n%s", GetCurrentProcessId(), show_command, GetCommandLineA());
  std::fclose(out);
  return MoveFileExA(partial.c_str(), record, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
