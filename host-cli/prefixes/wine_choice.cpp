#include "prefixes/wine_choice.h"

#include <cstdlib>
#include <map>

#include "config/command_words.h"
#include "config/user_configuration.h"
#include "menu/menu_store.h"
#include "prefixes/discovery.h"

namespace tavlek::prefixes {
namespace {

std::string EnvironmentWine() {
  const char* value = std::getenv("TAVLEK_WINE");
  return value != nullptr ? value : "";
}

// The Wine most of the entries name; of two as common, the first met.
std::optional<std::vector<std::string>> MostNamed(const std::vector<std::vector<std::string>>& named) {
  std::map<std::vector<std::string>, std::size_t> counts;
  const std::vector<std::string>* best = nullptr;
  for (const auto& wine : named) {
    if (wine.empty()) continue;
    const std::size_t count = ++counts[wine];
    if (best == nullptr || count > counts[*best]) best = &wine;
  }
  if (best == nullptr) return std::nullopt;
  return *best;
}

}  // namespace

std::optional<WineChoice> ChooseWine(const std::string& option, const config::PrefixSetting* setting,
                                     const config::Configuration& configuration,
                                     const std::vector<std::vector<std::string>>& named_by_entries, std::string* why) {
  if (!option.empty()) {
    auto words = config::SplitCommandWords(option, why);
    if (!words) return std::nullopt;
    return WineChoice{std::move(*words), "--wine"};
  }
  if (setting != nullptr && setting->wine) return WineChoice{*setting->wine, "config"};
  if (configuration.default_wine) return WineChoice{*configuration.default_wine, "defaults"};
  if (const std::string environment = EnvironmentWine(); !environment.empty()) {
    auto words = config::SplitCommandWords(environment, why);
    if (!words) return std::nullopt;
    return WineChoice{std::move(*words), "TAVLEK_WINE"};
  }
  if (auto named = MostNamed(named_by_entries)) return WineChoice{std::move(*named), "entries"};
  return WineChoice{{"wine"}, "wine"};
}

std::optional<WineChoice> WineOfPrefix(const std::string& option, const std::string& folder,
                                       const std::vector<menu::FoundEntry>& entries, std::string* why) {
  // Once a run: what it chooses it writes, so its own entries would choose the same.
  static std::map<std::vector<std::string>, WineChoice> chosen;
  const std::vector<std::string> key = {option, folder};
  if (const auto known = chosen.find(key); known != chosen.end()) return known->second;
  const config::Configuration& configuration = config::UserConfiguration();
  const config::PrefixSetting* setting = SettingOf(folder, configuration);
  std::vector<std::vector<std::string>> named;
  for (const menu::FoundEntry& entry : entries) {
    if (entry.BelongsTo(folder)) named.push_back(entry.owner->wine);
  }
  auto choice = ChooseWine(option, setting, configuration, named, why);
  if (choice) chosen.emplace(key, *choice);
  return choice;
}

}  // namespace tavlek::prefixes
