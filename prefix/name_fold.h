// Letter case folded as the file system of Windows compares names: each
// UTF-16 unit upper-cased by Unicode's rules, whatever locale the process is
// in (surrogates have no case of their own).
#pragma once

#include <string>
#include <string_view>

namespace tavlek::prefix {

// The folded form of a UTF-8 name into `folded`, whose storage is reused: an
// ASCII name (most are) costs no conversion and, once `folded` has grown, no
// allocation.
void FoldNameInto(std::string_view utf8, std::u16string& folded);

}  // namespace tavlek::prefix
