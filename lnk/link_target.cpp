/*
 * Works out which path a link stands for, and builds the environment block that can hold one.
 * Three sources are tried: the environment block when the link prefers it or has no usable link
 * info path, then the link info's path, then the ID list. RawTargetOf and TargetOf make the same
 * choice and differ only in that the second expands the environment text.
 */
#include "lnk/link_target.h"

#include "lnk/format.h"
#include "lnk/id_list.h"
#include "prefix/code_page.h"
#include "prefix/environment.h"

namespace tavlek::lnk {
namespace {

// The first block with the signature wins if there are several. The pointer leads into
// link.extra_blocks and goes stale when that vector changes.
const ExtraBlock* FindBlock(const LinkData& link, std::uint32_t signature) {
  for (const ExtraBlock& block : link.extra_blocks) {
    if (block.signature == signature) return &block;
  }
  return nullptr;
}

// The block's fields end at their first NUL, or at their end.
std::u16string UnicodeField(const Bytes& block) {
  std::u16string text;
  // Reads at fixed offsets with no look at the block's size, so the caller must have checked it,
  // as EnvironmentTarget does.
  for (std::size_t i = 0; i < kEnvironmentUnicodeUnits; ++i) {
    const std::size_t at = kEnvironmentUnicodeOffset + 2 * i;
    const auto unit = static_cast<char16_t>(block[at] | block[at + 1] << 8);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

std::string AnsiField(const Bytes& block) {
  std::string text;
  for (std::size_t i = 0; i < kEnvironmentAnsiBytes && block[kEnvironmentAnsiOffset + i] != 0; ++i) {
    text.push_back(static_cast<char>(block[kEnvironmentAnsiOffset + i]));
  }
  return text;
}

// The link info's path, unless the link says to ignore its link info.
const std::u16string& LinkInfoPath(const LinkData& link) {
  // The function returns a reference, so the empty result needs an object that outlives the call.
  static const std::u16string kNone;
  // The flag counts only when there is a link info to ignore; a target_path set without one is
  // still used.
  return link.link_info && (link.flags & kForceNoLinkInfo) != 0 ? kNone : link.target_path;
}

bool TakesTargetFromEnvironment(const LinkData& link) {
  return LinkInfoPath(link).empty() || (link.flags & kPreferEnvironmentPath) != 0;
}

// The link info's path, or else the ID list's.
std::u16string StoredPath(const LinkData& link) {
  const std::u16string& path = LinkInfoPath(link);
  if (!path.empty() || !link.id_list) return path;
  // A list that is not a plain drive path gives an empty target, not an error.
  return IdListPath(*link.id_list).value_or(u"");
}

}  // namespace

std::optional<std::u16string> EnvironmentTarget(const LinkData& link) {
  if ((link.flags & kHasExpString) == 0) return std::nullopt;
  const ExtraBlock* block = FindBlock(link, kEnvironmentBlock);
  if (block == nullptr || block->bytes.size() != kEnvironmentBlockSize) return std::nullopt;
  std::u16string text = UnicodeField(block->bytes);
  if (text.empty()) text = prefix::AnsiToUtf16(AnsiField(block->bytes));
  return text;
}

std::u16string RawTargetOf(const LinkData& link) {
  if (TakesTargetFromEnvironment(link)) {
    // A missing or empty environment text does not end the search, even if the link prefers it;
    // the stored path is then used.
    if (auto text = EnvironmentTarget(link); text && !text->empty()) return *text;
  }
  return StoredPath(link);
}

std::u16string TargetOf(const LinkData& link) {
  if (TakesTargetFromEnvironment(link)) {
    if (auto text = EnvironmentTarget(link); text && !text->empty()) return prefix::ExpandEnvironmentText(*text);
  }
  return StoredPath(link);
}

std::optional<ExtraBlock> BuildEnvironmentBlock(std::u16string_view target) {
  const std::string ansi = prefix::Utf16ToAnsi(target);
  // The comparison is >= because a text that filled its field completely would leave no room for
  // the NUL.
  if (ansi.size() >= kEnvironmentAnsiBytes || target.size() >= kEnvironmentUnicodeUnits) return std::nullopt;
  ExtraBlock block;
  block.signature = kEnvironmentBlock;
  Append32(block.bytes, kEnvironmentBlockSize);
  Append32(block.bytes, kEnvironmentBlock);
  AppendBytes(block.bytes, reinterpret_cast<const std::uint8_t*>(ansi.data()), ansi.size());
  // The zeros added here end and pad the ANSI text, and also bring the block to the exact offset
  // where the UTF-16 text must start. The last resize does the same for that text.
  block.bytes.resize(kEnvironmentUnicodeOffset, 0);
  AppendUtf16(block.bytes, std::u16string(target));
  block.bytes.resize(kEnvironmentBlockSize, 0);
  return block;
}

// "%windir%\a.exe" has its signs at 0 and 7 and passes; "100%" has no second sign, and "%%" has
// nothing between the two.
bool NamesEnvironmentVariable(std::u16string_view target) {
  const std::size_t open = target.find(u'%');
  if (open == std::u16string_view::npos) return false;
  const std::size_t close = target.find(u'%', open + 1);
  return close != std::u16string_view::npos && close > open + 1;
}

}  // namespace tavlek::lnk
