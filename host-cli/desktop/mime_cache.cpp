/*
 * Looks for the tool, runs it on the folder and turns its exit status into text. MenuPrune
 * compares that text, so the fixed words must stay the same in both.
 */
#include "desktop/mime_cache.h"

#include "prefixes/program_run.h"

namespace tavlek::cli {
namespace {

constexpr const char* kTool = "update-desktop-database";

}  // namespace

std::string RefreshMimeCache(const std::string& applications_folder) {
  if (!prefixes::ProgramAtHand(kTool)) return "not installed";
  std::string why;
  const int status = prefixes::RunQuietly({kTool, applications_folder}, &why);
  if (status < 0) return why;
  return status == 0 ? "refreshed" : std::string(kTool) + " failed (status " + std::to_string(status) + ")";
}

}  // namespace tavlek::cli
