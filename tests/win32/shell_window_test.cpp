// Showing a group's folder with real windows and a real program start. Window
// captions are unique to this process: FindWindowA sees the windows of every
// process in the Wine prefix.
#include <windows.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "library_fixture.h"

namespace tavlek::testing {
namespace {

constexpr char kFolderWindowClass[] = "CabinetWClass";

std::string UniqueName(const char* what) {
  static int counter = 0;
  return std::string("Tavlek") + what + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
}

class ShellWindowTest : public LibraryTest {
 protected:
  ShellWindowTest() {
    host.folder_exists = [](const char*) { return 1; };
  }
};

// A top-level window of the shell's folder-window class, hidden at first.
class FolderWindow {
 public:
  explicit FolderWindow(const std::string& caption) {
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.hInstance = GetModuleHandleA(/*lpModuleName=*/nullptr);
    window_class.lpszClassName = kFolderWindowClass;
    RegisterClassA(&window_class);  // fails harmlessly when already registered
    window_ = CreateWindowExA(/*dwExStyle=*/0, kFolderWindowClass, caption.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, /*nWidth=*/400, /*nHeight=*/300,
                              /*hWndParent=*/nullptr, /*hMenu=*/nullptr, window_class.hInstance,
                              /*lpParam=*/nullptr);
  }
  ~FolderWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
  }
  FolderWindow(const FolderWindow&) = delete;
  FolderWindow& operator=(const FolderWindow&) = delete;

  HWND handle() const { return window_; }

 private:
  HWND window_ = nullptr;
};

TEST_F(ShellWindowTest, AnOpenFolderWindowIsShownAsTheShowTypeSaysAndNothingIsStarted) {
  const std::string title = UniqueName("Window");
  const std::string group = "Accessories\\" + title;
  const FolderWindow window(title);
  ASSERT_NE(window.handle(), nullptr) << "windows need the null graphics driver (tools/wine-env.sh)";
  BindAndResolve();

  const struct {
    std::int32_t show_type;
    bool hide_first;
    bool visible, zoomed, iconic;
  } steps[] = {
      {1, false, true, false, false},  // shown
      {3, false, true, true, false},   // maximised
      {6, false, true, false, true},   // minimised
      {9, false, true, true, false},   // restored to what it was before
      {5, false, true, false, false},  // normal
      {9, true, true, false, false},   // the restore command shows a hidden window
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.show_type);
    if (step.hide_first) ShowWindow(window.handle(), SW_HIDE);
    EXPECT_EQ(TavlekShow(0, group.c_str(), step.show_type), 1);
    EXPECT_EQ(IsWindowVisible(window.handle()) != FALSE, step.visible);
    EXPECT_EQ(IsZoomed(window.handle()) != FALSE, step.zoomed);
    EXPECT_EQ(IsIconic(window.handle()) != FALSE, step.iconic);
  }
  EXPECT_FALSE(host.WasCalled("CommandLineForm"));
}

TEST_F(ShellWindowTest, ARefusedShowTypeLeavesAnOpenWindowAlone) {
  const std::string title = UniqueName("Refused");
  const FolderWindow window(title);
  ASSERT_NE(window.handle(), nullptr);
  BindAndResolve();
  for (const std::int32_t show_type : {0, 2, 4, 7, 8, 10, -1}) {
    SCOPED_TRACE(show_type);
    EXPECT_EQ(TavlekShow(0, title.c_str(), show_type), 0);
    EXPECT_FALSE(IsWindowVisible(window.handle()));
    EXPECT_FALSE(IsZoomed(window.handle()));
    EXPECT_FALSE(IsIconic(window.handle()));
  }
  EXPECT_FALSE(host.WasCalled("CommandLineForm"));
}

// The stand-in Explorer built next to this program, and what it records.
class StubExplorer {
 public:
  StubExplorer() : record_(RecordPath()) {
    DeleteFileA(record_.c_str());
    SetEnvironmentVariableA("TAVLEK_STUB_EXPLORER_RECORD", record_.c_str());
  }
  ~StubExplorer() {
    SetEnvironmentVariableA("TAVLEK_STUB_EXPLORER_RECORD", /*lpValue=*/nullptr);
    DeleteFileA(record_.c_str());
  }
  StubExplorer(const StubExplorer&) = delete;
  StubExplorer& operator=(const StubExplorer&) = delete;

  static bool IsInPlace() {
    char program[MAX_PATH];
    const DWORD length = GetModuleFileNameA(/*hModule=*/nullptr, program, sizeof program);
    std::string path(program, length);
    path = path.substr(0, path.find_last_of('\\') + 1) + "explorer.exe";
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  struct Run {
    int show_command = -2;
    std::string command_line;
  };

  // Waits for the run's record, then ends the stub by its id if it has not
  // ended by itself.
  Run Wait() const {
    // Polled until it reads whole: under Wine the moved-in file can be seen a
    // moment before its contents can be read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    unsigned long process_id = 0;
    Run run;
    while (!ReadRecord(&process_id, &run) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EndProcess(process_id);
    DeleteFileA(record_.c_str());
    return run;
  }

 private:
  bool ReadRecord(unsigned long* process_id, Run* run) const {
    std::ifstream in(record_, std::ios::binary);
    if (!(in >> *process_id >> run->show_command)) return false;
    in.ignore(1);
    std::getline(in, run->command_line, '\0');
    return true;
  }

  static std::string RecordPath() {
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + UniqueName("StubExplorer") + ".txt";
  }

  static void EndProcess(unsigned long process_id) {
    if (process_id == 0) return;
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, /*bInheritHandle=*/FALSE, process_id);
    if (process == nullptr) return;  // ended already
    if (WaitForSingleObject(process, /*dwMilliseconds=*/10000) != WAIT_OBJECT_0) {
      TerminateProcess(process, /*uExitCode=*/1);
    }
    CloseHandle(process);
  }

  std::string record_;
};

TEST_F(ShellWindowTest, WithoutAnOpenWindowExplorerIsStartedOnTheFolderWithTheMatchingShowCommand) {
  ASSERT_TRUE(StubExplorer::IsInPlace()) << "the stand-in explorer.exe is missing: the real one would start";
  const std::string group = UniqueName("NoWindow");
  BindAndResolve();
  const struct {
    std::int32_t show_type;
    int show_command;
  } cases[] = {{1, SW_SHOW}, {3, SW_SHOWMAXIMIZED}, {5, SW_SHOWNORMAL}, {6, SW_SHOWMINIMIZED}, {9, SW_SHOWNORMAL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.show_type);
    const StubExplorer explorer;
    host.calls.clear();
    ASSERT_EQ(TavlekShow(0, group.c_str(), c.show_type), 1);
    const StubExplorer::Run run = explorer.Wait();
    EXPECT_EQ(run.show_command, c.show_command);
    EXPECT_EQ(run.command_line, "explorer.exe \"C:\\windows\\Start Menu\\Programs\\" + group + "\"");
    EXPECT_EQ(host.CallsTo("CommandLineForm"),
              std::vector<std::string>{"CommandLineForm(C:\\windows\\Start Menu\\Programs\\" + group + ")"});
  }
}

}  // namespace
}  // namespace tavlek::testing
