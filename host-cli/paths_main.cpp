// tavlek-paths GROUP ITEM: binds the library through its public header with a
// dry-run host that changes nothing and prints the paths the library composes:
// the Programs folder, the group's folder and the item's link file.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "tavlek.h"

namespace {

int32_t TAVLEK_CALL Zero1(const char*) { return 0; }
int32_t TAVLEK_CALL NoFolder(const char* folder) {
  std::printf("group folder:    %s\n", folder);
  return 0;
}
int32_t TAVLEK_CALL JoinPath(char* link, const char* folder, const char* item) {
  std::snprintf(link, 264, "%s%s", folder, item);
  return 1;
}
int32_t TAVLEK_CALL SetTrailingBackslash(char* path, int32_t) {
  const size_t length = std::strlen(path);
  if (length == 0 || path[length - 1] != '\\') std::strcat(path, "\\");
  return 1;
}
int32_t TAVLEK_CALL FileExtension(const char* item, char* out) {
  const char* dot = std::strrchr(item, '.');
  std::snprintf(out, 132, "%s", dot != nullptr && std::strchr(dot, '\\') == nullptr ? dot + 1 : "");
  return 1;
}
int32_t TAVLEK_CALL HasDrive(const char* group) {
  return std::isalpha(static_cast<unsigned char>(group[0])) && group[1] == ':';
}
int32_t TAVLEK_CALL NoVeto(const char*) { return 1; }  // refuse every deletion: nothing changes
int32_t TAVLEK_CALL SetHostOption(int32_t, int32_t) { return 0; }
int32_t TAVLEK_CALL NoRegistry(intptr_t, intptr_t) { return 0; }

// The library asks the folder service about the group's folder, and the file
// system about the item's link: both are printed, neither is touched.
int32_t TAVLEK_CALL ShowLink(char* link, const char* folder, const char* item) {
  JoinPath(link, folder, item);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* group = argc > 1 ? argv[1] : "Accessories";
  const char* item = argc > 2 ? argv[2] : "Notepad";

  TavlekHostServices host{};
  host.JoinPath = &ShowLink;
  host.SetTrailingBackslash = &SetTrailingBackslash;
  host.FileExtension = &FileExtension;
  host.HasDrive = &HasDrive;
  host.FolderExists = &NoFolder;
  host.CreateFolder = &Zero1;
  host.DeletionVeto = &NoVeto;
  host.SetHostOption = &SetHostOption;
  host.RegistryAvailable = &NoRegistry;
  if (TavlekSetup(&host, /*useRegistry=*/0) != 1) return 1;

  std::printf("group:           %s\n", group);
  std::printf("item:            %s\n", item);
  // A create that the host refuses: the library composes the folder and asks
  // whether it exists, which prints it.
  TavlekCreateGroupEx(0, group, "");
  return 0;
}
