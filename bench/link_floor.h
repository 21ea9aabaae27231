// The floor of link-file work: what the file system alone charges for the
// bytes a shortcut operation writes or reads, with nothing around it.
#pragma once

#include <string>

namespace tavlek::bench {

// Writes `bytes` to `path` the way a link save does: to a temporary file next
// to it, then renamed over it.
// With `durable`, the file and then its folder are also flushed to the disk
// before it counts as written.
void WriteLinkFile(const std::string& path, const std::string& bytes, bool durable = false);
// Reads the file into a fixed buffer; returns the bytes read.
long ReadLinkFile(const std::string& path);

}  // namespace tavlek::bench
