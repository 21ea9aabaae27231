// The parts of tavlek(1) that come from the command table, in scdoc's
// markup, put into the page's hand-written source where it says
// @COMMANDS@, @OPTIONS@ and @EXIT_STATUS@.
#pragma once

#include <optional>
#include <string>

namespace tavlek::docgen {

// The page's source with every placeholder filled; nullopt and `error` when
// the template lacks one (so that a part cannot silently go missing).
std::optional<std::string> FillManPage(const std::string& page_template, std::string* error);

}  // namespace tavlek::docgen
