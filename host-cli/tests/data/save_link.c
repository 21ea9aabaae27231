/* save_link LINK TARGET: saves a shell link at LINK (a Windows path) pointing
   at TARGET through the system's own shell link object, as a setup program
   does. Under Wine this is what makes Wine's menu builder write its desktop
   entry for the link. The exit status is 0 when the link was saved. */
#define COBJMACROS
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <stdio.h>

int main(int argc, char** argv) {
  IShellLinkA* link = NULL;
  IPersistFile* file = NULL;
  WCHAR path[MAX_PATH];
  HRESULT result;
  if (argc != 3) return 2;
  if (FAILED(CoInitialize(NULL))) return 3;
  result = CoCreateInstance(&CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, &IID_IShellLinkA, (void**)&link);
  if (FAILED(result)) return 4;
  IShellLinkA_SetPath(link, argv[2]);
  result = IShellLinkA_QueryInterface(link, &IID_IPersistFile, (void**)&file);
  if (FAILED(result)) return 5;
  MultiByteToWideChar(CP_ACP, 0, argv[1], -1, path, MAX_PATH);
  result = IPersistFile_Save(file, path, TRUE);
  IPersistFile_Release(file);
  IShellLinkA_Release(link);
  CoUninitialize();
  if (FAILED(result)) {
    fprintf(stderr, "Save: 0x%08lx\n", (unsigned long)result);
    return 6;
  }
  return 0;
}
