// Where the native link object is stricter than the system's: buffers that
// are too small, texts that are too long, saves that fail half way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "link_object.h"
#include "lnk_test_files.h"
#include "platform/posix/link_file.h"
#include "prefix/drive_mapping.h"
#include "prefix/folder_names.h"
#include "scratch_folder.h"

namespace tavlek::testing {
namespace {

using platform::ComResult;
using platform::kInvalidArgument;
using platform::kOk;
constexpr ComResult kInsufficientBuffer = static_cast<ComResult>(0x8007007A);
constexpr ComResult kDiskFull = static_cast<ComResult>(0x80070070);

class NativeLinkObjectTest : public ::testing::Test {
 protected:
  NativeLinkObjectTest() {
    link.Set({"C:\\APP\\RUN.EXE", "/S /V", "C:\\APP", "C:\\APP\\ICON.DLL", 2, 0x0674, 3, "Runs it"});
  }
  std::string Saved() { return scratch.ReadFile("item.lnk").value_or("(none)"); }

  ScratchFolder scratch;
  LinkObject link;
};

TEST_F(NativeLinkObjectTest, GettersRefuseABufferTooSmallForTheWholeText) {
  int index = 0;
  const struct {
    const char* label;
    std::function<ComResult(char*, int)> get;
    std::string text;
  } getters[] = {
      {"path", [&](char* out, int size) { return link->GetPath(out, size, 0); }, "C:\\APP\\RUN.EXE"},
      {"arguments", [&](char* out, int size) { return link->GetArguments(out, size); }, "/S /V"},
      {"working directory", [&](char* out, int size) { return link->GetWorkingDirectory(out, size); }, "C:\\APP"},
      {"description", [&](char* out, int size) { return link->GetDescription(out, size); }, "Runs it"},
      {"icon", [&](char* out, int size) { return link->GetIconLocation(out, size, &index); }, "C:\\APP\\ICON.DLL"},
  };
  for (const auto& g : getters) {
    SCOPED_TRACE(g.label);
    char buffer[64];
    const int fits = static_cast<int>(g.text.size()) + 1;
    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(g.get(buffer, fits), kOk);
    EXPECT_EQ(buffer, g.text);
    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(g.get(buffer, fits - 1), kInsufficientBuffer);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[fits - 1], '#');
    EXPECT_EQ(g.get(buffer, 0), kInsufficientBuffer);
    EXPECT_EQ(g.get(nullptr, 64), kInvalidArgument);
  }
}

TEST_F(NativeLinkObjectTest, ATextTooLongIsRefusedAndNoLinkIsSavedUntilItIsSetAgain) {
  ASSERT_EQ(link.Save(scratch.WidePath("item.lnk")), kOk);
  const std::string before = Saved();
  const std::string path_259 = "C:\\" + std::string(256, 'p');
  const std::string text_1023(1023, 't');
  const struct {
    const char* label;
    std::function<ComResult(const std::string&)> set;
    std::string longest;
  } setters[] = {
      {"path", [&](const std::string& t) { return link->SetPath(t.c_str()); }, path_259},
      {"working directory", [&](const std::string& t) { return link->SetWorkingDirectory(t.c_str()); }, path_259},
      {"icon", [&](const std::string& t) { return link->SetIconLocation(t.c_str(), 0); }, path_259},
      {"arguments", [&](const std::string& t) { return link->SetArguments(t.c_str()); }, text_1023},
      {"description", [&](const std::string& t) { return link->SetDescription(t.c_str()); }, text_1023},
  };
  for (const auto& s : setters) {
    SCOPED_TRACE(s.label);
    EXPECT_EQ(s.set(s.longest + "x"), kInvalidArgument);
    EXPECT_EQ(link.Save(scratch.WidePath("item.lnk")), kInvalidArgument);
    EXPECT_EQ(Saved(), before);
    EXPECT_NE(s.set(s.longest), kInvalidArgument);
    EXPECT_EQ(link.Save(scratch.WidePath("other.lnk")), kOk);
  }
  // The quotes around a path do not count.
  EXPECT_EQ(link->SetPath(("\"" + path_259 + "\"").c_str()), platform::kFalse);
}

// A save that cannot write every byte leaves the old link as it was and no
// temporary file beside it.
TEST_F(NativeLinkObjectTest, ASaveThatFailsHalfWayLeavesTheOldFile) {
  ASSERT_TRUE(scratch.WriteFile("item.lnk", "the old link"));
  rlimit saved_limit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_limit), 0);
  const auto saved_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved_limit;
  small.rlim_cur = 100;  // the link needs more
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const ComResult result = link.Save(scratch.WidePath("item.lnk"));
  ::setrlimit(RLIMIT_FSIZE, &saved_limit);
  ::signal(SIGXFSZ, saved_handler);
  EXPECT_EQ(result, kDiskFull);
  EXPECT_EQ(Saved(), "the old link");
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"item.lnk"});
}

TEST_F(NativeLinkObjectTest, ReadOnlyLinksAreNotReplacedAndFailedLoadsChangeNothing) {
  ASSERT_TRUE(scratch.WriteFile("item.lnk", "read only"));
  ASSERT_TRUE(scratch.MakeReadOnly("item.lnk"));
  EXPECT_EQ(link.Save(scratch.WidePath("item.lnk")), platform::kAccessDenied);
  EXPECT_EQ(Saved(), "read only");

  Bytes huge = BasicLinkFile();
  huge.resize((std::size_t{1} << 20) + 1, 0);
  ASSERT_TRUE(scratch.WriteFile("huge.lnk", AsString(huge)));
  EXPECT_EQ(link.Load(scratch.WidePath("huge.lnk")), platform::kFail);
  EXPECT_EQ(link.Load(scratch.WidePath("item.lnk")), platform::kFail);
  EXPECT_EQ(link.Get().description, "Runs it");  // still what was set
}

TEST_F(NativeLinkObjectTest, EachReferenceIsCountedOnTheOneObject) {
  EXPECT_EQ(link->AddRef(), 3u);  // ours, the PersistFile's, this one
  EXPECT_EQ(link->Release(), 2u);
  void* persist = nullptr;
  ASSERT_EQ(link->QueryInterface(platform::InterfaceId::kPersistFile, &persist), kOk);
  EXPECT_EQ(static_cast<platform::PersistFile*>(persist)->Release(), 2u);
}

TEST_F(NativeLinkObjectTest, SavesUnderANameAsLongAsTheFileSystemAllows) {
  const std::string name = std::string(251, 'n') + ".lnk";  // 255 bytes, the Linux limit
  ASSERT_EQ(link.Save(scratch.WidePath(name)), kOk);
  EXPECT_TRUE(scratch.Exists(name));
  EXPECT_EQ(scratch.Names().size(), 1u) << "no temporary file is left beside it";
}

// The names a folder's watcher saw made, moved and removed, in order.
std::vector<std::string> EventNames(int events) {
  std::vector<std::string> names;
  alignas(inotify_event) char buffer[4096];
  for (ssize_t got; (got = ::read(events, buffer, sizeof buffer)) > 0;) {
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      const std::string kind = event->mask & IN_CREATE ? "made " : event->mask & IN_MOVED_TO ? "moved to " : "gone ";
      names.push_back(kind + (event->name[0] == '.' ? "(temporary)" : event->name));
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return names;
}

int NoUnnamedFiles(int, const char*, mode_t) {
  errno = EOPNOTSUPP;
  return -1;
}

// A new link is written unnamed and linked: one event, and never a name
// that holds part of it. Where the file system has no unnamed files, and for
// every replace, a temporary is renamed over the name; both leave the same bytes.
TEST_F(NativeLinkObjectTest, ANewLinkAppearsWholeUnderItsNameAndAReplaceByARename) {
  const struct {
    const char* label;
    bool unnamed_files;
    bool replacing;
    std::vector<std::string> events;
  } cases[] = {
      {"new, unnamed and linked", true, false, {"made item.lnk"}},
      {"new, no unnamed files", false, false, {"made (temporary)", "gone (temporary)", "moved to item.lnk"}},
      {"replace", true, true, {"made (temporary)", "gone (temporary)", "moved to item.lnk"}},
  };
  const auto folder = prefix::ToHostPath(scratch.Path());
  ASSERT_TRUE(folder);
  std::string expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove(*folder + "/item.lnk");
    if (c.replacing) {
      ASSERT_TRUE(scratch.WriteFile("item.lnk", "the old link"));
    }
    const int events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(events, 0);
    ASSERT_GE(::inotify_add_watch(events, folder->c_str(), IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE), 0);
    const platform::posix::SaveSystemCalls saved_calls = platform::posix::save_system_calls;
    if (!c.unnamed_files) platform::posix::save_system_calls.open_unnamed = &NoUnnamedFiles;
    const ComResult result = link.Save(scratch.WidePath("item.lnk"));
    platform::posix::save_system_calls = saved_calls;
    EXPECT_EQ(result, kOk);
    EXPECT_EQ(EventNames(events), c.events);
    ::close(events);
    if (expected.empty()) expected = Saved();
    EXPECT_EQ(Saved(), expected);
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"item.lnk"});
  }
}

// The first save into a folder removes what killed saves left there, as
// its name table knows the folder's names (also one that came after the
// table was made), or as the save's own first read of a folder without a
// table found them. A temporary of a running process stays.
TEST_F(NativeLinkObjectTest, TheFirstSaveIntoAFolderRemovesTheTemporariesOfKilledSaves) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string stale = ".tavlek-save-" + std::to_string(gone) + "-1";
  const std::string live = ".tavlek-save-" + std::to_string(::getpid()) + "-999";
  for (const bool table_first : {true, false}) {
    SCOPED_TRACE(table_first ? "a table made before" : "no table");
    const std::string sub = table_first ? "tabled" : "read";
    ASSERT_TRUE(scratch.MakeFolder(sub));
    const auto folder = prefix::ToHostPath(scratch.Path(sub));
    ASSERT_TRUE(folder);
    if (table_first) {
      ASSERT_EQ(prefix::FindFolderEntry(*folder, "item.lnk").outcome, prefix::FolderLookup::Outcome::kMissing);
      ASSERT_TRUE(prefix::testing::HasNameTable(*folder));
    }
    // Plain calls: a lookup through the prefix would make the table.
    for (const std::string& name : {stale, live}) std::ofstream(*folder + "/" + name) << "half a link";
    ASSERT_EQ(link.Save(scratch.WidePath(sub + "\\item.lnk")), kOk);
    EXPECT_EQ(prefix::testing::HasNameTable(*folder), table_first) << "a first save's read makes no table";
    EXPECT_FALSE(std::filesystem::exists(*folder + "/" + stale));
    EXPECT_TRUE(std::filesystem::exists(*folder + "/" + live));
    EXPECT_TRUE(std::filesystem::exists(*folder + "/item.lnk"));
  }
}

}  // namespace
}  // namespace tavlek::testing
