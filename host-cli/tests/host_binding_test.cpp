// The library as the host binds it: loaded from its file, every export found
// through the binary interface.
#include <gtest/gtest.h>

#include <string>

#include "binding/library.h"
#include "host-services/system.h"

namespace tavlek::cli {
namespace {

TEST(HostBinding, FindsEveryExportOfTheShippedLibrary) {
  std::string error;
  const auto api = LoadLibraryApi(TAVLEK_LIBRARY_FILE, &error);
  ASSERT_TRUE(api) << error;
  EXPECT_EQ(api->wep(0), 1);
  EXPECT_EQ(api->get_group_item_names(0, 0, 0), 0);
  char name[TAVLEK_LISTING_BUFFER] = "untouched";
  EXPECT_EQ(api->get_group_names(0, name, 1), 0) << "nothing runs before set-up";
  EXPECT_STREQ(name, "untouched");
}

TEST(HostBinding, AMissingLibraryIsNamedInTheError) {
  std::string error;
  EXPECT_FALSE(LoadLibraryApi("no-such-library-file", &error));
  EXPECT_NE(error.find("cannot load the library no-such-library-file"), std::string::npos) << error;
}

}  // namespace
}  // namespace tavlek::cli
