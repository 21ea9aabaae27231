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
inline constexpr std::uint32_t kRunWithShimLayer = 0x20000;
inline constexpr std::uint32_t kPreferEnvironmentPath = 0x2000000;

// The counted strings, in file order, with the flag of each.
enum class StringField { kName, kRelativePath, kWorkingDir, kArguments, kIconLocation };
inline constexpr int kStringFieldCount = 5;
inline constexpr std::uint32_t kStringFlags[kStringFieldCount] = {kHasName, kHasRelativePath, kHasWorkingDir,
                                                                  kHasArguments, kHasIconLocation};

// Link info: the structure's fields, at offsets from its start.
inline constexpr std::uint32_t kLinkInfoHeaderSize = 0x1C;
inline constexpr std::uint32_t kLinkInfoUnicodeHeaderSize = 0x24;
inline constexpr std::size_t kLinkInfoSizeField = 0x00;
inline constexpr std::size_t kLinkInfoHeaderSizeField = 0x04;
inline constexpr std::size_t kLinkInfoFlagsField = 0x08;
inline constexpr std::size_t kVolumeIdOffsetField = 0x0C;
inline constexpr std::size_t kLocalBasePathOffsetField = 0x10;
inline constexpr std::size_t kNetworkLinkOffsetField = 0x14;
inline constexpr std::size_t kPathSuffixOffsetField = 0x18;
inline constexpr std::size_t kLocalBasePathUnicodeOffsetField = 0x1C;  // header 0x24 and up only
inline constexpr std::size_t kPathSuffixUnicodeOffsetField = 0x20;     // header 0x24 and up only
inline constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x1;
inline constexpr std::uint32_t kCommonNetworkRelativeLink = 0x2;
// The volume id, offsets from its own start.
inline constexpr std::uint32_t kVolumeIdMinimumSize = 0x11;
inline constexpr std::size_t kVolumeIdSizeField = 0x00;
inline constexpr std::size_t kDriveTypeField = 0x04;
inline constexpr std::size_t kDriveSerialField = 0x08;
inline constexpr std::size_t kVolumeLabelOffsetField = 0x0C;
inline constexpr std::size_t kVolumeLabelUnicodeOffsetField = 0x10;  // when the label offset is the marker
inline constexpr std::uint32_t kVolumeLabelUnicodeMarker = 0x14;
inline constexpr std::uint32_t kVolumeLabelAnsiLowest = 0x10;  // where an ANSI label may start
inline constexpr std::uint32_t kVolumeLabelUnicodeLowest = 0x14;
// The common network relative link, offsets from its own start.
inline constexpr std::uint32_t kNetworkLinkMinimumSize = 0x14;
inline constexpr std::uint32_t kNetworkLinkUnicodeSize = 0x1C;  // with the two UTF-16 offsets
inline constexpr std::size_t kNetworkLinkSizeField = 0x00;
inline constexpr std::size_t kNetworkLinkFlagsField = 0x04;
inline constexpr std::size_t kNetNameOffsetField = 0x08;
inline constexpr std::size_t kDeviceNameOffsetField = 0x0C;
inline constexpr std::size_t kNetworkProviderTypeField = 0x10;
inline constexpr std::size_t kNetNameUnicodeOffsetField = 0x14;     // when the net name lies past 0x14
inline constexpr std::size_t kDeviceNameUnicodeOffsetField = 0x18;  // likewise
inline constexpr std::uint32_t kValidDevice = 0x1;
inline constexpr std::uint32_t kValidNetType = 0x2;
inline constexpr std::uint32_t kNetworkProviderLanman = 0x00020000;  // WNNC_NET_LANMAN, what Windows names shares with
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

// The environment, installer id and icon environment blocks: the header,
// then a text in the ANSI code page and the same in UTF-16, each in a fixed
// field and ended by a NUL inside it.
inline constexpr std::uint32_t kEnvironmentBlockSize = 0x314;
inline constexpr std::size_t kEnvironmentAnsiOffset = 0x08;
inline constexpr std::size_t kEnvironmentAnsiBytes = 260;
inline constexpr std::size_t kEnvironmentUnicodeOffset = 0x10C;
inline constexpr std::size_t kEnvironmentUnicodeUnits = 260;

// ID list items of the plain file-entry layout.
inline constexpr std::uint8_t kMyComputerItem[20] = {0x14, 0x00, 0x1F, 0x50, 0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A,
                                                     0x69, 0x10, 0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};
inline constexpr std::size_t kVolumeItemSize = 25;
inline constexpr std::uint8_t kVolumeItemType = 0x2F;
inline constexpr std::uint8_t kFolderItemType = 0x31;
inline constexpr std::uint8_t kFileItemType = 0x32;
inline constexpr std::uint8_t kUnicodeNameItemBit = 0x04;
inline constexpr std::uint8_t kFileEntryTypeMask = 0x70;    // 0x30: a file entry of any kind
inline constexpr std::uint8_t kVolumeItemTypeMask = 0x70;   // 0x20: an item below My Computer
inline constexpr std::uint8_t kShellFolderItemType = 0x2E;  // a shell folder below My Computer, no drive
inline constexpr std::size_t kItemTypeOffset = 2;
inline constexpr std::size_t kVolumeItemNameOffset = 3;  // "X:"
inline constexpr std::size_t kFileEntryNameOffset = 14;
// The file entry's extension block (its offset in the item's last two bytes):
// the long name in UTF-16, after fields that grow with the block's version.
inline constexpr std::uint32_t kFileEntryExtensionSignature = 0xBEEF0004;
inline constexpr std::size_t kExtensionVersionOffset = 2;
inline constexpr std::size_t kExtensionSignatureOffset = 4;
inline constexpr std::size_t kExtensionFixedSize = 18;       // size to the version identifier, included
inline constexpr std::size_t kExtensionNtfsFieldsSize = 18;  // version 7 and up: file reference and more
inline constexpr std::size_t kExtensionLongSizeField = 2;    // version 3 and up
inline constexpr std::size_t kExtensionVersion9Field = 4;    // version 9 and up
inline constexpr std::size_t kExtensionVersion8Field = 4;    // version 8 and up
inline constexpr std::uint16_t kFolderAttributes = 0x10;
inline constexpr std::uint16_t kArchiveAttributes = 0x20;

// Limits. Start-menu links are a few hundred bytes. Path-like strings hold at
// most MAX_PATH - 1 characters and the description and arguments at most
// INFOTIPSIZE - 1: what the system's ANSI interface can give back.
inline constexpr std::size_t kMaxFileSize = 1 << 20;
inline constexpr std::size_t kMaxPathCharacters = 259;
inline constexpr std::size_t kMaxTextCharacters = 1023;

}  // namespace tavlek::lnk
