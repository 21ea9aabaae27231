// Shell link files for the format tests: the documented basic link, and the
// pieces to put others together by hand.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "lnk/bytes.h"
#include "lnk/link.h"

namespace tavlek::testing {

using lnk::Bytes;

// Bytes from hexadecimal digits; blanks between them are ignored.
Bytes Hex(const std::string& digits);

// The link for C:\APP\RUN.EXE with arguments "/S /V", working directory
// C:\APP, icon C:\APP\RUN.EXE,2, hotkey Ctrl+Alt+F5 and SW_SHOWMAXIMIZED,
// byte for byte as the format reference lays it out (290 bytes).
Bytes BasicLinkFile();
// Where its parts lie.
inline constexpr std::size_t kBasicIdList = 0x4C;
inline constexpr std::size_t kBasicLinkInfo = 0xA9;
inline constexpr std::size_t kBasicVolumeId = kBasicLinkInfo + 0x1C;
inline constexpr std::size_t kBasicStrings = 0xE6;
inline constexpr std::size_t kBasicTerminal = 0x11E;

// A header with these flags, every other field zero (show command 1).
Bytes Header(std::uint32_t flags);
Bytes CountedUtf16(const std::u16string& text);
Bytes CountedAnsi(const std::string& text);
// A block of `size` bytes with this signature, zero after it.
Bytes Block(std::uint32_t signature, std::uint32_t size);

Bytes operator+(Bytes left, const Bytes& right);
void Put16(Bytes& file, std::size_t offset, std::uint16_t value);
void Put32(Bytes& file, std::size_t offset, std::uint32_t value);

std::optional<lnk::LinkData> Read(const Bytes& file);
std::string AsString(const Bytes& bytes);
Bytes AsBytes(const std::string& text);

}  // namespace tavlek::testing

namespace tavlek::lnk {

// How GoogleTest shows a link value in a failed comparison.
void PrintTo(const LinkData& link, std::ostream* out);

}  // namespace tavlek::lnk
