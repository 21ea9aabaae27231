// The other way round: any fields a link can hold, written and read back,
// are the same fields; and a new target of any form (drive path, share, path
// with variables), stored as the link object stores it, reads back as the
// same target.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "lnk/format.h"
#include "lnk/id_list.h"
#include "lnk/link_info.h"
#include "lnk/link_target.h"
#include "lnk/reader.h"
#include "lnk/writer.h"

namespace lnk = tavlek::lnk;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// UTF-16 text without NULs and with surrogates only in pairs, as the reader
// gives text back.
std::u16string Text(FuzzedDataProvider& input, std::size_t limit) {
  std::u16string text;
  const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, limit);
  while (text.size() < length && input.remaining_bytes() >= 2) {
    auto unit = input.ConsumeIntegral<char16_t>();
    if (unit == 0) unit = u' ';
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (text.size() + 2 > length) break;
      text.push_back(unit);
      text.push_back(static_cast<char16_t>(0xDC00 | (input.ConsumeIntegral<char16_t>() & 0x3FF)));
      continue;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) unit = u'?';
    text.push_back(unit);
  }
  return text;
}

// A block of a size its signature allows, its bytes after the header free.
lnk::ExtraBlock Block(FuzzedDataProvider& input) {
  static constexpr std::uint32_t kKinds[][2] = {
      {lnk::kEnvironmentBlock, 0x314},
      {lnk::kConsoleBlock, 0xCC},
      {lnk::kTrackerBlock, 0x60},
      {lnk::kConsoleCodePageBlock, 0x0C},
      {lnk::kSpecialFolderBlock, 0x10},
      {lnk::kDarwinBlock, 0x314},
      {lnk::kIconEnvironmentBlock, 0x314},
      {lnk::kKnownFolderBlock, 0x1C},
      {lnk::kPropertyStoreBlock, 0},
      {lnk::kShimBlock, 0},
      {0xA0000077, 0},
  };
  const auto& kind = kKinds[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kKinds) - 1)];
  const std::uint32_t size =
      kind[1] != 0 ? kind[1]
                   : input.ConsumeIntegralInRange<std::uint32_t>(kind[0] == lnk::kShimBlock ? 0x88 : 0x0C, 0x200);
  lnk::ExtraBlock block;
  block.signature = kind[0];
  lnk::Append32(block.bytes, size);
  lnk::Append32(block.bytes, kind[0]);
  const std::string rest = input.ConsumeBytesAsString(size - lnk::kBlockHeaderSize);
  block.bytes.insert(block.bytes.end(), rest.begin(), rest.end());
  block.bytes.resize(size, 0);
  return block;
}

void FieldsRoundTrip(FuzzedDataProvider& input) {
  lnk::LinkData link;
  link.flags = input.ConsumeIntegral<std::uint32_t>() & ~lnk::kLayoutFlags;
  link.file_attributes = input.ConsumeIntegral<std::uint32_t>();
  link.creation_time = input.ConsumeIntegral<std::uint64_t>();
  link.access_time = input.ConsumeIntegral<std::uint64_t>();
  link.write_time = input.ConsumeIntegral<std::uint64_t>();
  link.file_size = input.ConsumeIntegral<std::uint32_t>();
  link.icon_index = input.ConsumeIntegral<std::int32_t>();
  link.show_command = input.ConsumeIntegral<std::uint32_t>();
  link.hotkey = input.ConsumeIntegral<std::uint16_t>();
  for (int i = 0; i < lnk::kStringFieldCount; ++i) {
    const auto field = static_cast<lnk::StringField>(i);
    const bool text_like = field == lnk::StringField::kName || field == lnk::StringField::kArguments;
    link.strings[i] = Text(input, text_like ? lnk::kMaxTextCharacters : lnk::kMaxPathCharacters);
  }
  const int blocks = input.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < blocks; ++i) link.extra_blocks.push_back(Block(input));

  const auto written = lnk::WriteLink(link);
  Require(written.has_value());
  const auto read = lnk::ReadLink(written->data(), written->size());
  Require(read.has_value());
  lnk::LinkData expected = link;
  expected.flags = lnk::FlagsToWrite(link);
  Require(*read == expected);
}

// A target as the link object stores a new one.
void TargetRoundTrip(FuzzedDataProvider& input) {
  static const std::u16string kStarts[] = {u"C:\\", u"d:\\", u"\\\\server\\share\\", u"%windir%\\", u"\\\\"};
  const std::u16string target =
      kStarts[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kStarts) - 1)] + Text(input, 200);
  lnk::LinkData link;
  bool as_share = false;
  if (lnk::NamesEnvironmentVariable(target)) {
    const auto block = lnk::BuildEnvironmentBlock(target);
    if (!block) return;
    lnk::RetargetToEnvironment(link, *block);
  } else if (target.substr(0, 2) == u"\\\\") {
    lnk::Retarget(link, target, std::nullopt, lnk::BuildNetworkLinkInfo(target));
    if (!link.link_info) return;
    as_share = true;
  } else {
    lnk::Retarget(link, target, lnk::BuildIdList(target, input.ConsumeBool()), lnk::BuildLinkInfo(target, 3));
  }
  const auto written = lnk::WriteLink(link);
  Require(written.has_value());
  const auto read = lnk::ReadLink(written->data(), written->size());
  if (!read) {
    // Only a path over the reader's limit may be refused.
    Require(target.size() > lnk::kMaxPathCharacters);
    return;
  }
  // A share's root ("\\\\server\\share\\") is named without the backslash after it;
  // a target that names a variable is kept as given, share-like or not.
  std::u16string expected = target;
  if (as_share && target.back() == u'\\' && target.find(u'\\', 2) == target.rfind(u'\\', target.size() - 2)) {
    expected.pop_back();
  }
  Require(lnk::RawTargetOf(*read) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    FieldsRoundTrip(input);
  } else {
    TargetRoundTrip(input);
  }
  return 0;
}
