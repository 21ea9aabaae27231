#include "cli/console.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host-services/system.h"

namespace tavlek::cli {
namespace {
constexpr std::size_t kWidestProgress = 78;
constexpr char kErrorColour[] = "\033[1;31m";
constexpr char kWarningColour[] = "\033[1;35m";
constexpr char kPlain[] = "\033[0m";

std::string Coloured(bool coloured, const char* colour, const std::string& text) {
  return coloured ? colour + text + kPlain : text;
}

}  // namespace

bool ColourWanted(std::FILE* stream) {
  // An empty NO_COLOR counts as not set; any other value turns colour off before the terminal is
  // asked.
  const char* no_colour = std::getenv("NO_COLOR");
  if (no_colour != nullptr && *no_colour != '\0') return false;
  return sys::TerminalShowsColour(stream);
}

void PrintError(const std::string& ansi) {
  PrintLine(stderr, Coloured(ColourWanted(stderr), kErrorColour, "tavlek:") + " " + ansi);
}

void PrintWarning(const std::string& ansi, const std::string& place) {
  const bool coloured = ColourWanted(stderr);
  const std::string warning = Coloured(coloured, kWarningColour, "warning:");
  PrintLine(stderr, Coloured(coloured, kWarningColour, "tavlek:") + " " + (place.empty() ? "" : place + " ") + warning +
                        " " + ansi);
}

std::string FilePlace(const std::string& file, int line, std::size_t column) {
  return file + ":" + std::to_string(line) + ":" + (column == 0 ? "" : std::to_string(column) + ":");
}

namespace {

std::string& OutputFailureText() {
  static std::string failure;
  return failure;
}

}  // namespace

const std::string& OutputFailure() {
  return OutputFailureText();
}

void PrintRaw(std::FILE* stream, const std::string& text) {
  std::fputs(text.c_str(), stream);
  FlushOutput(stream);
}

void FlushOutput(std::FILE* stream) {
  // A buffered write that failed leaves the stream's error flag; the flush
  // tries again, and its errno is the reason.
  if (std::fflush(stream) == 0 && std::ferror(stream) == 0) return;
  if (stream == stdout && OutputFailureText().empty()) OutputFailureText() = std::strerror(errno);
}

void PrintLine(std::FILE* stream, const std::string& ansi) {
  PrintRaw(stream, sys::ConsoleFromAnsi(ansi) + "\n");
}

void PrintLines(std::FILE* stream, const std::vector<std::string>& ansi_lines) {
  for (const std::string& line : ansi_lines) {
    const std::string text = sys::ConsoleFromAnsi(line);
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
  }
  FlushOutput(stream);
}

// The choice is made once, here. When it is false, Show and Clear do nothing for the object's
// whole life.
Progress::Progress(bool wanted) : enabled_(wanted && sys::IsTerminal(stderr)) {}

void Progress::Show(const std::string& ansi) {
  if (!enabled_) return;
  // The limit counts bytes of the ANSI text: 100 bytes become the first 75 and "...", which is 78
  // again.
  std::string text = ansi.size() > kWidestProgress ? ansi.substr(0, kWidestProgress - 3) + "..." : ansi;
  // The carriage return goes back to the line's start and the escape code erases the rest, so a
  // shorter text leaves nothing of a longer one.
  std::fputs(("\r\033[K" + sys::ConsoleFromAnsi(text)).c_str(), stderr);
  std::fflush(stderr);
  shown_ = true;
}

void Progress::Clear() {
  // Without a shown line nothing is erased, so repeated calls, and the one in the destructor, do
  // no harm to other output.
  if (!enabled_ || !shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace tavlek::cli
