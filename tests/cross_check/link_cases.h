// The links of the cross-checks: what is set in each and what must read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link_object.h"

namespace tavlek::cross_check {

// Where a reader cannot see a target that Windows stores: exiftool reads
// only a local base path (its net name is wrong for Windows' own links too),
// and Wine's object reads neither a share nor an environment block.
enum TargetReaders : unsigned {
  kEveryReader = 0,
  kNotByExiftool = 1,
  kNotByWine = 2,
  kOnlyOurs = kNotByExiftool | kNotByWine,
};

struct LinkCase {
  std::string name;         // the file is name + ".lnk"
  std::string base;         // a sample link loaded before the fields are set, or empty
  testing::LinkValues set;  // hotkey 0 and an empty description are not set
  testing::LinkValues expected;
  unsigned target_unread = kEveryReader;
  // Wine's writer is no reference: rewriting a link Windows wrote with a
  // relative path, it stores the strings out of order, and it takes a path
  // with %VARIABLE%s for one relative to the current folder.
  bool not_for_wine_writer = false;
};

// Texts in code page 1252.
const std::vector<LinkCase>& LinkCases();

}  // namespace tavlek::cross_check
