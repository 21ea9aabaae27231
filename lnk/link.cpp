/*
 * Compares link values and changes what a link points at, keeping its fields, flag bits and extra
 * blocks in step. A new target or icon file is stored together with the removal of the blocks and
 * flags that would still name the old one. Retarget does this for paths, and RetargetToEnvironment
 * builds on it, so the order of its steps matters.
 */
#include "lnk/link.h"

#include <algorithm>
#include <utility>

namespace tavlek::lnk {

// A field added to LinkData must be added here too, or two links that differ only in it would
// compare as equal.
bool LinkData::operator==(const LinkData& other) const {
  return flags == other.flags && file_attributes == other.file_attributes && creation_time == other.creation_time &&
         access_time == other.access_time && write_time == other.write_time && file_size == other.file_size &&
         icon_index == other.icon_index && show_command == other.show_command && hotkey == other.hotkey &&
         id_list == other.id_list && link_info == other.link_info && target_path == other.target_path &&
         strings == other.strings && extra_blocks == other.extra_blocks;
}
namespace {

// Removes every block with one of the signatures, duplicates included; the others keep their file
// order.
void DropBlocks(LinkData& link, std::initializer_list<std::uint32_t> signatures) {
  auto& blocks = link.extra_blocks;
  blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                              [&](const ExtraBlock& block) {
                                return std::find(signatures.begin(), signatures.end(), block.signature) !=
                                       signatures.end();
                              }),
               blocks.end());
}

}  // namespace

void Retarget(LinkData& link, std::u16string path, std::optional<Bytes> id_list, std::optional<Bytes> link_info) {
  link.target_path = std::move(path);
  link.id_list = std::move(id_list);
  link.link_info = std::move(link_info);
  link.file_attributes = 0;
  link.creation_time = link.access_time = link.write_time = 0;
  link.file_size = 0;
  // An empty string stands for an absent one, so clearing it removes the field.
  link.text(StringField::kRelativePath).clear();
  // The new link info is the one to use, so the old order to ignore it goes too.
  link.flags &= ~(kHasExpString | kPreferEnvironmentPath | kHasDarwinId | kForceNoLinkInfo);
  DropBlocks(link, {kEnvironmentBlock, kDarwinBlock, kTrackerBlock, kSpecialFolderBlock, kKnownFolderBlock,
                    kAlternateIdListBlock});
}

void RetargetToEnvironment(LinkData& link, ExtraBlock environment) {
  // Retarget has to run first: it drops environment blocks and clears the same three flags that
  // are set below, so running it later would undo this work. The empty path leaves the environment
  // block as the target's source.
  Retarget(link, std::u16string(), std::nullopt, std::nullopt);
  // As Windows marks the environment-only links of its own Start menu.
  link.flags |= kHasExpString | kPreferEnvironmentPath | kForceNoLinkInfo;
  link.extra_blocks.push_back(std::move(environment));
}

void ChangeIconFile(LinkData& link, std::u16string icon_file) {
  // With an unchanged name the icon environment block and its flag stay, as they still describe
  // the same icon.
  if (icon_file == link.text(StringField::kIconLocation)) return;
  link.text(StringField::kIconLocation) = std::move(icon_file);
  link.flags &= ~kHasExpIcon;
  DropBlocks(link, {kIconEnvironmentBlock});
}

}  // namespace tavlek::lnk
