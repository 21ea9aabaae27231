// tavlek_docs: writes, at build time, what is made from the command table:
//   tavlek_docs man TEMPLATE OUT    tavlek(1)'s scdoc source
//   tavlek_docs bash|zsh|fish OUT   a shell completion
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "docgen/completions.h"
#include "docgen/man_page.h"

namespace {

// Returns the exit status, so main can report and leave in one statement.
int Fail(const std::string& why) {
  std::fprintf(stderr, "tavlek_docs: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  const bool man = what == "man";
  // The man form has one argument more, TEMPLATE. An unknown part with one argument passes this
  // test and is refused below.
  if (argc != (man ? 4 : 3)) return Fail("usage: tavlek_docs man TEMPLATE OUT | bash OUT | zsh OUT | fish OUT");
  std::string text;
  if (man) {
    std::ifstream source(argv[2], std::ios::binary);
    if (!source) return Fail(std::string("cannot read ") + argv[2]);
    std::ostringstream page;
    page << source.rdbuf();
    std::string error;
    const auto filled = tavlek::docgen::FillManPage(page.str(), &error);
    if (!filled) return Fail(std::string(argv[2]) + ": " + error);
    text = *filled;
  } else if (what == "bash") {
    text = tavlek::docgen::BashCompletion();
  } else if (what == "zsh") {
    text = tavlek::docgen::ZshCompletion();
  } else if (what == "fish") {
    text = tavlek::docgen::FishCompletion();
  } else {
    return Fail("unknown part " + what);
  }
  // OUT comes last in both forms. It is opened, and so truncated, only once the text is complete,
  // so an earlier failure leaves an existing file as it was.
  const char* out = argv[argc - 1];
  std::ofstream file(out, std::ios::binary);
  // A failed open shows up here too, as the write then fails. The explicit flush brings out errors
  // the destructor would swallow.
  if (!(file << text) || !file.flush()) return Fail(std::string("cannot write ") + out);
  return 0;
}
