// Writes the .ico files that the test DLL's resources are compiled from
// (data/test_icons.rc) into the folder given, from the tests' own pattern,
// and the raw RT_ICON and RT_GROUP_ICON data of its group in two languages.
#include <cstdio>
#include <fstream>
#include <string>

#include "icon_builder.h"

namespace t = tavlek::menu::testing;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_test_icons FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::pair<const char*, std::vector<t::IconImageData>> files[] = {
      {"main.ico",
       {{16, 4, t::PatternDib(16, 4)},
        {32, 8, t::PatternDib(32, 8)},
        {48, 32, t::PatternDib(48, 32)},
        {256, 32, t::PatternPng(256)}}},
      {"second.ico", {{24, 24, t::PatternDib(24, 24)}}},
      {"third.ico", {{64, 1, t::PatternDib(64, 1)}}},
  };
  const std::pair<const char*, std::string> raw[] = {
      {"member_16.bin", t::PatternDib(16, 32)},
      {"member_32.bin", t::PatternDib(32, 32)},
      {"group_of_32.bin", t::GroupDirectory({{32, 32, t::PatternDib(32, 32)}}, {100})},
  };
  for (const auto& [name, images] : files) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << t::IcoFile(images);
    if (!out) return 1;
  }
  for (const auto& [name, bytes] : raw) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << bytes;
    if (!out) return 1;
  }
  return 0;
}
