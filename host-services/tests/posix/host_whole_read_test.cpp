// A file read whole while another program writes it in place: the read
// gives what it held before or what it holds after, never a mix.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host-services/system.h"
#include "host-services/system_calls.h"

namespace tavlek::cli {
namespace {

namespace fs = std::filesystem;

// The file the table rewrites, with what, and how many more times.
std::string rewritten;
std::string rewrite_with;
int rewrites_left = 0;

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A read that takes a few bytes, after which the other program rewrites the file.
ssize_t ReadThenRewrite(int descriptor, void* bytes, size_t size) {
  const ssize_t got = sys::RealSystemCalls().read(descriptor, bytes, size < 8 ? size : 8);
  if (got > 0 && rewrites_left > 0) {
    --rewrites_left;
    Put(rewritten, rewrite_with + std::to_string(rewrites_left));
  }
  return got;
}

class HostWholeRead : public ::testing::Test {
 protected:
  HostWholeRead() {
    char folder[] = "/tmp/tavlek-whole-read-XXXXXX";
    folder_ = ::mkdtemp(folder);
    rewritten = folder_ + "/Draw.lnk";
    sys::SystemCalls calls = sys::RealSystemCalls();
    calls.read = &ReadThenRewrite;
    sys::UseSystemCalls(calls);
  }
  ~HostWholeRead() override {
    sys::UseSystemCalls(sys::RealSystemCalls());
    fs::remove_all(folder_);
  }
  std::string folder_;
};

TEST_F(HostWholeRead, AFileRewrittenWhileReadIsReadAgainWhole) {
  Put(rewritten, std::string(64, 'a'));
  rewrite_with = std::string(100, 'b');
  rewrites_left = 1;
  const auto text = sys::ReadWholeFile(rewritten, 1 << 20, sys::Source::kRegularFile);
  ASSERT_TRUE(text) << sys::LastSystemError();
  EXPECT_EQ(*text, std::string(100, 'b') + "0");
}

TEST_F(HostWholeRead, AFileThatChangesAtEveryReadIsNoFile) {
  Put(rewritten, std::string(64, 'a'));
  rewrite_with = std::string(100, 'b');
  rewrites_left = 1000;
  EXPECT_FALSE(sys::ReadWholeFile(rewritten, 1 << 20, sys::Source::kRegularFile));
  EXPECT_NE(sys::LastSystemError().find("changed each time it was read"), std::string::npos) << sys::LastSystemError();
}

}  // namespace
}  // namespace tavlek::cli
