// The pure text work of one call: hotkey parsing, the command-line cut and
// path composition. These
// touch no file (the host's path services are string work too).
#include <benchmark/benchmark.h>

#include <cstring>

#include "folders/group_paths.h"
#include "hotkey/hotkey_parser.h"
#include "items/command_line.h"

namespace {

// The parser upper-cases the text in place; after the first call the text is
// upper case already, which costs the same to convert again.
void BM_ParseHotkeyText(benchmark::State& state, const char* hotkey_text) {
  char text[64];
  std::strcpy(text, hotkey_text);
  char value[16] = "";
  for (auto _ : state) {
    benchmark::DoNotOptimize(tavlek::hotkey::ParseHotkeyText(text, value));
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_ParseHotkeyText, two_modifiers, "ctrl+alt+f5");
BENCHMARK_CAPTURE(BM_ParseHotkeyText, spaced_named_key, "Ctrl + Shift + Page Down");
BENCHMARK_CAPTURE(BM_ParseHotkeyText, three_modifiers_keypad, "ctrl+alt+shift+num 5");
BENCHMARK_CAPTURE(BM_ParseHotkeyText, refused, "alt+ctrl+f5");

void BM_SplitCommandLine(benchmark::State& state, const char* command_line) {
  char program[tavlek::items::kCommandBufferSize];
  char arguments[tavlek::items::kCommandBufferSize];
  for (auto _ : state) {
    benchmark::DoNotOptimize(tavlek::items::SplitCommandLine(command_line, program, arguments));
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_SplitCommandLine, unquoted, "C:\\APP\\SETUP.EXE /S /V");
BENCHMARK_CAPTURE(BM_SplitCommandLine, quoted, "\"C:\\Program Files\\Bench Tools\\tool.exe\" /open readme.txt");
BENCHMARK_CAPTURE(BM_SplitCommandLine, no_arguments, "C:\\WINDOWS\\NOTEPAD.EXE");

void BM_ComposeGroupPaths(benchmark::State& state, const char* group, const char* item) {
  char folder[tavlek::folders::kPathBufferSize];
  char link[tavlek::folders::kPathBufferSize];
  for (auto _ : state) {
    benchmark::DoNotOptimize(tavlek::folders::ComposeGroupPaths(group, item, folder, link));
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_ComposeGroupPaths, nested_group, "Accessories\\Games", "Solitaire");
BENCHMARK_CAPTURE(BM_ComposeGroupPaths, programs_folder_lnk_item, "", "Notepad.lnk");
BENCHMARK_CAPTURE(BM_ComposeGroupPaths, full_path_group, "C:\\Apps\\Tools", "Editor");

}  // namespace
