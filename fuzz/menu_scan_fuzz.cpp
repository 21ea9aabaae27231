// Any bytes as a desktop menu on disk: folders as deep as they come, entries,
// menu and folder files (ours and others'), icons, temporaries and symbolic
// links, some pointing outside. Taking one prefix's entries out and then what
// is left over never follows a link, never removes another's file, and
// leaves nothing for a second pass.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "menu/files.h"
#include "menu/leftovers.h"
#include "menu/menu_file.h"
#include "menu/menu_store.h"

namespace fs = std::filesystem;
namespace menu = tavlek::menu;

namespace {

// Never destroyed: it is removed at exit, after the statics are.
const std::string& Root() {
  static const std::string* root = [] {
    // In memory where there is a tmpfs: a tree an input, thousands of them.
    std::error_code ignored;
    std::string pattern =
        std::string(fs::is_directory("/dev/shm", ignored) ? "/dev/shm" : "/tmp") + "/tavlek-menu-scan-XXXXXX";
    const auto* made = new std::string(fs::canonical(::mkdtemp(pattern.data())).string());
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(Root(), ignored);
    });
    return made;
  }();
  return *root;
}

void Put(const std::string& path, const std::string& text) {
  std::error_code ignored;
  fs::create_directories(fs::path(path).parent_path(), ignored);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string Entry(const std::string& prefix, bool ours, int icon) {
  return "[Desktop Entry]\nType=Application\nName=x\nExec=env WINEPREFIX=" + prefix + " wine C:\\\\x.lnk\n" +
         "Icon=tavlek-" + (icon == 1 ? std::string("s") : std::to_string(icon)) + "\n" +
         (ours ? std::string(menu::kLinkKey) + "=C:\\x.lnk\n" : "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string tree = Root() + "/tree";
  const std::string outside = Root() + "/outside";
  std::error_code ignored;
  fs::remove_all(tree, ignored);
  static bool written_outside = true;  // by the last input, through a link
  if (written_outside) fs::remove_all(outside, ignored);
  written_outside = false;
  Put(outside + "/kept.desktop", Entry("/p", true, 0));
  const menu::Place place{tree + "/data", tree + "/config"};
  std::vector<std::string> folders = {menu::EntriesRoot(place), menu::WineRoot(place) + "/tavlek-space",
                                      menu::MenuFilesFolder(place), menu::DirectoriesFolder(place),
                                      menu::IconsRoot(place) + "/32x32/apps"};
  std::map<std::string, bool> must_stay;  // each file made, by whether it is another's
  std::vector<std::string> links;         // never followed, never removed
  // Keyed by where it landed: two paths (through a link) may name one file.
  const auto make = [&](const std::string& file, const std::string& text, bool another_s) {
    Put(file, text);
    std::error_code unresolved;
    const std::string landed = fs::canonical(file, unresolved).string();
    if (!unresolved) must_stay[landed] = another_s;
  };
  // A hundred steps make trees of every shape; more only make them larger.
  for (std::size_t i = 0; i + 2 < std::min<std::size_t>(size, 300); i += 3) {
    const int a = data[i + 1] % 4;
    const std::string& folder = folders[data[i + 2] % folders.size()];
    std::string file;
    switch (data[i] % 8) {
      case 0:
        if (folders.size() < 400) folders.push_back(folder + "/g" + std::to_string(a));
        continue;
      case 1:
        file = folder + "/e" + std::to_string(a) + ".desktop";
        make(file, Entry(a == 3 ? "/other" : "/p", a < 2, a), a == 3);
        continue;
      case 2:
        file = folder + "/wine-Programs-e" + std::to_string(a) + ".menu";
        make(file,
             a < 2 ? std::string(menu::kMenuFileMark) + "<Menu><Directory>wine-Programs-g" + std::to_string(a) +
                         ".directory</Directory><Include><Filename>wine-Programs-e" + std::to_string(a) +
                         ".desktop</Filename></Include></Menu>\n"
                   : "<Menu><Name>Applications</Name></Menu>\n",
             a >= 2);
        continue;
      case 3:
        file = folder + "/wine-Programs-g" + std::to_string(a) + ".directory";
        make(file,
             "[Desktop Entry]\nType=Directory\nName=g\n" +
                 (a < 2 ? std::string(menu::kFolderKey) + "=true\n" : std::string()),
             a >= 2);
        continue;
      case 4:
        file = folder + (a < 2 ? "/tavlek-" : "/other-") + std::to_string(a) + ".png";
        make(file, "png", a >= 2);
        continue;
      case 5:
        file = folder + "/.e" + std::to_string(a) + ".desktop.tavlek-AbCdE" + std::to_string(a);
        make(file, "half", false);
        continue;
      case 6: {
        static const char* const kLinkNames[] = {"s.desktop", "wine-Programs-s.menu", "wine-Programs-s.directory",
                                                 "tavlek-s.png"};
        file = folder + "/" + kLinkNames[a];
        fs::create_directories(folder, ignored);
        fs::create_symlink(outside + "/kept.desktop", file, ignored);
        if (fs::is_symlink(fs::symlink_status(file, ignored))) links.push_back(file);
        continue;
      }
      default:
        fs::create_directories(folder, ignored);
        fs::create_directory_symlink(a % 2 == 0 ? outside : tree, folder + "/l" + std::to_string(a), ignored);
        written_outside = written_outside || a % 2 == 0;
        folders.push_back(folder + "/l" + std::to_string(a));  // written through: it lands outside
        continue;
    }
  }

  std::vector<menu::FoundEntry> mine;
  for (menu::FoundEntry& entry : menu::ScanEntries(place, {"tavlek-space"})) {
    if (entry.BelongsTo("/p")) mine.push_back(std::move(entry));
  }
  std::vector<std::string> removed;
  std::vector<std::string> failures;
  menu::RemoveEntries(place, mine, false, &removed, &failures);
  menu::RemoveLeftovers(place, false, &removed, &failures);
  for (const auto& [file, another_s] : must_stay) {
    const bool outside_the_menu = file.rfind(tree + "/", 0) != 0;  // reached through a link
    if (another_s || outside_the_menu) tavlek::fuzzing::Require(fs::is_regular_file(fs::symlink_status(file, ignored)));
  }
  for (const std::string& link : links) tavlek::fuzzing::Require(fs::is_symlink(fs::symlink_status(link, ignored)));
  tavlek::fuzzing::Require(menu::ReadRegularFile(outside + "/kept.desktop") == Entry("/p", true, 0));
  std::vector<std::string> again;
  menu::RemoveLeftovers(place, false, &again, &failures);
  tavlek::fuzzing::Require(again.empty());
  return 0;
}
