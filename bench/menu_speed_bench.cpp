// The desktop menu of one prefix through the tavlek program, each run beside
// a C floor (bench/floor/menu_floor.c) that does exactly the same file work
// in one run:
//   BM_MenuRun/1000          `--menu run` of a script of 1,000 items in 50 groups
//                            whose targets are 20 programs with icons; the floor
//                            writes the same link and menu files, reads each
//                            program once and, as the run before it reports done,
//                            puts them on disk with one syncfs
//   BM_MenuSync/N            `menu sync` of N links from no menu; the floor lists
//                            the Programs folders, reads each link and each
//                            program once, and writes the same menu files
//   BM_MenuSyncNothing/N     `menu sync` with nothing to do; the floor lists the
//                            same folders and reads or stats the same files
// Each program is a 1 MB PE file with one icon of four sizes (three DIB, one PNG).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/item_count.h"
#include "bench/menu_home.h"
#include "bench/scratch_prefix.h"
#include "icon_builder.h"

namespace tavlek::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kPrograms = 20;
constexpr int kItemsPerGroup = 20;

struct MenuPrefix {
  Home home;
  std::string prefix;
  std::string programs;  // the Start menu's Programs folder, a Linux path
  std::string script;    // adds every item
  std::vector<std::string> sources;
};

std::string ProgramName(int number) {
  return "prog" + std::to_string(number) + ".exe";
}

std::string ProgramBytes() {
  using menu::testing::IconGroup;
  const IconGroup group{std::nullopt,
                        1,
                        {{16, 32, menu::testing::PatternDib(16, 32)},
                         {32, 32, menu::testing::PatternDib(32, 32)},
                         {48, 32, menu::testing::PatternDib(48, 32)},
                         {256, 32, menu::testing::PatternPng(256)}}};
  std::string bytes = menu::testing::PeFile({group}, false);
  bytes.resize(std::max<std::size_t>(bytes.size(), 1u << 20), '\0');  // the rest of a program
  return bytes;
}

// A prefix with the programs, and its script of `items` adds; with `fill`
// the links made once by the program (without --menu).
MenuPrefix MakeMenuPrefix(int items, bool fill) {
  static std::map<std::pair<int, bool>, MenuPrefix> made;
  if (const auto known = made.find({items, fill}); known != made.end()) return known->second;
  MenuPrefix menu{MakeHome("speed-" + std::to_string(items) + (fill ? "-filled" : "")), "", "", "", {}};
  menu.prefix = menu.home.data() + "/wineprefixes/speed";
  menu.programs = menu.prefix + "/drive_c/windows/Start Menu/Programs";
  MakeFolder(menu.programs);
  WriteWholeFile(menu.prefix + "/system.reg", "WINE REGISTRY Version 2\n");
  MakeFolder(menu.prefix + "/drive_c/apps");
  const std::string program = ProgramBytes();
  for (int p = 0; p < kPrograms; ++p) {
    menu.sources.push_back(menu.prefix + "/drive_c/apps/" + ProgramName(p));
    WriteWholeFile(menu.sources.back(), program);
  }
  std::string script;
  for (int i = 0; i < items; ++i) {
    script += "add-item \"" + NumberedName("Group", i / kItemsPerGroup) + "\" \"" + NumberedName("Item", i) +
              "\" 'C:\\apps\\" + ProgramName(i % kPrograms) + " /open " + std::to_string(i) + "'\n";
  }
  menu.script = menu.home.root + "/fill.tavlek";
  WriteWholeFile(menu.script, script);
  if (fill && !RunTavlek(menu.home, {"--prefix", menu.prefix, "run", menu.script})) return {};
  made[{items, fill}] = menu;
  return menu;
}

// The floor's plan (bench/floor/menu_floor.c), built up step by step.
struct Plan {
  std::string text;
  void List(const std::string& folder) { text += "L " + folder + "\n"; }
  void Read(const std::string& file) { text += "R " + file + "\n"; }
  void Stat(const std::string& path) { text += "S " + path + "\n"; }
  void Durable(const std::string& path) { text += "D " + path + "\n"; }
  void Write(const std::string& file, const std::string& bytes) {
    text += "W " + file + " " + std::to_string(bytes.size()) + "\n" + bytes;
  }
  // Every folder listed; the files of `suffix` read, or only stat'ed.
  void ListTree(const std::string& root, const char* suffix, bool read) {
    List(root);
    for (const auto& item : fs::recursive_directory_iterator(root)) {
      if (item.is_directory()) List(item.path());
      if (item.is_regular_file() && item.path().extension() == suffix) read ? Read(item.path()) : Stat(item.path());
    }
  }
  bool Run(const Home& home, const std::string& file) const {
    WriteWholeFile(file, text);
    return RunIn(home, {TAVLEK_MENU_FLOOR_PROGRAM, file});
  }
};

void RemoveGroups(const MenuPrefix& menu) {
  RemoveFolderContents(menu.programs);
}

void BM_MenuRun(benchmark::State& state) {
  const MenuPrefix menu = MakeMenuPrefix(static_cast<int>(state.range(0)), false);
  if (menu.home.root.empty()) return state.SkipWithError("the prefix could not be made");
  for (auto _ : state) {
    state.PauseTiming();
    RemoveGroups(menu);
    RemoveMenu(menu.home);
    state.ResumeTiming();
    if (!RunTavlek(menu.home, {"--menu", "--prefix", menu.prefix, "run", menu.script})) {
      return state.SkipWithError("--menu run failed");
    }
  }
  ReportItems(state, state.range(0));
}

void BM_FloorMenuRun(benchmark::State& state) {
  const MenuPrefix menu = MakeMenuPrefix(static_cast<int>(state.range(0)), false);
  RemoveGroups(menu);
  RemoveMenu(menu.home);
  if (menu.home.root.empty() || !RunTavlek(menu.home, {"--menu", "--prefix", menu.prefix, "run", menu.script})) {
    return state.SkipWithError("no menu");
  }
  Plan plan;
  for (const auto& [path, bytes] : FilesBelow({menu.programs})) plan.Write(path, bytes);
  for (const std::string& source : menu.sources) plan.Read(source);
  for (const auto& [path, bytes] : FilesBelow(MenuRoots(menu.home))) plan.Write(path, bytes);
  plan.Durable(menu.home.root);  // the prefix and the menu share one file system, as the host's one syncfs shows
  for (auto _ : state) {
    state.PauseTiming();
    RemoveGroups(menu);
    RemoveMenu(menu.home);
    state.ResumeTiming();
    if (!plan.Run(menu.home, menu.home.root + "/run.plan")) return state.SkipWithError("the floor failed");
  }
  ReportItems(state, state.range(0));
}

void BM_MenuSync(benchmark::State& state) {
  const MenuPrefix menu = MakeMenuPrefix(static_cast<int>(state.range(0)), true);
  if (menu.home.root.empty()) return state.SkipWithError("the prefix could not be made");
  for (auto _ : state) {
    state.PauseTiming();
    RemoveMenu(menu.home);
    state.ResumeTiming();
    if (!RunTavlek(menu.home, {"--prefix", menu.prefix, "menu", "sync"})) return state.SkipWithError("sync failed");
  }
  ReportItems(state, state.range(0));
}

void BM_FloorMenuSync(benchmark::State& state) {
  const MenuPrefix menu = MakeMenuPrefix(static_cast<int>(state.range(0)), true);
  RemoveMenu(menu.home);
  if (menu.home.root.empty() || !RunTavlek(menu.home, {"--prefix", menu.prefix, "menu", "sync"})) {
    return state.SkipWithError("no menu");
  }
  Plan plan;
  plan.ListTree(menu.programs, ".lnk", true);
  for (const std::string& source : menu.sources) plan.Read(source);
  for (const auto& [path, bytes] : FilesBelow(MenuRoots(menu.home))) plan.Write(path, bytes);
  for (auto _ : state) {
    state.PauseTiming();
    RemoveMenu(menu.home);
    state.ResumeTiming();
    if (!plan.Run(menu.home, menu.home.root + "/sync.plan")) return state.SkipWithError("the floor failed");
  }
  ReportItems(state, state.range(0));
}

void BM_MenuSyncNothing(benchmark::State& state) {
  const MenuPrefix menu = MakeMenuPrefix(static_cast<int>(state.range(0)), true);
  if (menu.home.root.empty() || !RunTavlek(menu.home, {"--prefix", menu.prefix, "menu", "sync"})) {
    return state.SkipWithError("no menu");
  }
  for (auto _ : state) {
    if (!RunTavlek(menu.home, {"--prefix", menu.prefix, "menu", "sync"})) return state.SkipWithError("sync failed");
  }
  ReportItems(state, state.range(0));
}

// What a sync with nothing to do looks at: the Start menu's folders, each link
// (a stat: an entry records what it was made from), the entries' folders and
// entries, each menu file, each folder file, the program of each link (a stat)
// and each icon file (a stat).
void BM_FloorMenuSyncNothing(benchmark::State& state) {
  const MenuPrefix menu = MakeMenuPrefix(static_cast<int>(state.range(0)), true);
  if (menu.home.root.empty() || !RunTavlek(menu.home, {"--prefix", menu.prefix, "menu", "sync"})) {
    return state.SkipWithError("no menu");
  }
  Plan plan;
  plan.ListTree(menu.programs, ".lnk", false);
  plan.ListTree(menu.home.data() + "/applications/wine", ".desktop", true);
  for (int i = 0; i < state.range(0); ++i) plan.Stat(menu.sources[static_cast<std::size_t>(i % kPrograms)]);
  for (const auto& [path, bytes] : FilesBelow({menu.home.config() + "/menus"})) plan.Read(path);
  for (const auto& [path, bytes] : FilesBelow({menu.home.data() + "/desktop-directories"})) plan.Read(path);
  for (const auto& [path, bytes] : FilesBelow({menu.home.data() + "/icons"})) plan.Stat(path);
  for (auto _ : state) {
    if (!plan.Run(menu.home, menu.home.root + "/nothing.plan")) return state.SkipWithError("the floor failed");
  }
  ReportItems(state, state.range(0));
}

BENCHMARK(BM_MenuRun)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FloorMenuRun)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MenuSync)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FloorMenuSync)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MenuSyncNothing)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FloorMenuSyncNothing)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace tavlek::bench
