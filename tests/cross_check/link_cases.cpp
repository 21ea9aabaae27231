/*
 * Builds the table of links that the cross-check program writes and later checks, each case
 * pairing the values to set with the values that must read back. MakeCases lists the links made
 * from nothing, then the rewrites that start from a sample link, and LinkCases hands the finished
 * table out. In a rewrite the two sets of values can differ, because a field that is not set keeps
 * what the sample held.
 */
#include "link_cases.h"

namespace tavlek::cross_check {
namespace {

using testing::LinkValues;

// Makes a case with no sample link, which expects back what was set. A stored_path replaces only
// the expected target: "quoted-spaces" sets a target in quotes and expects it without them. An
// empty stored_path means "the same as set", so an empty target cannot be expected this way.
LinkCase Plain(const std::string& name, const LinkValues& values, const std::string& stored_path = "",
               unsigned target_unread = kEveryReader, bool not_for_wine_writer = false) {
  LinkValues expected = values;
  if (!stored_path.empty()) expected.path = stored_path;
  return {name, "", values, expected, target_unread, not_for_wine_writer};
}

// The real-world links (tests/data/lnk-real) rewritten: with what they held
// set back, and with a new target; fields as fields.tsv records them.
void AddRealWorldRewrites(std::vector<LinkCase>& cases) {
  // The values are positional: target, arguments, working directory, icon file, icon index,
  // hotkey, show command, description. A hotkey has its key in the low byte and its modifiers in
  // the high byte: 0x074B is K (0x4B) with 7, which is Shift 1 + Ctrl 2 + Alt 4.
  const struct {
    const char* file;
    LinkValues held;
    unsigned target_unread;
  } links[] = {
      {"win7-notepad-env-block-only.lnk",
       {"C:\\windows\\system32\\notepad.exe", "", "%HOMEDRIVE%%HOMEPATH%", "%windir%\\system32\\notepad.exe", 0, 0, 1,
        "@%SystemRoot%\\system32\\Shell32.dll,-22563"},
       kOnlyOurs},
      {"win10-cjk-target-local.lnk",
       {"C:\\Users\\u0041\\Desktop\\Test\\?? 1.txt", "", "C:\\Users\\u0041\\Desktop\\Test", "", 0, 0, 1, ""},
       kOnlyOurs},  // exiftool and Wine read the base path without its UTF-16 suffix
      {"win10-powershell-console-linkinfo.lnk",
       {"C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe", "", "%HOMEDRIVE%%HOMEPATH%",
        "%SystemRoot%\\system32\\WindowsPowerShell\\v1.0\\powershell.exe", 0, 0, 1,
        "Performs object-based (command-line) functions"},
       kEveryReader},
      {"win10-chrome-iconenv-knownfolder.lnk",
       {"C:\\Program Files (x86)\\Google\\Chrome\\Application\\chrome.exe", "",
        "C:\\Program Files (x86)\\Google\\Chrome\\Application",
        "C:\\Program Files (x86)\\Google\\Chrome\\Application\\chrome.exe", 0, 0, 1, "Access the Internet"},
       kEveryReader},
      {"win7-unc-network-path.lnk",
       {"\\\\FILSRV01\\ISO\\HOME.PDF", "", "\\\\filsrv01\\ISO", "", 0, 0, 1, ""},
       kOnlyOurs},
      {"win10-cmd-args-hotkey-ctrl-alt-shift-k.lnk",
       {"C:\\Windows\\System32\\cmd.exe", "/c powershell.exe -c \"Write-Host This is a test\"", "C:\\Windows\\System32",
        "", 0, 0x074B, 1, ""},
       kEveryReader},
  };
  for (const auto& link : links) {
    // Drops the four characters of ".lnk", since the writer adds the extension to the case's name
    // again.
    const std::string name = std::string(link.file).substr(0, std::string(link.file).size() - 4);
    cases.push_back(
        {name + "-kept", link.file, link.held, link.held, link.target_unread, /*not_for_wine_writer=*/true});
    // Only the target changes; everything else must survive the rewrite. The new target is a plain
    // local path, so every reader can check it, even where the old one was a share.
    LinkValues moved = link.held;
    moved.path = "C:\\APP\\MOVED.EXE";
    cases.push_back({name + "-retargeted", link.file, moved, moved, kEveryReader, /*not_for_wine_writer=*/true});
  }
}

// Case names must be unique: each link is written to its name + ".lnk", so a second case of the
// same name would overwrite the first and the check would then compare the wrong file.
std::vector<LinkCase> MakeCases() {
  const std::string exe = "C:\\APP\\RUN.EXE";
  const std::string app = "C:\\APP";
  const std::string spaced = "C:\\PROGRAM FILES\\MY APP\\APP.EXE";
  // C9 and DC are É and Ü in code page 1252. In the "western" arguments the literal is split after
  // \xE7 because a hex escape takes every hex digit that follows, and the "a" of "ais" is one.
  const std::string western = "C:\\APP\\CAF\xC9\\MEN\xDC.EXE";
  std::vector<LinkCase> cases = {
      Plain("basic", {exe, "/S /V", app, exe, 2, 0x0674, 3, ""}),
      Plain("description", {exe, "/S", app, exe, 1, 0x0352, 1, "Runs the application"}),
      Plain("quoted-spaces", {"\"" + spaced + "\"", " /S", "C:\\PROGRAM FILES\\MY APP", spaced, 0, 0x0641, 1, ""},
            spaced),
      Plain("empty-texts", {exe, "", "", "", 0, 0, 7, ""}),
      Plain("western", {western,
                        "-lang=fran\xE7"
                        "ais",
                        "C:\\APP\\CAF\xC9", western, 0, 0x0670, 1, "Caf\xE9"}),
      Plain("odd-values", {exe, "-x", app, "C:\\APP\\ICONS.DLL", -3, 0x0739, 11, ""}),
      Plain("missing-target",
            {"C:\\NOWHERE\\GHOST.EXE", "-x", "C:\\NOWHERE", "C:\\NOWHERE\\GHOST.EXE", 0, 0x0541, 7, ""}),
      Plain("folder-target", {"C:\\windows", "", "C:\\windows", "", 0, 0, 3, ""}),
      Plain("long-texts", {exe, std::string(1023, 'a'), app, exe, 0, 0, 1, std::string(1023, 'd')}),
      Plain("network-target", {"\\\\SERVER\\SHARE\\APP.EXE", "/net", "", "", 0, 0, 1, ""}, "", kOnlyOurs),
      Plain("mapped-drive-target", {"Z:\\TOOLS\\RUN.EXE", "/z", "Z:\\TOOLS", "", 0, 0, 1, ""}),
      Plain("variable-target", {"%ProgramFiles%\\App\\run.exe", "", "", "", 0, 0, 1, ""},
            "C:\\Program Files\\App\\run.exe", kOnlyOurs, /*not_for_wine_writer=*/true),
  };
  // Rewrites of links the system object wrote: what is not set carries over.
  LinkValues rewrite = {"C:\\APP\\NEW.EXE", "/N", app, "C:\\APP\\NEW.EXE", 0, 0, 3, ""};
  // The rewrite has hotkey 0 and an empty description, so neither is set and the sample's own must
  // come back: 0x0352 and "Runs the application", the same as in the "description" case.
  LinkValues kept = rewrite;
  kept.hotkey = 0x0352;
  kept.description = "Runs the application";
  cases.push_back({"rewrite-new-target", "with-description.lnk", rewrite, kept});
  // Here the hotkey is set, so it replaces the sample's. The description is not set yet expected
  // empty, so the sample must hold none.
  LinkValues again = {exe, "/again", app, exe, 2, 0x0641, 1, ""};
  cases.push_back({"rewrite-same-target", "run-full.lnk", again, again});
  AddRealWorldRewrites(cases);
  return cases;
}

}  // namespace

const std::vector<LinkCase>& LinkCases() {
  // Built on the first call and kept until the program ends, so references to the cases stay
  // valid.
  static const std::vector<LinkCase> cases = MakeCases();
  return cases;
}

}  // namespace tavlek::cross_check
