#include "link_cases.h"

namespace tavlek::cross_check {
namespace {

using testing::LinkValues;

LinkCase Plain(const std::string& name, const LinkValues& values, const std::string& stored_path = "") {
  LinkValues expected = values;
  if (!stored_path.empty()) expected.path = stored_path;
  return {name, "", values, expected};
}

std::vector<LinkCase> MakeCases() {
  const std::string exe = "C:\\APP\\RUN.EXE";
  const std::string app = "C:\\APP";
  const std::string spaced = "C:\\PROGRAM FILES\\MY APP\\APP.EXE";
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
      Plain("network-target", {"\\\\SERVER\\SHARE\\APP.EXE", "/net", "", "", 0, 0, 1, ""}),
  };
  // Rewrites of links the system object wrote: what is not set carries over.
  LinkValues rewrite = {"C:\\APP\\NEW.EXE", "/N", app, "C:\\APP\\NEW.EXE", 0, 0, 3, ""};
  LinkValues kept = rewrite;
  kept.hotkey = 0x0352;
  kept.description = "Runs the application";
  cases.push_back({"rewrite-new-target", "with-description.lnk", rewrite, kept});
  LinkValues again = {exe, "/again", app, exe, 2, 0x0641, 1, ""};
  cases.push_back({"rewrite-same-target", "run-full.lnk", again, again});
  return cases;
}

}  // namespace

const std::vector<LinkCase>& LinkCases() {
  static const std::vector<LinkCase> cases = MakeCases();
  return cases;
}

}  // namespace tavlek::cross_check
