// Icons shared by what they are. An icon is named by its source file, the
// index in it and the file's identity (device, inode, size, time), so every
// entry that shows it names one set of PNG files, and a changed source gets a
// new name instead of rewriting files that other entries show.
//
// One store serves a run: a source file is read once and its sets kept (their
// sizes, and their PNG bytes until written), so 1,000 links of 20 programs
// decode 20 icons. An entry records its icon and sizes (kIconKey), which is
// how a later run tells that the set is there without reading the source.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "menu/layout.h"

namespace tavlek::menu {

// Where a shortcut's icon comes from: a Linux path and the index in it.
struct IconSource {
  std::string file;
  std::int32_t index = 0;
};

struct SharedIcon {
  std::string name;                      // "" when the source is not there
  std::vector<int> sizes;                // none when it holds no icon
  std::map<int, std::string> unwritten;  // PNG by size, for sizes not yet on disk
  std::string trouble;                   // why a source that is there cannot be read; "" when it can
  std::string Record() const;            // kIconKey's value: "NAME;16;32", "NAME" for none
};

class IconStore {
 public:
  explicit IconStore(Place place) : place_(std::move(place)) {}
  const Place& place() const { return place_; }

  // The icon of `source`. `recorded` is the kIconKey of the entry there now,
  // trusted when it names the same icon and its files are there.
  SharedIcon IconOf(const IconSource& source, const std::string& recorded);
  // The set is on disk now (or, in a dry run, would be).
  void Written(const std::string& name);
  // Icon files may have gone: the sets are looked for again (the sources stay read).
  void ForgetFiles() { known_.clear(); }

 private:
  struct Known {
    std::vector<int> sizes;
    std::map<int, std::string> unwritten;
  };
  bool FilesThere(const std::string& name, const std::vector<int>& sizes) const;
  const std::string* SourceBytes(const std::string& file, const std::string& identity, std::string* why);

  Place place_;
  std::map<std::string, Known> known_;          // by name
  std::map<std::string, std::string> sources_;  // a file's bytes, by its identity
  std::size_t source_bytes_ = 0;
};

// The name and sizes of a kIconKey value; nullopt for none or a bad one.
std::optional<std::pair<std::string, std::vector<int>>> ReadIconRecord(const std::string& value);

}  // namespace tavlek::menu
