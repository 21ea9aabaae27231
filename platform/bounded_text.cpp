/*
 * Measures before writing, so a text that does not fit is refused with nothing changed.
 */
#include "platform/bounded_text.h"

#include "platform/text.h"

namespace tavlek::platform {

bool LengthFits(std::size_t length, std::size_t capacity) {
  // Strictly less leaves a byte for the terminator: 7 characters fit in 8 bytes, 8 do not.
  return length < capacity;
}

bool CopyTextWithin(char* destination, std::size_t capacity, const char* source) {
  if (!LengthFits(static_cast<std::size_t>(TextLength(source)), capacity)) return false;
  CopyText(destination, source);
  return true;
}

bool AppendTextWithin(char* destination, std::size_t capacity, const char* source) {
  const auto total = static_cast<std::size_t>(TextLength(destination)) + static_cast<std::size_t>(TextLength(source));
  if (!LengthFits(total, capacity)) return false;
  AppendText(destination, source);
  return true;
}

}  // namespace tavlek::platform
