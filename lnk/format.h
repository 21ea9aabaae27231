// Constants of the shell link (.lnk) file format, shared by reader and writer.
//
// A file is, front to back: the 76-byte header; the target ID list, the link
// info and up to five counted strings, each only when its flag says so; extra
// data blocks; a terminal block. Integers are little-endian, nothing is padded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavlek::lnk {

// Header.
inline constexpr std::uint32_t kHeaderSize = 0x4C;
inline constexpr std::uint8_t kLinkClassId[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                  0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr std::size_t kClassIdOffset = 0x04;
inline constexpr std::size_t kFlagsOffset = 0x14;
inline constexpr std::size_t kFileAttributesOffset = 0x18;
inline constexpr std::size_t kCreationTimeOffset = 0x1C;
inline constexpr std::size_t kAccessTimeOffset = 0x24;
inline constexpr std::size_t kWriteTimeOffset = 0x2C;
inline constexpr std::size_t kFileSizeOffset = 0x34;
inline constexpr std::size_t kIconIndexOffset = 0x38;
inline constexpr std::size_t kShowCommandOffset = 0x3C;
inline constexpr std::size_t kHotkeyOffset = 0x40;

// Link flags. The first eight say which structures follow the header.
inline constexpr std::uint32_t kHasIdList = 0x1;
inline constexpr std::uint32_t kHasLinkInfo = 0x2;
inline constexpr std::uint32_t kHasName = 0x4;
inline constexpr std::uint32_t kHasRelativePath = 0x8;
inline constexpr std::uint32_t kHasWorkingDir = 0x10;
inline constexpr std::uint32_t kHasArguments = 0x20;
inline constexpr std::uint32_t kHasIconLocation = 0x40;
inline constexpr std::uint32_t kIsUnicode = 0x80;
inline constexpr std::uint32_t kLayoutFlags = 0xFF;
inline constexpr std::uint32_t kForceNoLinkInfo = 0x100;
inline constexpr std::uint32_t kHasExpString = 0x200;
inline constexpr std::uint32_t kHasDarwinId = 0x1000;
inline constexpr std::uint32_t kHasExpIcon = 0x4000;

// The counted strings, in file order, with the flag of each.
enum class StringField { kName, kRelativePath, kWorkingDir, kArguments, kIconLocation };
inline constexpr int kStringFieldCount = 5;
inline constexpr std::uint32_t kStringFlags[kStringFieldCount] = {kHasName, kHasRelativePath, kHasWorkingDir,
                                                                  kHasArguments, kHasIconLocation};

// Link info.
inline constexpr std::uint32_t kLinkInfoHeaderSize = 0x1C;
inline constexpr std::uint32_t kLinkInfoUnicodeHeaderSize = 0x24;
inline constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x1;
inline constexpr std::uint32_t kCommonNetworkRelativeLink = 0x2;
inline constexpr std::uint32_t kVolumeIdMinimumSize = 0x11;
inline constexpr std::uint32_t kVolumeLabelUnicodeMarker = 0x14;
inline constexpr std::uint32_t kNetworkLinkMinimumSize = 0x14;
inline constexpr std::uint32_t kValidDevice = 0x1;
inline constexpr std::uint32_t kDriveNoRootDir = 1;
inline constexpr std::uint32_t kDriveFixed = 3;

// Extra data blocks.
inline constexpr std::uint32_t kTerminalBlockBelow = 4;  // a size below this ends the blocks
inline constexpr std::uint32_t kBlockHeaderSize = 8;
inline constexpr std::uint32_t kEnvironmentBlock = 0xA0000001;
inline constexpr std::uint32_t kConsoleBlock = 0xA0000002;
inline constexpr std::uint32_t kTrackerBlock = 0xA0000003;
inline constexpr std::uint32_t kConsoleCodePageBlock = 0xA0000004;
inline constexpr std::uint32_t kSpecialFolderBlock = 0xA0000005;
inline constexpr std::uint32_t kDarwinBlock = 0xA0000006;
inline constexpr std::uint32_t kIconEnvironmentBlock = 0xA0000007;
inline constexpr std::uint32_t kShimBlock = 0xA0000008;
inline constexpr std::uint32_t kPropertyStoreBlock = 0xA0000009;
inline constexpr std::uint32_t kKnownFolderBlock = 0xA000000B;
inline constexpr std::uint32_t kAlternateIdListBlock = 0xA000000C;

// ID list items of the plain file-entry layout.
inline constexpr std::uint8_t kMyComputerItem[20] = {0x14, 0x00, 0x1F, 0x50, 0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A,
                                                     0x69, 0x10, 0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};
inline constexpr std::size_t kVolumeItemSize = 25;
inline constexpr std::uint8_t kVolumeItemType = 0x2F;
inline constexpr std::uint8_t kFolderItemType = 0x31;
inline constexpr std::uint8_t kFileItemType = 0x32;
inline constexpr std::uint8_t kUnicodeNameItemBit = 0x04;
inline constexpr std::uint16_t kFolderAttributes = 0x10;
inline constexpr std::uint16_t kArchiveAttributes = 0x20;

// Limits. Start-menu links are a few hundred bytes. Path-like strings hold at
// most MAX_PATH - 1 characters and the description and arguments at most
// INFOTIPSIZE - 1: what the system's ANSI interface can give back.
inline constexpr std::size_t kMaxFileSize = 1 << 20;
inline constexpr std::size_t kMaxPathCharacters = 259;
inline constexpr std::size_t kMaxTextCharacters = 1023;

}  // namespace tavlek::lnk
