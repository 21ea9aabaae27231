/*
 * Gives an icon source a name and a set of sizes while reading and decoding as little as it can.
 * IconOf looks at the source, builds the name from path, index and identity, then tries in turn
 * the icons this run already knows, the record of the entry there now, and last the source's
 * bytes, which go through icons::IconSetOf. What it learns stays in known_ and sources_ for later
 * calls. Written is to follow once a set is on disk, and drops the PNG bytes held for it.
 */
#include "menu/icon_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "menu/file_calls.h"
#include "menu/files.h"
#include "menu/icons/icon_set.h"
#include "menu/menu_store.h"

namespace tavlek::menu {
namespace {

constexpr std::size_t kLargestIconFile = 64u << 20;
// The source files kept for the other indexes a run may ask of them.
constexpr std::size_t kMostSourceBytesKept = 128u << 20;

// What tells one version of a file from another without reading it; a look
// that fails for another reason than nothing being there sets `why`.
std::optional<std::string> IdentityOf(const std::string& file, std::string* why) {
  struct stat status {};
  if (Calls().stat(file.c_str(), &status) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) *why = "cannot look at " + file + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) return std::nullopt;
  // "dev:inode:size:seconds.nanoseconds", written in one buffer: every link asks it.
  char text[128];
  // The results of to_chars need no check: five numbers of at most 20 characters and four
  // separators make 104, within the 128.
  char* at = text;
  char* const end = text + sizeof text;
  at = std::to_chars(at, end, status.st_dev).ptr;
  *at++ = ':';
  at = std::to_chars(at, end, status.st_ino).ptr;
  *at++ = ':';
  at = std::to_chars(at, end, status.st_size).ptr;
  *at++ = ':';
  at = std::to_chars(at, end, status.st_mtim.tv_sec).ptr;
  *at++ = '.';
  at = std::to_chars(at, end, status.st_mtim.tv_nsec).ptr;
  return std::string(text, at);
}

bool Exists(const std::string& path) {
  struct stat status {};
  // lstat, so that a link in the place of an icon file does not count as one.
  return Calls().lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::string SharedIcon::Record() const {
  std::string record = name;
  for (int size : sizes) record += ";" + std::to_string(size);
  return record;
}

std::optional<std::pair<std::string, std::vector<int>>> ReadIconRecord(const std::string& value) {
  const auto semicolon = value.find(';');
  std::pair<std::string, std::vector<int>> record{value.substr(0, semicolon), {}};
  if (record.first.empty() || UnfitFileName(record.first)) return std::nullopt;
  // "NAME;16;32" gives 16, then 32; a bare "NAME" skips the loop and has no sizes, while "NAME;"
  // fails on its empty number.
  for (auto at = semicolon; at != std::string::npos;) {
    const auto next = value.find(';', at + 1);
    const std::string number = value.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    char* end = nullptr;
    const long size = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || *end != '\0' || size <= 0 || size > 1024) return std::nullopt;
    record.second.push_back(static_cast<int>(size));
    at = next;
  }
  return record;
}

bool IconStore::FilesThere(const std::string& name, const std::vector<int>& sizes) const {
  // No sizes gives true, so the record of a source without an icon also spares reading it again.
  for (int size : sizes) {
    if (!Exists(IconFile(place_, size, name))) return false;
  }
  return true;
}

const std::string* IconStore::SourceBytes(const std::string& file, const std::string& identity, std::string* why) {
  if (const auto kept = sources_.find(identity); kept != sources_.end()) return &kept->second;
  auto bytes = ReadRegularFile(file, kLargestIconFile, why);
  if (!bytes) return nullptr;
  // One file is at most 64 MiB, so it fits once the rest is dropped: 100 MiB kept and 40 more pass
  // 128, and only the 40 stay. Pointers returned earlier end here; IconOf is done with its own
  // before the next call.
  if (source_bytes_ + bytes->size() > kMostSourceBytesKept) {
    sources_.clear();
    source_bytes_ = 0;
  }
  source_bytes_ += bytes->size();
  return &(sources_[identity] = std::move(*bytes));
}

SharedIcon IconStore::IconOf(const IconSource& source, const std::string& recorded) {
  SharedIcon icon;
  const auto identity = IdentityOf(source.file, &icon.trouble);
  if (!identity) return icon;
  icon.name = kIconPrefix + KeyOf(source.file + '\n' + std::to_string(source.index) + '\n' + *identity);
  if (const auto known = known_.find(icon.name); known != known_.end()) {
    icon.sizes = known->second.sizes;
    icon.unwritten = known->second.unwritten;
    return icon;
  }
  const auto record = ReadIconRecord(recorded);
  if (record && record->first == icon.name && FilesThere(icon.name, record->second)) {
    icon.sizes = record->second;
    known_[icon.name] = {icon.sizes, {}};
    return icon;
  }
  Known& known = known_[icon.name];
  if (const std::string* bytes = SourceBytes(source.file, *identity, &icon.trouble)) {
    known.unwritten = icons::IconSetOf(*bytes, source.index);
  }
  // No icon for want of a read is not known: the next link of it looks again.
  if (!icon.trouble.empty()) {
    known_.erase(icon.name);
    return icon;
  }
  // The map is ordered by size, so the sizes come out ascending.
  for (const auto& [size, png] : known.unwritten) known.sizes.push_back(size);
  icon.sizes = known.sizes;
  icon.unwritten = known.unwritten;
  return icon;
}

void IconStore::Written(const std::string& name) {
  // The sizes stay, so later links still get them, with nothing left to write.
  if (const auto known = known_.find(name); known != known_.end()) known->second.unwritten.clear();
}

}  // namespace tavlek::menu
