/*
 * Builds link files in memory for the tests and turns them into what the tests compare. A complete
 * literal link is the base: its header is reused with other flags, and counted strings and extra
 * blocks are joined on with operator+ in file order. Nothing here checks that the flags match the
 * parts that follow, so the caller keeps them in step. The finished bytes go through the library's
 * own reader, and PrintTo makes the resulting link legible when an expectation fails.
 */
#include "lnk_test_files.h"

#include <cctype>
#include <cstdio>

#include "lnk/reader.h"

namespace tavlek::testing {

// Characters that are not hex digits are skipped, so spaces may group the fields. A digit waits in
// high, where -1 means none, until its partner comes: '4' then 'C' gives 0x4C. A last digit
// without a partner adds nothing.
Bytes Hex(const std::string& digits) {
  Bytes bytes;
  int high = -1;
  for (char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
    const int value = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    if (high < 0) {
      high = value;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(high << 4 | value));
      high = -1;
    }
  }
  return bytes;
}

// Sizes and offsets inside are literal, so a changed name means recounting them. The ID list's
// 0x5B is 20 + 25 + 20 + 24 for its items plus 2 for the terminator. In the link info the path
// starts at 0x2D and takes 15 bytes with its NUL, so the empty suffix sits at 0x3C and the whole
// is 0x3D.
Bytes BasicLinkFile() {
  return Hex("4C000000 01140200 00000000 C0000000 00000046 F3000000 00000000"
             "0000000000000000 0000000000000000 0000000000000000 00000000"
             "02000000 03000000 7406 0000 00000000 00000000") +
         Hex("5B00"
             "14001F50E04FD020EA3A6910A2D808002B30309D"
             "19002F433A5C 00000000000000000000000000000000000000"
             "1400 31 00 00000000 00000000 1000 41505000 0000"
             "1800 32 00 00000000 00000000 2000 52554E2E45584500 0000"
             "0000") +
         Hex("3D000000 1C000000 01000000 1C000000 2D000000 00000000 3C000000"
             "11000000 03000000 00000000 10000000 00"
             "433A5C4150505C52554E2E45584500 00") +
         CountedUtf16(u"C:\\APP") + CountedUtf16(u"/S /V") + CountedUtf16(u"C:\\APP\\RUN.EXE") + Hex("00000000");
}

// The basic link's icon index 2, show command 3 and hotkey 0x0674 are reset to 0, 1 and 0.
Bytes Header(std::uint32_t flags) {
  Bytes header = BasicLinkFile();
  header.resize(lnk::kHeaderSize);
  Put32(header, lnk::kFlagsOffset, flags);
  Put32(header, lnk::kIconIndexOffset, 0);
  Put32(header, lnk::kShowCommandOffset, 1);
  Put16(header, lnk::kHotkeyOffset, 0);
  return header;
}

// The count is in UTF-16 units, not bytes, and no NUL follows: C:\APP gives a count of 6 and 12
// bytes of text. It has 16 bits, so longer texts than 65535 units do not fit.
Bytes CountedUtf16(const std::u16string& text) {
  Bytes bytes;
  lnk::Append16(bytes, static_cast<std::uint16_t>(text.size()));
  lnk::AppendUtf16(bytes, text);
  return bytes;
}

Bytes CountedAnsi(const std::string& text) {
  Bytes bytes;
  lnk::Append16(bytes, static_cast<std::uint16_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// The size counts its own four bytes and the signature's, and the rest is zero. It must be at
// least 4; from 4 to 7 there is no room for a signature, which makes a block too short to name
// itself.
Bytes Block(std::uint32_t signature, std::uint32_t size) {
  Bytes block(size, 0);
  Put32(block, 0, size);
  if (size >= 8) Put32(block, 4, signature);
  return block;
}

Bytes operator+(Bytes left, const Bytes& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

// Low byte first, over bytes that must already exist: 0x0674 is stored as 74 06.
void Put16(Bytes& file, std::size_t offset, std::uint16_t value) {
  file[offset] = static_cast<std::uint8_t>(value);
  file[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(Bytes& file, std::size_t offset, std::uint32_t value) {
  lnk::Put32At(file, offset, value);
}

std::optional<lnk::LinkData> Read(const Bytes& file) {
  return lnk::ReadLink(file.data(), file.size());
}

std::string AsString(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}
Bytes AsBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

}  // namespace tavlek::testing

namespace tavlek::lnk {
namespace {

std::string Printable(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) {
    if (unit >= 0x20 && unit < 0x7F) {
      out += static_cast<char>(unit);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit));
      out += escaped;
    }
  }
  return out;
}

}  // namespace

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LinkData.
void PrintTo(const LinkData& link, std::ostream* out) {
  static const char* const kNames[kStringFieldCount] = {"name", "relative", "working", "arguments", "icon"};
  *out << "{flags 0x" << std::hex << link.flags << std::dec << ", target \"" << Printable(link.target_path) << "\"";
  for (int i = 0; i < kStringFieldCount; ++i) {
    if (!link.strings[i].empty()) *out << ", " << kNames[i] << " \"" << Printable(link.strings[i]) << "\"";
  }
  *out << ", icon index " << link.icon_index << ", show " << link.show_command << ", hotkey 0x" << std::hex
       << link.hotkey << std::dec;
  *out << ", id list " << (link.id_list ? std::to_string(link.id_list->size()) + " bytes" : "none");
  *out << ", link info " << (link.link_info ? std::to_string(link.link_info->size()) + " bytes" : "none");
  *out << ", blocks [";
  // Only signature and size are printed, so blocks that differ just in their contents look alike
  // in a failure message.
  for (const ExtraBlock& block : link.extra_blocks)
    *out << " 0x" << std::hex << block.signature << std::dec << "/" << block.bytes.size();
  *out << " ]}";
}

}  // namespace tavlek::lnk
