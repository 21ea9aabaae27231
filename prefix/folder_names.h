// Which names a folder holds, without regard to letter case, found without
// reading the whole folder on every lookup.
//
// The process keeps a table of the folded names of each folder it looked in
// lately, kept current by inotify: the create, move and delete events of
// every process are drained before each lookup, so a lookup sees every change
// that was complete when it began, as reading the folder would. A table is
// dropped and the folder read again whenever it cannot be trusted: the event
// queue overflowed, the process forked, the folder was removed, moved or
// replaced (another inode at its path), or it is on a file system whose
// changes need not raise events (network and FUSE file systems); where no
// watch can be had (the watch limit, no inotify) each lookup reads the folder.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlek::prefix {

// A folder held open by its name table, for the save that follows a lookup:
// the temporary file and the rename are made relative to it rather than by
// walking the folder's whole path again. It stays open while anyone holds
// it, even after its table is let go.
class OpenFolder {
 public:
  explicit OpenFolder(int descriptor) : descriptor_(descriptor) {}
  // A folder read through without a table: the save temporaries it held then.
  OpenFolder(int descriptor, std::vector<std::string> temporaries)
      : descriptor_(descriptor), temporaries_(std::move(temporaries)) {}
  ~OpenFolder();
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  int descriptor() const { return descriptor_; }
  const std::optional<std::vector<std::string>>& temporaries_when_read() const { return temporaries_; }

 private:
  int descriptor_;
  std::optional<std::vector<std::string>> temporaries_;
};

struct FolderLookup {
  enum class Outcome {
    kFound,     // `name` is the entry's own spelling (the one asked for when it exists as spelled)
    kMissing,   // the folder holds no entry of that name in any letter case
    kNoFolder,  // `folder` is no folder that could be read; `name` is the one asked for
  };
  Outcome outcome;
  std::string name;
  // The folder as its table found it (the folder at this path at the
  // lookup's stat), when a table answered.
  std::shared_ptr<const OpenFolder> folder = nullptr;
};

// The entry of `folder` whose name equals the UTF-8 `name` apart from letter
// case; the exact spelling wins over other case variants.
FolderLookup FindFolderEntry(const std::string& folder, std::string_view name);

// The same answer when the process holds the table of the folder last seen at
// this very path (two system calls: the folder's stat and the drain); nullopt
// without asking the file system anything when it holds none.
std::optional<FolderLookup> FindInWatchedFolder(const std::string& folder, std::string_view name);

// The same answer for the first save this process makes into a folder at
// this path while it holds no table of it: the folder read through, once,
// and handed out open with the save temporaries it held, without a table. A
// folder that a setup makes for one link or two is not worth a watch and the
// listing that fills it, twice the calls of the read; and a first save would
// list the folder anyway for what killed saves left. nullopt for any later
// save, or a folder that cannot be read: the caller looks its usual way.
std::optional<FolderLookup> ReadForFirstSave(const std::string& folder, std::string_view name);

// The save temporaries' names (save_temporaries.h) that the folder held at
// the lookup that handed it out, from the table that holds it open, or from
// the lookup's own read of it; nullopt when no table does any more.
std::optional<std::vector<std::string>> SaveTemporariesIn(const OpenFolder& folder);

// Whether the last lookup through the table of the folder at this path found
// nothing (a folder being filled with new names), so that asking the table
// first is likely to save an lstat; and the note that an lstat found a name
// there. Neither asks the file system anything: they only order the calls.
bool LastLookupMissedIn(const std::string& folder);
void NoteEntryFoundIn(const std::string& folder);

namespace testing {
// Whether the process holds a table for `folder` as it is now (for tests that
// must know the tables are in play).
bool HasNameTable(const std::string& folder);
}  // namespace testing

}  // namespace tavlek::prefix
