// Why the library answered 0, found out by the host afterwards: the library
// says nothing but its result, so the host looks for the first rule the
// request breaks, from the texts to the disk, and names it.
#pragma once

#include <string>

namespace tavlek::cli {

class Session;

// For an item that could not be added or rewritten; "" when no rule is found broken.
std::string WhyNoItem(Session& session, const std::string& group, const std::string& item,
                      const std::string& command_line);
// For a group whose folder could not be made; "" when no rule is found broken.
std::string WhyNoGroup(Session& session, const std::string& group);

}  // namespace tavlek::cli
