// The desktop menu of many prefixes through the tavlek program, as a user
// runs it: `menu sync --all` writing every entry of P prefixes of 500 links,
// and `menu prune` over N entries of which half name a gone prefix; each next
// to its floor, the same files written (open, write, close, rename, the
// folders made) or removed (unlink) by plain calls. Both must grow linearly
// with the count of entries: bench/ratios compares the cost per entry.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/item_count.h"
#include "bench/menu_home.h"
#include "bench/scratch_prefix.h"

namespace tavlek::bench {

namespace {

namespace fs = std::filesystem;

constexpr int kLinksPerPrefix = 500;
constexpr int kItemsPerGroup = 25;

// The floor of a write: beside its place, then renamed over it.
void WriteAsTheMenuDoes(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".new";
  const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0 || ::write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  ::close(file);
  ::rename(temporary.c_str(), path.c_str());
}

// P prefixes below DATA/wineprefixes (whose menus are kept), 500 links each
// in groups of 25, made once by the program from a script.
Home PrefixesHome(int prefixes) {
  static std::map<int, Home> made;
  if (made.count(prefixes) != 0) return made[prefixes];
  Home home = MakeHome(std::to_string(prefixes));
  std::string script;
  for (int i = 0; i < kLinksPerPrefix; ++i) {
    script += "add-item \"" + NumberedName("Group", i / kItemsPerGroup) + "\" \"" + NumberedName("Item", i) +
              "\" 'C:\\Program Files\\Acme\\acme.exe /open " + std::to_string(i) + "'\n";
  }
  WriteWholeFile(home.root + "/fill.tavlek", script);
  for (int p = 0; p < prefixes; ++p) {
    const std::string prefix = home.data() + "/wineprefixes/" + NumberedName("prefix", p);
    MakeFolder(prefix + "/drive_c/windows");
    WriteWholeFile(prefix + "/system.reg", "WINE REGISTRY Version 2\n");
    if (!RunTavlek(home, {"--prefix", prefix, "run", home.root + "/fill.tavlek"})) return {};
  }
  made[prefixes] = home;
  return home;
}

void BM_MenuSyncAll(benchmark::State& state) {
  const Home home = PrefixesHome(static_cast<int>(state.range(0)));
  if (home.root.empty()) return state.SkipWithError("the prefixes could not be made");
  for (auto _ : state) {
    state.PauseTiming();
    RemoveMenu(home);
    state.ResumeTiming();
    if (!RunTavlek(home, {"menu", "sync", "--all"})) return state.SkipWithError("menu sync --all failed");
  }
  ReportItems(state, state.range(0) * kLinksPerPrefix);
}

void BM_FloorMenuSyncAll(benchmark::State& state) {
  const Home home = PrefixesHome(static_cast<int>(state.range(0)));
  if (home.root.empty() || !RunTavlek(home, {"menu", "sync", "--all"})) return state.SkipWithError("no menu");
  const auto files = FilesBelow(MenuRoots(home));
  for (auto _ : state) {
    state.PauseTiming();
    RemoveMenu(home);
    state.ResumeTiming();
    for (const auto& [path, bytes] : files) {
      fs::create_directories(fs::path(path).parent_path());
      WriteAsTheMenuDoes(path, bytes);
    }
  }
  ReportItems(state, state.range(0) * kLinksPerPrefix);
}

// N entries as Wine writes them, half of a prefix that is there and half of
// one that is gone, each with its menu file; 50 a group.
struct PruneHome {
  Home home;
  std::map<std::string, std::string> stale;  // the files prune removes
};

PruneHome EntriesHome(int entries) {
  static std::map<int, PruneHome> made;
  if (made.count(entries) != 0) return made[entries];
  PruneHome prune{MakeHome("prune-" + std::to_string(entries)), {}};
  const Home& home = prune.home;
  MakeFolder(home.root + "/living/drive_c");
  MakeFolder(home.root + "/gone");  // the folder that held the other: there, and empty
  for (int i = 0; i < entries; ++i) {
    const bool gone = i % 2 == 1;
    const std::string group = NumberedName("Group", i / 50);
    const std::string item = NumberedName("Item", i);
    const std::string entry = home.data() + "/applications/wine/Programs/" + group + "/" + item + ".desktop";
    const std::string menu = home.config() + "/menus/applications-merged/wine-Programs-" + group + "-" + item + ".menu";
    const std::string prefix = home.root + (gone ? "/gone/prefix" : "/living");
    const std::string entry_text = "[Desktop Entry]\nName=" + item + "\nType=Application\nExec=env WINEPREFIX=\"" +
                                   prefix + "\" wine C:\\\\\\\\x.lnk\n";
    const std::string menu_text =
        "<Menu><Name>Applications</Name><Menu><Name>wine-wine</Name><Menu><Name>"
        "wine-Programs-" +
        group + "</Name><Include><Filename>wine-Programs-" + group + "-" + item +
        ".desktop</Filename></Include></Menu></Menu></Menu>\n";
    MakeFolder(fs::path(entry).parent_path().string());
    MakeFolder(fs::path(menu).parent_path().string());
    WriteWholeFile(entry, entry_text);
    WriteWholeFile(menu, menu_text);
    if (gone) prune.stale[entry] = entry_text, prune.stale[menu] = menu_text;
  }
  made[entries] = prune;
  return prune;
}

void RestoreStale(const PruneHome& prune) {
  for (const auto& [path, bytes] : prune.stale) {
    fs::create_directories(fs::path(path).parent_path());
    WriteWholeFile(path, bytes);
  }
}

void BM_MenuPrune(benchmark::State& state) {
  const PruneHome prune = EntriesHome(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    RestoreStale(prune);
    state.ResumeTiming();
    if (!RunTavlek(prune.home, {"menu", "prune"})) return state.SkipWithError("menu prune failed");
  }
  if (fs::exists(prune.stale.begin()->first)) state.SkipWithError("prune left a stale entry");
  ReportItems(state, state.range(0));
}

void BM_FloorMenuPrune(benchmark::State& state) {
  const PruneHome prune = EntriesHome(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    RestoreStale(prune);
    state.ResumeTiming();
    for (const auto& [path, bytes] : prune.stale) ::unlink(path.c_str());
  }
  ReportItems(state, state.range(0));
}

BENCHMARK(BM_MenuSyncAll)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FloorMenuSyncAll)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MenuPrune)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FloorMenuPrune)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace tavlek::bench
