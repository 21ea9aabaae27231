// Case-insensitive lookups answered from name tables must see every change
// another process makes between two lookups, as reading the folder would:
// case variants created, renamed and deleted, names exchanged, the folder
// replaced, and events lost to an overflowed queue or to a fork.
#include "prefix/folder_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "link_object.h"

namespace tavlek::testing {
namespace {

using prefix::FindFolderEntry;
using prefix::FolderLookup;
using Outcome = prefix::FolderLookup::Outcome;

void Touch(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor >= 0) ::close(descriptor);
}

// `work` run by a second process that makes plain system calls only; true
// when it finished and reported success.
bool InOtherProcess(const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(work() ? 0 : 1);
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

class FolderNamesTest : public ::testing::Test {
 public:  // the cases' changes reach the fixture from lambdas
  FolderNamesTest() {
    char pattern[] = "/tmp/tavlek-names-XXXXXX";
    root_ = ::mkdtemp(pattern);
    folder_ = root_ + "/Group";
    ::mkdir(folder_.c_str(), 0755);
    ::mkdir((root_ + "/Other").c_str(), 0755);
  }
  ~FolderNamesTest() override { std::filesystem::remove_all(root_); }

  std::string In(const std::string& name) const { return folder_ + "/" + name; }

  // A first lookup, which makes the folder's table; the tests mean nothing
  // without one, so a file system that raises no events skips them.
  void FirstLookup(const std::string& name) {
    FindFolderEntry(folder_, name);
    struct statfs system;
    ASSERT_EQ(::statfs(folder_.c_str(), &system), 0);
    const auto type = static_cast<unsigned long>(system.f_type);
    if (type != 0xEF53 && type != 0x01021994 && type != 0x58465342 && type != 0x9123683E && type != 0x794C7630) {
      GTEST_SKIP() << "the scratch folder's file system is not one that raises inotify events for every change";
    }
    ASSERT_TRUE(prefix::testing::HasNameTable(folder_)) << "lookups here must be answered by a table";
  }

  std::string root_;
  std::string folder_;
};

TEST_F(FolderNamesTest, ChangesByAnotherProcessBetweenTwoLookupsAreSeen) {
  const std::string other = root_ + "/Other";
  const struct {
    const char* label;
    std::function<void(const FolderNamesTest&)> before;
    std::function<bool(const FolderNamesTest&)> change;  // in the other process
    FolderLookup expected;
  } cases[] = {
      {"a variant created",
       [](auto&) {},
       [](auto& t) {
         Touch(t.In("TOOL 1.LNK"));
         return true;
       },
       {Outcome::kFound, "TOOL 1.LNK"}},
      {"a variant renamed to another spelling",
       [](auto& t) { Touch(t.In("tool 1.lnk")); },
       [](auto& t) { return ::rename(t.In("tool 1.lnk").c_str(), t.In("Tool 1.LNK").c_str()) == 0; },
       {Outcome::kFound, "Tool 1.LNK"}},
      {"a variant deleted",
       [](auto& t) { Touch(t.In("TOOL 1.lnk")); },
       [](auto& t) { return ::unlink(t.In("TOOL 1.lnk").c_str()) == 0; },
       {Outcome::kMissing, "Tool 1.lnk"}},
      {"a variant moved to another folder",
       [](auto& t) { Touch(t.In("TOOL 1.lnk")); },
       [&](auto& t) { return ::rename(t.In("TOOL 1.lnk").c_str(), (other + "/x").c_str()) == 0; },
       {Outcome::kMissing, "Tool 1.lnk"}},
      {"a variant moved in from another folder",
       [&](auto&) { Touch(other + "/tool 1.LNK"); },
       [&](auto& t) { return ::rename((other + "/tool 1.LNK").c_str(), t.In("tool 1.LNK").c_str()) == 0; },
       {Outcome::kFound, "tool 1.LNK"}},
      {"the exact spelling created beside a variant",
       [](auto& t) { Touch(t.In("TOOL 1.LNK")); },
       [](auto& t) {
         Touch(t.In("Tool 1.lnk"));
         return true;
       },
       {Outcome::kFound, "Tool 1.lnk"}},
      {"the exact spelling deleted, a variant left",
       [](auto& t) {
         Touch(t.In("Tool 1.lnk"));
         Touch(t.In("TOOL 1.LNK"));
       },
       [](auto& t) { return ::unlink(t.In("Tool 1.lnk").c_str()) == 0; },
       {Outcome::kFound, "TOOL 1.LNK"}},
      // Two moves in the events, each away from a name that is still there.
      {"a variant exchanged with another name",
       [](auto& t) {
         Touch(t.In("TOOL 1.lnk"));
         Touch(t.In("Readme.txt"));
       },
       [](auto& t) {
         return ::renameat2(AT_FDCWD, t.In("Readme.txt").c_str(), AT_FDCWD, t.In("TOOL 1.lnk").c_str(),
                            RENAME_EXCHANGE) == 0;
       },
       {Outcome::kFound, "TOOL 1.lnk"}},
      {"the folder replaced by another holding a variant",
       [](auto& t) { Touch(t.In("tool 1.lnk")); },
       [&](auto& t) {
         const std::string fresh = other + "/fresh";
         ::mkdir(fresh.c_str(), 0755);
         Touch(fresh + "/TOOL 1.lnk");
         return ::rename(t.folder_.c_str(), (other + "/old").c_str()) == 0 &&
                ::rename(fresh.c_str(), t.folder_.c_str()) == 0;
       },
       {Outcome::kFound, "TOOL 1.lnk"}},
      {"the folder removed and made again with a variant",
       [](auto&) {},
       [](auto& t) {
         const bool remade = ::rmdir(t.folder_.c_str()) == 0 && ::mkdir(t.folder_.c_str(), 0755) == 0;
         Touch(t.In("tOOL 1.lnk"));
         return remade;
       },
       {Outcome::kFound, "tOOL 1.lnk"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(folder_);
    std::filesystem::remove_all(other);
    ::mkdir(folder_.c_str(), 0755);
    ::mkdir(other.c_str(), 0755);
    c.before(*this);
    FirstLookup("Tool 1.lnk");
    if (IsSkipped()) return;
    ASSERT_TRUE(InOtherProcess([&] { return c.change(*this); }));
    const FolderLookup found = FindFolderEntry(folder_, "Tool 1.lnk");
    EXPECT_EQ(found.outcome, c.expected.outcome);
    EXPECT_EQ(found.name, c.expected.name);
  }
}

// Letters beyond ASCII fold by Unicode's rules in the table as in a read.
TEST_F(FolderNamesTest, VariantsBeyondAsciiAreFoundAfterAnotherProcessMadeThem) {
  FirstLookup(
      "\xC3\xBC"
      "ber.lnk");  // "über.lnk" in UTF-8
  if (IsSkipped()) return;
  ASSERT_TRUE(InOtherProcess([&] {
    Touch(
        In("\xC3\x9C"
           "BER.LNK"));  // "ÜBER.LNK"
    return true;
  }));
  const FolderLookup found = FindFolderEntry(folder_,
                                             "\xC3\xBC"
                                             "ber.lnk");
  EXPECT_EQ(found.outcome, Outcome::kFound);
  EXPECT_EQ(found.name,
            "\xC3\x9C"
            "BER.LNK");
  EXPECT_EQ(FindFolderEntry(folder_, "uber.lnk").outcome, Outcome::kMissing);
}

TEST_F(FolderNamesTest, AVariantWhoseEventWasLostToAnOverflowedQueueIsFound) {
  FirstLookup("Tool 1.lnk");
  if (IsSkipped()) return;
  long queue = 0;
  std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queue;
  if (queue <= 0 || queue > 1000000) GTEST_SKIP() << "event queue of " << queue << ": too long to flood";
  // Two events a round: the queue overflows, and the variant's is lost.
  ASSERT_TRUE(InOtherProcess([&] {
    const std::string scratch = In("flood");
    for (long round = 0; round <= queue / 2 + 16; ++round) {
      Touch(scratch);
      if (::unlink(scratch.c_str()) != 0) return false;
    }
    Touch(In("TOOL 1.LNK"));
    return true;
  }));
  const FolderLookup found = FindFolderEntry(folder_, "Tool 1.lnk");
  EXPECT_EQ(found.outcome, Outcome::kFound);
  EXPECT_EQ(found.name, "TOOL 1.LNK");
  EXPECT_EQ(FindFolderEntry(folder_, "flood").outcome, Outcome::kMissing);
}

// A save's first lookup in a folder without a table reads it through and
// hands it out open, with the variants and save temporaries it holds, and
// makes no table; a later one is the caller's usual lookup.
TEST_F(FolderNamesTest, AFolderIsReadThroughForItsFirstSaveOnly) {
  Touch(In("TOOL 1.LNK"));
  Touch(In(".tavlek-save-1-1"));
  const auto first = prefix::ReadForFirstSave(folder_, "Tool 1.lnk");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->outcome, Outcome::kFound);
  EXPECT_EQ(first->name, "TOOL 1.LNK");
  ASSERT_NE(first->folder, nullptr);
  struct stat opened;
  struct stat at_path;
  ASSERT_EQ(::fstat(first->folder->descriptor(), &opened), 0);
  ASSERT_EQ(::stat(folder_.c_str(), &at_path), 0);
  EXPECT_EQ(opened.st_ino, at_path.st_ino) << "the folder at the path, open";
  EXPECT_EQ(prefix::SaveTemporariesIn(*first->folder), std::vector<std::string>{".tavlek-save-1-1"});
  EXPECT_FALSE(prefix::testing::HasNameTable(folder_));
  EXPECT_FALSE(prefix::ReadForFirstSave(folder_, "Tool 2.lnk").has_value()) << "only the first";

  const std::string other = root_ + "/Other";
  const auto missing = prefix::ReadForFirstSave(other, "Tool 1.lnk");
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->outcome, Outcome::kMissing);
  EXPECT_EQ(missing->name, "Tool 1.lnk");
  EXPECT_EQ(prefix::SaveTemporariesIn(*missing->folder), std::vector<std::string>{});
  EXPECT_FALSE(prefix::ReadForFirstSave(root_ + "/Missing", "x").has_value());
  EXPECT_FALSE(prefix::ReadForFirstSave(In("TOOL 1.LNK"), "x").has_value()) << "a file";
}

// A file system whose changes need not raise events is read on every lookup.
TEST(FolderNamesFallbackTest, AFolderOnAFileSystemWithoutEventsIsReadEveryTime) {
  const FolderLookup found = FindFolderEntry("/proc/self", "STATUS");
  EXPECT_EQ(found.outcome, Outcome::kFound);
  EXPECT_EQ(found.name, "status");
  EXPECT_FALSE(prefix::testing::HasNameTable("/proc/self"));
  EXPECT_EQ(FindFolderEntry("/proc/self", "no such entry").outcome, Outcome::kMissing);
  EXPECT_EQ(FindFolderEntry("/proc/self/status", "x").outcome, Outcome::kNoFolder) << "a file is no folder";
}

// A forked child shares the parent's inotify instance: if it drained it, the
// parent would never see the events it took.
TEST_F(FolderNamesTest, AForkedChildLeavesTheParentsEventsToTheParent) {
  FirstLookup("Tool 1.lnk");
  if (IsSkipped()) return;
  ASSERT_TRUE(InOtherProcess([&] {
    Touch(In("TOOL 1.LNK"));
    return true;
  }));
  ASSERT_TRUE(InOtherProcess([&] {
    const FolderLookup seen = FindFolderEntry(folder_, "tool 1.lnk");
    return seen.outcome == Outcome::kFound && seen.name == "TOOL 1.LNK";
  })) << "the child sees the variant too";
  const FolderLookup found = FindFolderEntry(folder_, "Tool 1.lnk");
  EXPECT_EQ(found.outcome, Outcome::kFound);
  EXPECT_EQ(found.name, "TOOL 1.LNK");
}

// A child that exits the ordinary way runs the exit handlers, one of which
// removes the process's watches; the parent's, which a child shares until it
// makes an instance of its own, must stay.
TEST_F(FolderNamesTest, AChildThatExitsLeavesTheParentsTablesInPlace) {
  FirstLookup("Tool 1.lnk");
  if (IsSkipped()) return;
  for (const bool child_looks : {false, true}) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      if (child_looks) FindFolderEntry(root_ + "/Other", "Tool 1.lnk");
      std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(prefix::testing::HasNameTable(folder_))
        << (child_looks ? "a child that looked" : "a child that did not");
  }
}

// Through the link object, as two adds: the second save goes into the variant
// that another process made in between, and no second file appears.
TEST_F(FolderNamesTest, ASaveAfterAnotherProcessMadeAVariantReplacesIt) {
  const char* previous = std::getenv("WINEPREFIX");
  const std::string previous_prefix = previous != nullptr ? previous : "";
  ::setenv("WINEPREFIX", root_.c_str(), 1);
  std::filesystem::create_directories(root_ + "/drive_c/Group");
  const std::string group = root_ + "/drive_c/Group";
  {
    LinkObject link;
    ASSERT_TRUE(link.ok());
    link.Set({"C:\\APP\\RUN.EXE", "/S", "C:\\APP", "C:\\APP\\RUN.EXE", 0, 0, 1, ""});
    ASSERT_EQ(link.Save(u"C:\\Group\\Tool 1.lnk"), platform::kOk);
    ASSERT_TRUE(InOtherProcess([&] {
      std::ofstream(group + "/TOOL 2.LNK") << "old";
      return ::rename((group + "/Tool 1.lnk").c_str(), (group + "/tool 1.LNK").c_str()) == 0;
    }));
    ASSERT_EQ(link.Save(u"C:\\Group\\Tool 2.lnk"), platform::kOk);
    ASSERT_EQ(link.Save(u"C:\\Group\\Tool 1.lnk"), platform::kOk);
  }
  EXPECT_EQ(NamesIn(group), (std::set<std::string>{"TOOL 2.LNK", "tool 1.LNK"}));
  std::string bytes;
  std::getline(std::ifstream(group + "/TOOL 2.LNK"), bytes);
  EXPECT_EQ(bytes.substr(0, 1), "L") << "the variant holds the link now";
  if (previous != nullptr) {
    ::setenv("WINEPREFIX", previous_prefix.c_str(), 1);
  } else {
    ::unsetenv("WINEPREFIX");
  }
}

}  // namespace
}  // namespace tavlek::testing
