// The DLL's load entry point. The library needs nothing at load or unload: its
// state starts zeroed and is never released.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
  return TRUE;
}
