// The links of the cross-checks: what is set in each and what must read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link_object.h"

namespace tavlek::cross_check {

struct LinkCase {
  std::string name;         // the file is name + ".lnk"
  std::string base;         // a sample link loaded before the fields are set, or empty
  testing::LinkValues set;  // hotkey 0 and an empty description are not set
  testing::LinkValues expected;
};

// Texts in code page 1252.
const std::vector<LinkCase>& LinkCases();

}  // namespace tavlek::cross_check
