#include "cli/console.h"

#include "system.h"

namespace tavlek::cli {
namespace {
constexpr std::size_t kWidestProgress = 78;
}  // namespace

void PrintLine(std::FILE* stream, const std::string& ansi) {
  const std::string text = sys::ConsoleFromAnsi(ansi) + "\n";
  std::fputs(text.c_str(), stream);
  std::fflush(stream);
}

Progress::Progress() : enabled_(sys::IsTerminal(stderr)) {}

void Progress::Show(const std::string& ansi) {
  if (!enabled_) return;
  std::string text = ansi.size() > kWidestProgress ? ansi.substr(0, kWidestProgress - 3) + "..." : ansi;
  std::fputs(("\r\033[K" + sys::ConsoleFromAnsi(text)).c_str(), stderr);
  std::fflush(stderr);
  shown_ = true;
}

void Progress::Clear() {
  if (!enabled_ || !shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace tavlek::cli
