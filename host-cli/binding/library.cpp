#include "binding/library.h"

#include "host-services/system.h"

namespace tavlek::cli {
namespace {

// The ordinals that tavlek.h pins for each export.
template <typename Function>
bool Resolve(sys::Module module, const char* name, int ordinal, Function* out, std::string* error) {
  // The name and ordinal are passed together and must name the same export. The cast below trusts
  // the type of the table's field, so nothing here notices a mismatched pair.
  void* address = sys::FindExport(module, name, ordinal);
  if (address == nullptr) {
    *error = std::string("the library has no export ") + name + " (ordinal " + std::to_string(ordinal) + ")";
    return false;
  }
  *out = reinterpret_cast<Function>(address);
  return true;
}

}  // namespace

std::optional<LibraryApi> LoadLibraryApi(const std::string& file, std::string* error) {
  // The failure message names the path really tried, also when `file` was empty and the default
  // was taken.
  const std::string path = file.empty() ? sys::DefaultLibraryFile() : file;
  sys::Module module = sys::LoadModule(path);
  if (module == nullptr) {
    *error = "cannot load the library " + path + ": " + sys::LastSystemError();
    return std::nullopt;
  }
  LibraryApi api{};
  const bool found =
      Resolve(module, "WEP", 1, &api.wep, error) && Resolve(module, "TavlekAddItemEx", 12, &api.add_item, error) &&
      Resolve(module, "TavlekCreateGroupEx", 14, &api.create_group, error) &&
      Resolve(module, "TavlekDefGroupType", 15, &api.define_group_type, error) &&
      Resolve(module, "TavlekDeleteGroup", 16, &api.delete_group, error) &&
      Resolve(module, "TavlekDeleteItem", 17, &api.delete_item, error) &&
      Resolve(module, "TavlekGetGroupItemNames", 18, &api.get_group_item_names, error) &&
      Resolve(module, "TavlekGetGroupNames", 19, &api.get_group_names, error) &&
      Resolve(module, "TavlekReplaceItem", 20, &api.replace_item, error) &&
      Resolve(module, "TavlekSetup", 21, &api.setup, error) && Resolve(module, "TavlekShow", 22, &api.show, error);
  // `error` was already filled by the lookup that failed, and a partly filled table is never
  // handed out.
  if (!found) return std::nullopt;
  return api;
}

}  // namespace tavlek::cli
