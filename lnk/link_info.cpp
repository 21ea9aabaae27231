/*
 * Checks and decodes a stored link info into a target path, and builds new ones for local and
 * network paths. Reading goes through Part, a bounded view in which offsets count from the part's
 * own start, so nested structures can be cut out and checked in the same way. ReadLinkInfo checks
 * the sizes first; the helpers below it rely on that when they use header fields without testing
 * them. The builders append piece by piece and patch each offset or size into the header once it
 * is known.
 */
#include "lnk/link_info.h"

#include <algorithm>
#include <optional>

#include "lnk/format.h"
#include "prefix/code_page.h"

namespace tavlek::lnk {
namespace {

// A part of the link info with offsets from its own start.
class Part {
 public:
  // Holds only a pointer, so the bytes must outlive this Part and the ones cut from it.
  Part(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // Nullopt when the field cannot be read. Callers that dereference the result directly must have
  // made sure of the part's size beforehand.
  std::optional<std::uint32_t> Field(std::size_t offset) const {
    std::uint32_t value = 0;
    if (!ByteCursor(data_, size_).Peek32At(offset, value)) return std::nullopt;
    return value;
  }
  // The part of `size` bytes at `offset`, when it lies inside this one.
  std::optional<Part> Sub(std::uint32_t offset, std::uint32_t size) const {
    // Comparing with what is left avoids adding the two numbers: offset 0x20 plus size 0xFFFFFFF0
    // would wrap to 0x10 in 32 bits and seem to fit. The first test keeps the subtraction from
    // wrapping.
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
    // `at` grows by 2 only while 2 bytes are left, so it cannot pass size_ and the subtraction
    // cannot wrap.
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

// The label's text is not kept; it only has to end inside the volume id. The marker value in the
// ANSI offset field says that the label is UTF-16 and has its offset in a further field.
bool CheckVolumeId(const Part& info, std::uint32_t offset) {
  const auto size = info.Field(offset + kVolumeIdSizeField);
  if (!size || *size < kVolumeIdMinimumSize) return false;
  const auto volume = info.Sub(offset, *size);
  if (!volume) return false;
  const auto label = volume->Field(kVolumeLabelOffsetField);
  if (!label) return false;
  if (*label != kVolumeLabelUnicodeMarker) return volume->Ansi(*label, kVolumeLabelAnsiLowest).has_value();
  const auto unicode_label = volume->Field(kVolumeLabelUnicodeOffsetField);
  return unicode_label && volume->Utf16(*unicode_label, kVolumeLabelUnicodeLowest).has_value();
}

// The share's name, when the network link passes its checks.
std::optional<std::u16string> ReadNetworkName(const Part& info, std::uint32_t offset) {
  const auto size = info.Field(offset + kNetworkLinkSizeField);
  if (!size || *size < kNetworkLinkMinimumSize) return std::nullopt;
  const auto link = info.Sub(offset, *size);
  if (!link) return std::nullopt;
  // These three are dereferenced unchecked because the link is known to be at least
  // kNetworkLinkMinimumSize bytes long.
  const std::uint32_t flags = *link->Field(kNetworkLinkFlagsField);
  const std::uint32_t name_offset = *link->Field(kNetNameOffsetField);
  const std::uint32_t device_offset = *link->Field(kDeviceNameOffsetField);
  // No flag tells whether the UTF-16 offset fields exist. A net name that starts beyond the short
  // header implies them, and then no string may start before the end of the longer header.
  const bool wide = name_offset > kNetworkLinkMinimumSize;
  const std::uint32_t lowest = wide ? kNetworkLinkUnicodeSize : kNetworkLinkMinimumSize;
  const auto name = link->Ansi(name_offset, lowest);
  if (!name) return std::nullopt;
  if ((flags & kValidDevice) != 0 && !link->Ansi(device_offset, lowest)) return std::nullopt;
  if (!wide) return prefix::AnsiToUtf16(*name);
  const auto wide_name_offset = link->Field(kNetNameUnicodeOffsetField);
  const auto wide_device_offset = link->Field(kDeviceNameUnicodeOffsetField);
  if (!wide_name_offset || !wide_device_offset) return std::nullopt;
  // A device name is checked only when the flags call it valid, and its UTF-16 form only when its
  // offset is not zero. The name itself is not returned.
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
  // The ANSI string must be readable even when the UTF-16 one is used in the end. Passing
  // header_size as the lowest offset keeps strings from starting inside the header.
  const auto ansi = info.Ansi(*info.Field(field), header_size);
  if (!ansi) return std::nullopt;
  if (header_size < kLinkInfoUnicodeHeaderSize) return prefix::AnsiToUtf16(*ansi);
  // A header this long holds the wide fields, and ReadLinkInfo has checked that the header fits in
  // the structure, so the field can be dereferenced.
  const std::uint32_t wide_offset = *info.Field(wide_field);
  if (wide_offset == 0) return prefix::AnsiToUtf16(*ansi);
  return info.Utf16(wide_offset, header_size);
}

// The suffix is needed in each case, even if empty. When both flags are set, both parts must pass
// their checks, but the local path is the one returned.
std::optional<std::u16string> ReadPath(const Part& info) {
  const std::uint32_t header_size = *info.Field(kLinkInfoHeaderSizeField);
  const std::uint32_t flags = *info.Field(kLinkInfoFlagsField);
  const std::uint32_t volume_offset = *info.Field(kVolumeIdOffsetField);
  const std::uint32_t network_offset = *info.Field(kNetworkLinkOffsetField);
  const bool local = (flags & kVolumeIdAndLocalBasePath) != 0;
  const bool network = (flags & kCommonNetworkRelativeLink) != 0;

  const auto suffix = ReadPathPiece(info, header_size, kPathSuffixOffsetField, kPathSuffixUnicodeOffsetField);
  if (!suffix) return std::nullopt;
  std::optional<std::u16string> share;
  if (network) {
    // The offset is tested before the share is read, and the assignment inside the condition fills
    // `share` for use below.
    if (network_offset < header_size || !(share = ReadNetworkName(info, network_offset))) return std::nullopt;
  }
  if (local) {
    if (volume_offset < header_size || !CheckVolumeId(info, volume_offset)) return std::nullopt;
    const auto base = ReadPathPiece(info, header_size, kLocalBasePathOffsetField, kLocalBasePathUnicodeOffsetField);
    if (!base) return std::nullopt;
    // Base and suffix are joined as they are, so a separator must already be in one of them:
    // "C:\APP\" and "RUN.EXE" give "C:\APP\RUN.EXE". The network form below adds its own:
    // "\\SRV\PUB" and "DOC" give "\\SRV\PUB\DOC".
    return *base + *suffix;
  }
  if (network) return suffix->empty() ? *share : *share + u'\\' + *suffix;
  // With neither flag the link info is still valid but names nothing, so this is an empty path and
  // not a failure.
  return std::u16string();
}

// The link info's header: the fields up to the suffix offset, and the two
// UTF-16 offsets when `wide`. Offsets not known yet are zero.
Bytes LinkInfoHeader(bool wide, std::uint32_t flags) {
  Bytes info;
  Append32(info, 0);  // the size, known at the end
  Append32(info, wide ? kLinkInfoUnicodeHeaderSize : kLinkInfoHeaderSize);
  Append32(info, flags);
  // The resize adds the remaining header fields as zeros, which the builders then patch in place.
  // A field left at zero reads as absent.
  info.resize(wide ? kLinkInfoUnicodeHeaderSize : kLinkInfoHeaderSize, 0);
  return info;
}

// The offset at which the next appended byte will land, so it must be taken before the piece it
// points to is appended.
std::uint32_t Here(const Bytes& bytes) {
  return static_cast<std::uint32_t>(bytes.size());
}

void AppendUtf16Terminated(Bytes& out, std::u16string_view text) {
  AppendUtf16(out, std::u16string(text));
  Append16(out, 0);
}

}  // namespace

bool ReadLinkInfo(ByteCursor& cursor, Bytes& raw, std::u16string& path) {
  std::uint32_t size = 0;
  // A fresh cursor makes offset 0 mean the current place. The caller's own cursor moves only at
  // ReadBytes, after all the checks have passed.
  if (!ByteCursor(cursor.here(), cursor.left()).Peek32At(0, size)) return false;
  if (size < kLinkInfoHeaderSize || !cursor.Has(size)) return false;
  const Part info(cursor.here(), size);
  const std::uint32_t header_size = *info.Field(kLinkInfoHeaderSizeField);
  // The header is either exactly the short one or at least long enough for both UTF-16 offsets; a
  // size in between would leave it unclear which fields exist.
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
  // When the path does not fit the code page, the ANSI copy is still written, because
  // ReadPathPiece insists on one, and the UTF-16 copy carries the exact name.
  const bool wide = !prefix::FitsCodePage(path);
  Bytes info = LinkInfoHeader(wide, kVolumeIdAndLocalBasePath);
  Put32At(info, kVolumeIdOffsetField, Here(info));
  // This size is written up front and not patched later like the others, so a change to the bytes
  // of the volume id below needs a matching change here. They are four 32-bit fields, this one
  // included, and one byte of label.
  Append32(info, kVolumeIdMinimumSize);
  Append32(info, drive_type);
  Append32(info, 0);                       // serial number
  Append32(info, kVolumeLabelAnsiLowest);  // the label follows
  info.push_back(0);                       // empty label
  Put32At(info, kLocalBasePathOffsetField, Here(info));
  AppendAnsiTerminated(info, prefix::Utf16ToAnsi(path));
  Put32At(info, kPathSuffixOffsetField, Here(info));
  info.push_back(0);  // empty suffix
  if (wide) {
    Put32At(info, kLocalBasePathUnicodeOffsetField, Here(info));
    AppendUtf16Terminated(info, path);
    Put32At(info, kPathSuffixUnicodeOffsetField, Here(info));
    Append16(info, 0);
  }
  Put32At(info, kLinkInfoSizeField, Here(info));
  return info;
}

std::optional<Bytes> BuildNetworkLinkInfo(std::u16string_view unc_path) {
  if (unc_path.size() < 3 || unc_path.substr(0, 2) != u"\\\\") return std::nullopt;
  // For "\\SRV\PUB\DOC\A.TXT" the server ends at 5 and the share at 9, which gives the share
  // "\\SRV\PUB" and the suffix "DOC\A.TXT". An empty server or share name, as in "\\SRV\", is
  // refused.
  const std::size_t server_end = unc_path.find(u'\\', 2);
  if (server_end == std::u16string_view::npos || server_end == 2) return std::nullopt;
  const std::size_t share_end = std::min(unc_path.find(u'\\', server_end + 1), unc_path.size());
  if (share_end == server_end + 1) return std::nullopt;
  const std::u16string_view share = unc_path.substr(0, share_end);
  // Without a backslash after the share, share_end is already the path's size. The min keeps
  // substr from being given a start beyond the end, for which it throws, and makes the suffix
  // empty.
  const std::u16string_view suffix = unc_path.substr(std::min(share_end + 1, unc_path.size()));
  // Decided on the whole path, so that the network link and the suffix take the same form even if
  // only one of them needs UTF-16.
  const bool wide = !prefix::FitsCodePage(unc_path);

  Bytes info = LinkInfoHeader(wide, kCommonNetworkRelativeLink);
  // Offsets inside the network link count from here, those in the link info's header from the
  // start of `info`; hence the subtractions of link_start below.
  const std::uint32_t link_start = Here(info);
  Put32At(info, kNetworkLinkOffsetField, link_start);
  const std::uint32_t link_header = wide ? kNetworkLinkUnicodeSize : kNetworkLinkMinimumSize;
  Append32(info, 0);  // the size, known below
  Append32(info, kValidNetType);
  // The net name has to start right after the header, since ReadNetworkName tells the long header
  // from the short one by this offset.
  Append32(info, link_header);  // the net name follows the header
  Append32(info, 0);            // no device
  Append32(info, kNetworkProviderLanman);
  if (wide) {
    Append32(info, 0);  // the UTF-16 net name's offset, known below
    Append32(info, 0);  // no device
  }
  AppendAnsiTerminated(info, prefix::Utf16ToAnsi(share));
  if (wide) {
    Put32At(info, link_start + kNetNameUnicodeOffsetField, Here(info) - link_start);
    AppendUtf16Terminated(info, share);
  }
  Put32At(info, link_start + kNetworkLinkSizeField, Here(info) - link_start);
  Put32At(info, kPathSuffixOffsetField, Here(info));
  AppendAnsiTerminated(info, prefix::Utf16ToAnsi(suffix));
  if (wide) {
    Put32At(info, kPathSuffixUnicodeOffsetField, Here(info));
    AppendUtf16Terminated(info, suffix);
  }
  Put32At(info, kLinkInfoSizeField, Here(info));
  return info;
}

}  // namespace tavlek::lnk
