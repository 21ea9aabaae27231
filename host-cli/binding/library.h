// The library as the host reaches it: loaded at run time, every export found
// through the real binary interface (by ordinal on Windows, by name natively),
// with the types of the public header and nothing else of the library's.
#pragma once

#include <optional>
#include <string>

#include "tavlek.h"

namespace tavlek::cli {

struct LibraryApi {
  decltype(&WEP) wep;
  decltype(&TavlekSetup) setup;
  decltype(&TavlekDefGroupType) define_group_type;
  decltype(&TavlekGetGroupItemNames) get_group_item_names;
  decltype(&TavlekCreateGroupEx) create_group;
  decltype(&TavlekDeleteGroup) delete_group;
  decltype(&TavlekGetGroupNames) get_group_names;
  decltype(&TavlekShow) show;
  decltype(&TavlekAddItemEx) add_item;
  decltype(&TavlekReplaceItem) replace_item;
  decltype(&TavlekDeleteItem) delete_item;
};

// Loads the library (`file`, or the default next to this program) and finds
// all eleven exports; on failure nullopt and `error` says what is missing.
std::optional<LibraryApi> LoadLibraryApi(const std::string& file, std::string* error);

}  // namespace tavlek::cli
