// Any bytes as a shell link file, as Load hands them to the reader: nothing is
// read out of bounds (the target's ID list and environment block included),
// and a file the reader accepts is written back as one it reads to the same
// link, which writes the same bytes again.
#include <cstdint>
#include <cstdlib>

#include "lnk/format.h"
#include "lnk/link_target.h"
#include "lnk/reader.h"
#include "lnk/writer.h"

namespace lnk = tavlek::lnk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto link = lnk::ReadLink(data, size);
  if (!link) return 0;
  lnk::RawTargetOf(*link);  // reads the ID list and the environment block within their bounds
  const auto written = lnk::WriteLink(*link);
  if (!written) std::abort();  // whatever was read fits its fields again
  const auto again = lnk::ReadLink(written->data(), written->size());
  if (!again) std::abort();
  // The same link, every kept block byte for byte; only the layout bits of
  // the flags, and flags announcing a block that is not there, are worked
  // out again by the writer.
  if (again->flags != lnk::FlagsToWrite(*link)) std::abort();
  lnk::LinkData expected = *link;
  expected.flags = again->flags;
  if (*again != expected) std::abort();
  if (lnk::WriteLink(*again) != written) std::abort();
  return 0;
}
