// Copying and appending that refuse instead of overrunning or cutting.
// Every fixed-size buffer of the library is filled through these.
#pragma once

#include <cstddef>

namespace tavlek::platform {

// True and `destination` = `source` when it fits in `capacity` bytes with its
// terminator; false and `destination` untouched otherwise.
bool CopyTextWithin(char* destination, std::size_t capacity, const char* source);
// True and `source` appended when the result fits; false and untouched otherwise.
bool AppendTextWithin(char* destination, std::size_t capacity, const char* source);
// True when a text of this many bytes plus its terminator fits in `capacity`.
bool LengthFits(std::size_t length, std::size_t capacity);

}  // namespace tavlek::platform
