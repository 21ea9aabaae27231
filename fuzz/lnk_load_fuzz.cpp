// Any bytes as a shell link file, as Load hands them to the reader: nothing is
// read out of bounds, and a file the reader accepts is written back as one it
// reads to the same link, which writes the same bytes again.
#include <cstdint>
#include <cstdlib>

#include "lnk/reader.h"
#include "lnk/writer.h"

namespace lnk = tavlek::lnk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto link = lnk::ReadLink(data, size);
  if (!link) return 0;
  const auto written = lnk::WriteLink(*link);
  if (!written) std::abort();  // whatever was read fits its fields again
  const auto again = lnk::ReadLink(written->data(), written->size());
  if (!again) std::abort();
  if (again->target_path != link->target_path || again->strings != link->strings || again->id_list != link->id_list ||
      again->link_info != link->link_info || again->extra_blocks.size() != link->extra_blocks.size() ||
      again->hotkey != link->hotkey || again->show_command != link->show_command ||
      again->icon_index != link->icon_index) {
    std::abort();
  }
  if (lnk::WriteLink(*again) != written) std::abort();
  return 0;
}
