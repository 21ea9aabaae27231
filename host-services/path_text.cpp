/*
 * Joins, trims, splits and quotes path and command text in the caller's buffers. Functions that
 * copy or lengthen text measure the whole result against the capacity before writing, so a refusal
 * leaves no partial text. Where a backslash matters, the text is walked from its start with
 * NextChar, because the second byte of a double-byte character can equal a backslash; only a
 * character one byte long counts as one.
 */
#include "host-services/path_text.h"

#include <cctype>
#include <cstring>

#include "host-services/system.h"

namespace tavlek::cli::text {
namespace {

const char* NextChar(const char* at) {
  return sys::NextCharacterOf(at);
}

// The start of the last character, or nullptr for "".
const char* LastChar(const char* text) {
  const char* last = nullptr;
  for (const char* at = text; *at != '\0'; at = NextChar(at)) last = at;
  return last;
}

bool IsBackslashChar(const char* at) {
  return at != nullptr && *at == '\\' && NextChar(at) == at + 1;
}

// Whether the last character of `text` (`length` bytes) is a backslash. A
// last byte 0x5C may be the second of a double-byte character: only a walk
// from the start tells, unless all before it is ASCII.
bool EndsWithBackslashChar(const char* text, std::size_t length) {
  return length > 0 && text[length - 1] == '\\' &&
         (sys::IsAsciiText(std::string_view(text, length - 1)) || IsBackslashChar(LastChar(text)));
}

// Strictly less, because the final NUL needs a byte too: 259 characters fit a capacity of 260, and
// 260 do not.
bool Fits(std::size_t length, std::size_t capacity) {
  return length < capacity;
}

bool IsRoot(const char* path) {
  const std::size_t length = std::strlen(path);
  return (length == 1 && path[0] == '\\') || (length == 3 && HasDrive(path) && path[2] == '\\');
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::int32_t JoinPath(char* link, std::size_t capacity, const char* folder, const char* item) {
  const std::size_t folder_length = std::strlen(folder);
  // An empty folder gets no separator, so the item stays relative instead of becoming a path from
  // the root.
  const bool separator = folder_length > 0 && !EndsWithBackslashChar(folder, folder_length);
  const std::size_t length = folder_length + (separator ? 1 : 0) + std::strlen(item);
  if (!Fits(length, capacity)) {
    if (capacity > 0) link[0] = '\0';
    return 0;
  }
  // The folder may already be in link, which memmove allows; the item must not overlap link,
  // because strcpy copies it after the folder is in place.
  std::memmove(link, folder, folder_length);
  if (separator) link[folder_length] = '\\';
  std::strcpy(link + folder_length + (separator ? 1 : 0), item);
  return 1;
}

std::int32_t SetTrailingBackslash(char* path, std::size_t capacity) {
  const std::size_t length = std::strlen(path);
  if (EndsWithBackslashChar(path, length)) return 1;
  if (!Fits(length + 1, capacity)) return 0;
  path[length] = '\\';
  path[length + 1] = '\0';
  return 1;
}

// Only one backslash goes, even when several end the path. A root keeps its own, since "C:"
// without it would mean the current folder of that drive.
std::int32_t RemoveTrailingBackslash(char* path) {
  if (!EndsWithBackslashChar(path, std::strlen(path))) return 1;
  char* last = const_cast<char*>(LastChar(path));
  if (IsBackslashChar(last) && !IsRoot(path)) *last = '\0';
  return 1;
}

std::int32_t LastPathComponent(const char* path, char* out, std::size_t capacity) {
  const char* start = path;
  const char* end = path;  // one past the last character that is not a final backslash
  // For "C:\A\B\" start moves to A and then to B, and the last backslash moves nothing because
  // only the NUL follows it. End stops after B, so one byte is copied.
  for (const char* at = path; *at != '\0'; at = NextChar(at)) {
    if (IsBackslashChar(at)) {
      if (NextChar(at)[0] != '\0' && !IsBackslashChar(NextChar(at))) start = NextChar(at);
    } else {
      end = NextChar(at);
    }
  }
  if (end < start) end = start;
  const std::size_t length = static_cast<std::size_t>(end - start);
  if (!Fits(length, capacity)) {
    if (capacity > 0) out[0] = '\0';
    return 0;
  }
  std::memmove(out, start, length);
  out[length] = '\0';
  return 1;
}

std::int32_t FileExtension(const char* name, char* out, std::size_t capacity) {
  const char* extension = nullptr;
  for (const char* at = name; *at != '\0'; at = NextChar(at)) {
    // A backslash drops a dot seen in a folder's name: "C:\a.b\c" has no extension, while
    // "a.tar.gz" gives "gz".
    if (IsBackslashChar(at)) extension = nullptr;
    if (*at == '.') extension = at + 1;
  }
  const char* text = extension != nullptr ? extension : "";
  if (!Fits(std::strlen(text), capacity)) {
    if (capacity > 0) out[0] = '\0';
    return 0;
  }
  std::strcpy(out, text);
  return 1;
}

std::int32_t HasDrive(const char* text) {
  return std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' ? 1 : 0;
}

const char* TakePiece(const char* text, char* piece, std::size_t capacity, const char* delimiters) {
  const char* end = text;
  // Only a one-byte character can be a delimiter, so the second byte of a double-byte character
  // never ends a piece.
  while (*end != '\0' && !(NextChar(end) == end + 1 && std::strchr(delimiters, *end) != nullptr)) {
    end = NextChar(end);
  }
  const std::size_t length = static_cast<std::size_t>(end - text);
  if (!Fits(length, capacity)) {
    if (capacity > 0) piece[0] = '\0';
    return end;
  }
  std::memmove(piece, text, length);
  piece[length] = '\0';
  return end;
}

std::int32_t CommandLineForm(char* path, std::size_t capacity) {
  const std::size_t length = std::strlen(path);
  if (length >= 2 && path[0] == '"' && path[length - 1] == '"') return 1;
  if (std::strpbrk(path, " \t") == nullptr) return 1;
  if (!Fits(length + 2, capacity)) return 0;
  // The NUL is not moved, so it is written again after the closing quote. A path of 6 bytes such
  // as "C:\A B" becomes 8 and needs a capacity of 9.
  std::memmove(path + 1, path, length);
  path[0] = '"';
  path[length + 1] = '"';
  path[length + 2] = '\0';
  return 1;
}

std::int32_t NormalizeCommandText(char* command) {
  // The end is trimmed first, so text of blanks alone is already empty when the start is sought,
  // and that search stops at the NUL.
  std::size_t length = std::strlen(command);
  while (length > 0 && IsBlank(command[length - 1])) --length;
  command[length] = '\0';
  std::size_t start = 0;
  while (IsBlank(command[start])) ++start;
  std::memmove(command, command + start, length - start + 1);
  return 1;
}

}  // namespace tavlek::cli::text
