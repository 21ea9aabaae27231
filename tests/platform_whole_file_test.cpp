// Reading and writing whole files by Windows path, the same on both backends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items_disk.h"
#include "platform/files.h"
#include "scratch_folder.h"

namespace tavlek::testing {
namespace {

using Bytes = std::vector<unsigned char>;

TEST(WholeFileTest, WhatIsWrittenIsReadBackExactlyAndAShorterWriteLeavesNoTail) {
  ScratchFolder scratch;
  const std::string path = scratch.Path("data.bin");
  // 70000 bytes exceed what a 16-bit count can hold (65535), so a length cut to 16 bits would
  // show.
  Bytes long_content(70000);
  for (std::size_t i = 0; i < long_content.size(); ++i) long_content[i] = static_cast<unsigned char>(i * 7);
  // Byte 10 would be 70; the zero makes sure that content is handled by length and does not end at
  // a null byte.
  long_content[10] = 0;
  ASSERT_TRUE(platform::WriteWholeFile(path.c_str(), long_content));
  // The vector starts with old bytes, so equality also proves that reading replaces its content
  // and does not append.
  Bytes read{1, 2, 3};
  ASSERT_TRUE(platform::ReadWholeFile(path.c_str(), &read));
  EXPECT_EQ(read, long_content);

  const Bytes short_content{'L', 0, 'K'};
  ASSERT_TRUE(platform::WriteWholeFile(path.c_str(), short_content));
  ASSERT_TRUE(platform::ReadWholeFile(path.c_str(), &read));
  EXPECT_EQ(read, short_content);
  // Writing nothing still succeeds and leaves an empty file, which reads back as success, not as a
  // missing file.
  ASSERT_TRUE(platform::WriteWholeFile(path.c_str(), {}));
  ASSERT_TRUE(platform::ReadWholeFile(path.c_str(), &read));
  EXPECT_TRUE(read.empty());
}

TEST(WholeFileTest, MissingFilesFoldersAndMissingParentsFail) {
  ScratchFolder scratch;
  CreateFolderTree(scratch.Path("Folder"));
  // The old byte shows that a failed read empties the vector instead of leaving earlier content
  // for the caller to mistake for the file's.
  Bytes read{1};
  for (const std::string& path : {scratch.Path("missing.bin"), scratch.Path("Folder"), scratch.Path("No\\such.bin")}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(platform::ReadWholeFile(path.c_str(), &read));
    EXPECT_TRUE(read.empty());
  }
  // Neither failed write may have a side effect: the folder stays a folder, and the missing parent
  // is not created.
  EXPECT_FALSE(platform::WriteWholeFile(scratch.Path("Folder").c_str(), Bytes{1}));
  EXPECT_FALSE(platform::WriteWholeFile(scratch.Path("No\\such.bin").c_str(), Bytes{1}));
  EXPECT_TRUE(IsFolder(scratch.Path("Folder")));
  EXPECT_FALSE(IsFolder(scratch.Path("No")));
}

}  // namespace
}  // namespace tavlek::testing
