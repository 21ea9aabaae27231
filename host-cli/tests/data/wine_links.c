/* wine_links: shell links through the system's own shell link object, as a
   setup program and a program of the Start menu use them.
     wine_links save LINK TARGET   saves a link at LINK (a Windows path) to
                                   TARGET; under Wine this is what makes
                                   Wine's menu builder write its entry
     wine_links read NAME          loads NAME below the user's Programs
                                   folder (CSIDL_PROGRAMS) and prints its
                                   target on a line
   The exit status is 0 when the link was saved or read. */
#define COBJMACROS
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <stdio.h>
#include <string.h>

static int Fail(const char* what, HRESULT result) {
  fprintf(stderr, "%s: 0x%08lx\n", what, (unsigned long)result);
  return 6;
}

int main(int argc, char** argv) {
  IShellLinkA* link = NULL;
  IPersistFile* file = NULL;
  char path[MAX_PATH];
  WCHAR wide[MAX_PATH];
  HRESULT result;
  int save;
  if (argc < 3 || (strcmp(argv[1], "save") != 0 && strcmp(argv[1], "read") != 0)) return 2;
  save = strcmp(argv[1], "save") == 0;
  if ((save && argc != 4) || (!save && argc != 3)) return 2;
  if (FAILED(CoInitialize(NULL))) return 3;
  result = CoCreateInstance(&CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, &IID_IShellLinkA, (void**)&link);
  if (FAILED(result)) return Fail("CoCreateInstance", result);
  result = IShellLinkA_QueryInterface(link, &IID_IPersistFile, (void**)&file);
  if (FAILED(result)) return Fail("QueryInterface", result);
  if (save) {
    IShellLinkA_SetPath(link, argv[3]);
    MultiByteToWideChar(CP_ACP, 0, argv[2], -1, wide, MAX_PATH);
    result = IPersistFile_Save(file, wide, TRUE);
    if (FAILED(result)) return Fail("Save", result);
  } else {
    result = SHGetFolderPathA(NULL, CSIDL_PROGRAMS, NULL, SHGFP_TYPE_CURRENT, path);
    if (FAILED(result)) return Fail("SHGetFolderPath", result);
    if (strlen(path) + 1 + strlen(argv[2]) >= MAX_PATH) return 2;
    strcat(path, "\\");
    strcat(path, argv[2]);
    MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
    result = IPersistFile_Load(file, wide, STGM_READ);
    if (FAILED(result)) return Fail("Load", result);
    result = IShellLinkA_GetPath(link, path, MAX_PATH, NULL, SLGP_RAWPATH);
    if (FAILED(result)) return Fail("GetPath", result);
    printf("%s\n", path);
  }
  IPersistFile_Release(file);
  IShellLinkA_Release(link);
  CoUninitialize();
  return 0;
}
