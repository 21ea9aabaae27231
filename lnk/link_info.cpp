#include "lnk/link_info.h"

#include <optional>

#include "lnk/format.h"
#include "prefix/code_page.h"

namespace tavlek::lnk {
namespace {

// A part of the link info with offsets from its own start.
class Part {
 public:
  Part(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::optional<std::uint32_t> Field(std::size_t offset) const {
    std::uint32_t value = 0;
    if (!ByteCursor(data_, size_).Peek32At(offset, value)) return std::nullopt;
    return value;
  }
  // The part of `size` bytes at `offset`, when it lies inside this one.
  std::optional<Part> Sub(std::uint32_t offset, std::uint32_t size) const {
    if (offset >= size_ || size > size_ - offset) return std::nullopt;
    return Part(data_ + offset, size);
  }
  // The NUL-terminated string at `offset`, which lies at or after `lowest`.
  std::optional<std::string> Ansi(std::uint32_t offset, std::uint32_t lowest) const {
    if (offset < lowest || offset >= size_) return std::nullopt;
    for (std::size_t at = offset; at < size_; ++at) {
      if (data_[at] == 0) return std::string(reinterpret_cast<const char*>(data_) + offset, at - offset);
    }
    return std::nullopt;
  }
  std::optional<std::u16string> Utf16(std::uint32_t offset, std::uint32_t lowest) const {
    if (offset < lowest || offset >= size_) return std::nullopt;
    std::u16string text;
    for (std::size_t at = offset; size_ - at >= 2; at += 2) {
      const char16_t unit = static_cast<char16_t>(data_[at] | data_[at + 1] << 8);
      if (unit == 0) return text;
      text.push_back(unit);
    }
    return std::nullopt;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

bool CheckVolumeId(const Part& info, std::uint32_t offset) {
  const auto size = info.Field(offset);
  if (!size || *size < kVolumeIdMinimumSize) return false;
  const auto volume = info.Sub(offset, *size);
  if (!volume) return false;
  const auto label = volume->Field(0x0C);
  if (!label) return false;
  if (*label != kVolumeLabelUnicodeMarker) return volume->Ansi(*label, 0x10).has_value();
  const auto unicode_label = volume->Field(0x10);
  return unicode_label && volume->Utf16(*unicode_label, 0x14).has_value();
}

// The share's name, when the network link passes its checks.
std::optional<std::u16string> ReadNetworkName(const Part& info, std::uint32_t offset) {
  const auto size = info.Field(offset);
  if (!size || *size < kNetworkLinkMinimumSize) return std::nullopt;
  const auto link = info.Sub(offset, *size);
  if (!link) return std::nullopt;
  const std::uint32_t flags = *link->Field(0x04);
  const std::uint32_t name_offset = *link->Field(0x08);
  const std::uint32_t device_offset = *link->Field(0x0C);
  const bool wide = name_offset > kNetworkLinkMinimumSize;
  const std::uint32_t lowest = wide ? 0x1C : kNetworkLinkMinimumSize;
  const auto name = link->Ansi(name_offset, lowest);
  if (!name) return std::nullopt;
  if ((flags & kValidDevice) != 0 && !link->Ansi(device_offset, lowest)) return std::nullopt;
  if (!wide) return prefix::AnsiToUtf16(*name);
  const auto wide_name_offset = link->Field(0x14);
  const auto wide_device_offset = link->Field(0x18);
  if (!wide_name_offset || !wide_device_offset) return std::nullopt;
  if ((flags & kValidDevice) != 0 && *wide_device_offset != 0 && !link->Utf16(*wide_device_offset, lowest)) {
    return std::nullopt;
  }
  if (*wide_name_offset == 0) return prefix::AnsiToUtf16(*name);
  return link->Utf16(*wide_name_offset, lowest);
}

// The ANSI string at the field's offset, and the UTF-16 one at the wide
// field's offset when the header has it and it is not zero; the UTF-16 form wins.
std::optional<std::u16string> ReadPathPiece(const Part& info, std::uint32_t header_size, std::size_t field,
                                            std::size_t wide_field) {
  const auto ansi = info.Ansi(*info.Field(field), header_size);
  if (!ansi) return std::nullopt;
  if (header_size < kLinkInfoUnicodeHeaderSize) return prefix::AnsiToUtf16(*ansi);
  const std::uint32_t wide_offset = *info.Field(wide_field);
  if (wide_offset == 0) return prefix::AnsiToUtf16(*ansi);
  return info.Utf16(wide_offset, header_size);
}

std::optional<std::u16string> ReadPath(const Part& info) {
  const std::uint32_t header_size = *info.Field(0x04);
  const std::uint32_t flags = *info.Field(0x08);
  const std::uint32_t volume_offset = *info.Field(0x0C);
  const std::uint32_t network_offset = *info.Field(0x14);
  const bool local = (flags & kVolumeIdAndLocalBasePath) != 0;
  const bool network = (flags & kCommonNetworkRelativeLink) != 0;

  const auto suffix = ReadPathPiece(info, header_size, 0x18, 0x20);
  if (!suffix) return std::nullopt;
  std::optional<std::u16string> share;
  if (network) {
    if (network_offset < header_size || !(share = ReadNetworkName(info, network_offset))) return std::nullopt;
  }
  if (local) {
    if (volume_offset < header_size || !CheckVolumeId(info, volume_offset)) return std::nullopt;
    const auto base = ReadPathPiece(info, header_size, 0x10, 0x1C);
    if (!base) return std::nullopt;
    return *base + *suffix;
  }
  if (network) return suffix->empty() ? *share : *share + u'\\' + *suffix;
  return std::u16string();
}

}  // namespace

bool ReadLinkInfo(ByteCursor& cursor, Bytes& raw, std::u16string& path) {
  std::uint32_t size = 0;
  if (!ByteCursor(cursor.here(), cursor.left()).Peek32At(0, size)) return false;
  if (size < kLinkInfoHeaderSize || !cursor.Has(size)) return false;
  const Part info(cursor.here(), size);
  const std::uint32_t header_size = *info.Field(0x04);
  if (header_size != kLinkInfoHeaderSize && (header_size < kLinkInfoUnicodeHeaderSize || header_size > size)) {
    return false;
  }
  auto read = ReadPath(info);
  if (!read) return false;
  if (!cursor.ReadBytes(size, raw)) return false;
  path = std::move(*read);
  return true;
}

Bytes BuildLinkInfo(std::u16string_view path, std::uint32_t drive_type) {
  const bool wide = !prefix::FitsCodePage(path);
  const std::string ansi_path = prefix::Utf16ToAnsi(path);
  const std::uint32_t header_size = wide ? kLinkInfoUnicodeHeaderSize : kLinkInfoHeaderSize;
  const std::uint32_t volume_offset = header_size;
  const std::uint32_t base_offset = volume_offset + kVolumeIdMinimumSize;
  const std::uint32_t suffix_offset = base_offset + static_cast<std::uint32_t>(ansi_path.size()) + 1;
  const std::uint32_t wide_base_offset = suffix_offset + 1;
  const std::uint32_t wide_suffix_offset = wide_base_offset + 2 * static_cast<std::uint32_t>(path.size() + 1);

  Bytes info;
  Append32(info, 0);  // the size, known at the end
  Append32(info, header_size);
  Append32(info, kVolumeIdAndLocalBasePath);
  Append32(info, volume_offset);
  Append32(info, base_offset);
  Append32(info, 0);  // no network link
  Append32(info, suffix_offset);
  if (wide) {
    Append32(info, wide_base_offset);
    Append32(info, wide_suffix_offset);
  }
  Append32(info, kVolumeIdMinimumSize);
  Append32(info, drive_type);
  Append32(info, 0);     // serial number
  Append32(info, 0x10);  // the label follows
  info.push_back(0);     // empty label
  AppendAnsiTerminated(info, ansi_path);
  info.push_back(0);  // empty suffix
  if (wide) {
    AppendUtf16(info, std::u16string(path));
    Append16(info, 0);
    Append16(info, 0);  // empty suffix
  }
  Put32At(info, 0, static_cast<std::uint32_t>(info.size()));
  return info;
}

}  // namespace tavlek::lnk
