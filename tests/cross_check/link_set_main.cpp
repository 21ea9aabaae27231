// tavlek-link-set: the cross-checks' set of links, written or checked through
// the shell link object of this build (natively ours over the Wine prefix,
// under Wine the system's).
//
//   tavlek-link-set write FOLDER SAMPLES [--wine-writer]
//     writes every case to FOLDER\<name>.lnk, a rewrite after loading its
//     sample link from SAMPLES, and prints what each link must hold, a line
//     each, tab-separated, in code page 1252: name, target, arguments, working
//     directory, icon file, icon index, hotkey, show command, description.
//   tavlek-link-set check FOLDER [--object-show-command] [--wine-object]
//                                [--wine-writer]
//     loads every case's link from FOLDER and compares each field with what
//     must read back. Show command and hotkey are read from the file's bytes
//     too; the show command from the object only when asked, because the
//     system object under Wine reports SW_SHOWNORMAL after any Load; with
//     --wine-object the targets Wine's object cannot read are not compared.
//     --wine-writer leaves out the cases Wine's writer is no reference for.
//   tavlek-link-set read FOLDER NAME...
//     loads FOLDER\NAME for each name and prints its fields a line each,
//     tab-separated, in code page 1252: name, target, raw target
//     (SLGP_RAWPATH), arguments, working directory, icon file, icon index,
//     hotkey, show command, description; a name that does not load is
//     printed with the result alone.
//
// Folders are Windows paths. The exit status is 0 when everything agreed.
#include <cstdio>
#include <cstring>
#include <string>

#include "file_bytes.h"
#include "link_cases.h"
#include "link_object.h"
#include "platform/text.h"

namespace tavlek::cross_check {
namespace {

using testing::LinkObject;
using testing::LinkValues;

std::u16string Wide(const std::string& path) {
  std::u16string wide(path.size() + 1, u'\0');
  const int written = platform::AnsiToWide(path.c_str(), wide.data(), static_cast<int>(wide.size()));
  wide.resize(written > 0 ? static_cast<std::size_t>(written - 1) : 0);
  return wide;
}

// The target is "*" where exiftool cannot read it.
std::string Line(const LinkCase& c) {
  const LinkValues& v = c.expected;
  const std::string target = (c.target_unread & kNotByExiftool) != 0 ? "*" : v.path;
  return c.name + "\t" + target + "\t" + v.arguments + "\t" + v.working_directory + "\t" + v.icon_file + "\t" +
         std::to_string(v.icon_index) + "\t" + std::to_string(v.hotkey) + "\t" + std::to_string(v.show_command) + "\t" +
         v.description + "\n";
}

struct Options {
  bool object_show_command = false;
  bool wine_object = false;
  bool for_wine_writer = false;
};

int Write(const std::string& folder, const std::string& samples, const Options& options) {
  int failures = 0;
  for (const LinkCase& c : LinkCases()) {
    if (options.for_wine_writer && c.not_for_wine_writer) continue;
    LinkObject link;
    if (!link.ok()) return 2;
    if (!c.base.empty() && link.Load(Wide(samples + "\\" + c.base)) != platform::kOk) {
      std::fprintf(stderr, "%s: cannot load %s\n", c.name.c_str(), c.base.c_str());
      ++failures;
      continue;
    }
    link.Set(c.set);
    const platform::ComResult saved = link.Save(Wide(folder + "\\" + c.name + ".lnk"));
    if (saved != platform::kOk) {
      std::fprintf(stderr, "%s: Save gave 0x%08X\n", c.name.c_str(), static_cast<unsigned>(saved));
      ++failures;
    }
    std::fputs(Line(c).c_str(), stdout);
  }
  return failures == 0 ? 0 : 1;
}

template <typename T>
bool Agree(const LinkCase& c, const char* field, const T& got, const T& expected) {
  if (got == expected) return true;
  std::fprintf(stderr, "%s: %s is [%s], not [%s]\n", c.name.c_str(), field, std::to_string(got).c_str(),
               std::to_string(expected).c_str());
  return false;
}

bool Agree(const LinkCase& c, const char* field, const std::string& got, const std::string& expected) {
  if (got == expected) return true;
  std::fprintf(stderr, "%s: %s is [%s], not [%s]\n", c.name.c_str(), field, got.c_str(), expected.c_str());
  return false;
}

bool CheckOne(const std::string& folder, const LinkCase& c, bool object_show_command, bool wine_object) {
  const std::string path = folder + "\\" + c.name + ".lnk";
  LinkObject link;
  const platform::ComResult loaded = link.Load(Wide(path));
  if (loaded != platform::kOk) {
    std::fprintf(stderr, "%s: Load gave 0x%08X\n", c.name.c_str(), static_cast<unsigned>(loaded));
    return false;
  }
  const LinkValues got = link.Get();
  const LinkValues& want = c.expected;
  const std::string bytes = ReadFileBytes(path).value_or("");
  bool ok = (wine_object && (c.target_unread & kNotByWine) != 0) || Agree(c, "target", got.path, want.path);
  ok = Agree(c, "arguments", got.arguments, want.arguments) && ok;
  ok = Agree(c, "working directory", got.working_directory, want.working_directory) && ok;
  ok = Agree(c, "icon file", got.icon_file, want.icon_file) && ok;
  ok = Agree(c, "icon index", got.icon_index, want.icon_index) && ok;
  ok = Agree(c, "hotkey", static_cast<int>(got.hotkey), static_cast<int>(want.hotkey)) && ok;
  ok = Agree(c, "description", got.description, want.description) && ok;
  ok = Agree(c, "stored hotkey", static_cast<int>(testing::StoredHotkey(bytes)), static_cast<int>(want.hotkey)) && ok;
  ok = Agree(c, "stored show command", testing::StoredShowCommand(bytes),
             static_cast<std::uint32_t>(want.show_command)) &&
       ok;
  if (object_show_command) ok = Agree(c, "show command", got.show_command, want.show_command) && ok;
  return ok;
}

int Check(const std::string& folder, const Options& options) {
  int failures = 0;
  int checked = 0;
  for (const LinkCase& c : LinkCases()) {
    if (options.for_wine_writer && c.not_for_wine_writer) continue;
    ++checked;
    if (!CheckOne(folder, c, options.object_show_command, options.wine_object)) ++failures;
  }
  std::printf("%d of %d links read back as written\n", checked - failures, checked);
  return failures == 0 ? 0 : 1;
}

int ReadEach(const std::string& folder, int count, char** names) {
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    LinkObject link;
    const platform::ComResult loaded = link.Load(Wide(folder + "\\" + names[i]));
    if (loaded != platform::kOk) {
      std::printf("%s\tLoad 0x%08X\n", names[i], static_cast<unsigned>(loaded));
      ++failures;
      continue;
    }
    char raw[1024] = "";
    link->GetPath(raw, sizeof raw, platform::kRawPath);
    const LinkValues v = link.Get();
    std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%d\t%d\t%d\t%s\n", names[i], v.path.c_str(), raw, v.arguments.c_str(),
                v.working_directory.c_str(), v.icon_file.c_str(), v.icon_index, v.hotkey, v.show_command,
                v.description.c_str());
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tavlek::cross_check

int main(int argc, char** argv) {
  using namespace tavlek::cross_check;
  Options options;
  int words = argc;
  for (; words > 1 && std::strncmp(argv[words - 1], "--", 2) == 0; --words) {
    const std::string option = argv[words - 1];
    options.object_show_command |= option == "--object-show-command";
    options.wine_object |= option == "--wine-object";
    options.for_wine_writer |= option == "--wine-writer";
  }
  if (words == 4 && std::strcmp(argv[1], "write") == 0) return Write(argv[2], argv[3], options);
  if (words == 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2], options);
  if (words >= 3 && std::strcmp(argv[1], "read") == 0) return ReadEach(argv[2], words - 3, argv + 3);
  std::fprintf(stderr,
               "usage: %s write FOLDER SAMPLES [--wine-writer] | check FOLDER [--object-show-command] "
               "[--wine-object] [--wine-writer] | read FOLDER NAME...\n",
               argv[0]);
  return 2;
}
