// Writes the hostile icons of hostile_icons.h, each small, as seeds of the
// icon fuzz targets: make_icon_seeds fuzz/seeds (ico_icon/, pe_icon/ below it).
#include <cstdio>
#include <fstream>
#include <string>

#include "hostile_icons.h"
#include "icon_builder.h"

namespace t = tavlek::menu::testing;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string dib = t::PatternDib(32, 32);
  const std::pair<const char*, std::string> seeds[] = {
      {"ico_icon/hostile-one-image-300-entries.ico", t::IcoOfOneImage(300, dib, 32)},
      {"ico_icon/hostile-shared-pixels.ico", t::IcoOfSharedPixels(64, 64)},
      {"ico_icon/hostile-compressed-text.ico", t::IcoOfOneImage(1, t::PngWithCompressedText(16, 20000), 16)},
      {"ico_icon/hostile-overlapping-pngs.ico", t::IcoOfOverlappingPngs(100, 64)},
      {"ico_icon/hostile-deflated-pngs.ico", t::IcoOfDeflatedPngs(6, 1024)},
      // The first byte is the icon index the target asks for (0).
      {"pe_icon/hostile-one-image-300-members", std::string(1, '\0') + t::PeOfOneImage(300, dib, 32)},
      {"pe_icon/hostile-looping-languages", std::string(1, '\0') + t::PeOfLoopingLanguages(300)},
  };
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << bytes;
    if (!out) return 1;
  }
  return 0;
}
