#include "prefix/registry_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <utility>

namespace tavlek::prefix::registry {
namespace {

std::u16string Folded(std::u16string_view key) {
  std::u16string folded(key);
  for (char16_t& unit : folded) {
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - 0x20);
  }
  return folded;
}

std::string_view FileNameOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t size = -1;
  std::int64_t modified = 0;
  std::int64_t changed = 0;
  bool operator==(const Identity& other) const {
    return device == other.device && inode == other.inode && size == other.size && modified == other.modified &&
           changed == other.changed;
  }
};

Identity IdentityOf(const struct stat& info) {
  return {info.st_dev, info.st_ino, static_cast<std::int64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
          static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

struct KeyRead {
  bool named = false;
  std::vector<hive::HiveValue> values;
};

struct FileRead {
  Identity identity;
  // Changed last well before it was read: a later change gives it another
  // change time however coarse the file system's clock.
  bool settled = false;
  bool has_text = false;
  std::map<std::u16string, KeyRead> keys;  // by folded key: every key gathered, named or not
};

class Files {
 public:
  void Gather(std::string_view file_name, const std::vector<std::u16string_view>& keys) {
    const std::lock_guard<std::mutex> hold(mutex_);
    auto& wanted = wanted_[std::string(file_name)];
    for (const std::u16string_view key : keys) wanted.emplace(Folded(key), std::u16string(key));
  }

  std::vector<std::optional<std::vector<hive::HiveValue>>> Values(const std::string& path,
                                                                  const std::vector<std::u16string_view>& keys,
                                                                  bool* has_text) {
    const std::lock_guard<std::mutex> hold(mutex_);
    std::vector<std::u16string> folded;
    for (const std::u16string_view key : keys) folded.push_back(Folded(key));
    const FileRead* file = Current(path, folded, keys);
    if (has_text != nullptr) *has_text = file != nullptr && file->has_text;
    std::vector<std::optional<std::vector<hive::HiveValue>>> values(keys.size());
    for (std::size_t i = 0; file != nullptr && i < keys.size(); ++i) {
      const auto found = file->keys.find(folded[i]);
      if (found != file->keys.end() && found->second.named) values[i] = found->second.values;
    }
    return values;
  }

 private:
  // The file as read now, read again when it may have changed or lacks a
  // key; nullptr when there is no file to read.
  const FileRead* Current(const std::string& path, const std::vector<std::u16string>& folded,
                          const std::vector<std::u16string_view>& keys) {
    auto& wanted = wanted_[std::string(FileNameOf(path))];
    for (std::size_t i = 0; i < keys.size(); ++i) wanted.emplace(folded[i], std::u16string(keys[i]));
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
      files_.erase(path);
      return nullptr;
    }
    const auto known = files_.find(path);
    bool all_read = known != files_.end();
    for (std::size_t i = 0; all_read && i < folded.size(); ++i) all_read = known->second.keys.count(folded[i]) != 0;
    if (all_read && known->second.settled && known->second.identity == IdentityOf(info)) return &known->second;
    auto read = Read(path, wanted);
    if (!read) {
      files_.erase(path);
      return nullptr;
    }
    return &(files_[path] = std::move(*read));
  }

  // One streamed pass over the file for every key wanted from it. Opened
  // without blocking, and read only when it is a regular file within the
  // bound, so that a FIFO or device in its place never blocks or floods it.
  static std::optional<FileRead> Read(const std::string& path, const std::map<std::u16string, std::u16string>& wanted) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat info;
    std::optional<FileRead> file;
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<unsigned long long>(info.st_size) <= hive::kLargestHiveFile) {
      std::vector<std::u16string> keys;
      for (const auto& [folded, key] : wanted) keys.push_back(key);
      hive::KeyValuesReader reader(std::move(keys));
      file.emplace();
      file->identity = IdentityOf(info);
      timespec now{};
      ::clock_gettime(CLOCK_REALTIME, &now);
      constexpr std::int64_t kCoarsestClock = 2'000'000'000;  // FAT's two seconds
      file->settled =
          file->identity.changed < static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec - kCoarsestClock;
      file->has_text = Stream(descriptor, reader);
      std::size_t i = 0;
      for (const auto& [folded, key] : wanted) {
        file->keys[folded] = {reader.named()[i] != 0, std::move(reader.values()[i])};
        ++i;
      }
    }
    ::close(descriptor);
    return file;
  }

  // The file's lines to the reader a block at a time, each block cut after
  // its last line end (a line longer than the block grows it); whether the
  // file held any text. A read that fails ends the text there, as a shorter
  // file would.
  static bool Stream(int descriptor, hive::KeyValuesReader& reader) {
    std::string block;
    std::size_t held = 0;
    std::size_t total = 0;
    block.resize(std::size_t{1} << 16);
    for (;;) {
      if (held == block.size()) block.resize(block.size() * 2);
      const ssize_t got = ::read(descriptor, block.data() + held, block.size() - held);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0 || total + static_cast<std::size_t>(got) > hive::kLargestHiveFile) break;
      total += static_cast<std::size_t>(got);
      held += static_cast<std::size_t>(got);
      const auto last_end = std::string_view(block.data(), held).rfind('\n');
      if (last_end == std::string_view::npos) continue;
      reader.Feed(std::string_view(block.data(), last_end + 1));
      held -= last_end + 1;
      std::memmove(block.data(), block.data() + last_end + 1, held);
    }
    if (held > 0) reader.Feed(std::string_view(block.data(), held));
    return total > 0;
  }

  std::mutex mutex_;
  std::map<std::string, std::map<std::u16string, std::u16string>> wanted_;  // by file name, by folded key
  std::map<std::string, FileRead> files_;                                   // by path
};

Files& TheFiles() {
  static Files* files = new Files();  // never destroyed: reads may come from other static destructors
  return *files;
}

}  // namespace

void GatherKeys(std::string_view file_name, const std::vector<std::u16string_view>& keys) {
  TheFiles().Gather(file_name, keys);
}

std::optional<std::vector<hive::HiveValue>> KeyValues(const std::string& path, std::u16string_view key) {
  return std::move(TheFiles().Values(path, {key}, nullptr)[0]);
}

std::vector<std::optional<std::vector<hive::HiveValue>>> KeysValues(const std::string& path,
                                                                    const std::vector<std::u16string_view>& keys,
                                                                    bool* has_text) {
  return TheFiles().Values(path, keys, has_text);
}

}  // namespace tavlek::prefix::registry
