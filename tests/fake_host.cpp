/*
 * Puts a table of plain functions in front of one FakeHost object, so code that calls through the
 * table can be watched and steered by a test. The slot routines have no object argument, so they
 * find their host through one file-wide pointer that the constructor sets; a FakeHost must
 * therefore live for as long as its table is in use. Each routine logs the call first and then
 * answers from a replaceable knob, from the in-memory lists and counters, or with simple string
 * work. The constructor gives the knobs their default answers and fills the table, and the query
 * methods at the end filter the log by name.
 */
#include "fake_host.h"

#include <cctype>
#include <cstring>
#include <sstream>

namespace tavlek::testing {
namespace {

// The newest FakeHost wins: the constructor overwrites this without keeping the former value. It
// is null before the first host and after the current one is destroyed.
FakeHost* current_host = nullptr;

// Streaming a null char pointer is undefined, so text arguments pass through here before they are
// logged.
std::string Text(const char* text) {
  return text == nullptr ? "<null>" : text;
}

// Builds a log line from a name and any streamable arguments: Call("RemoveFolderTree", "C:\A", 1)
// gives "RemoveFolderTree(C:\A, 1)". CallsTo and CallNames depend on the name being followed
// directly by the parenthesis.
template <typename... Args>
std::string Call(const char* name, const Args&... args) {
  std::ostringstream line;
  line << name << "(";
  // Empty for the first argument; the fold then sets it to a comma and a space for the ones after
  // it.
  const char* separator = "";
  ((line << separator << args, separator = ", "), ...);
  line << ")";
  return line.str();
}

FakeHost& H() {
  return FakeHost::Current();
}

// Copies the terminator too, so the buffer needs text.size() + 1 bytes; no capacity is passed in,
// which leaves that to the caller.
const char* CopyOut(char* buffer, const std::string& text) {
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return buffer;
}

const char* LastBackslash(const char* text) {
  return std::strrchr(text, '\\');
}

int32_t TAVLEK_CALL RemoveFolderTree(const char* folder, int32_t one) {
  H().Log(Call("RemoveFolderTree", Text(folder), one));
  return H().remove_folder_tree(folder);
}
TavlekHandle TAVLEK_CALL ListingOpen(TavlekHandle scratch, const char* pattern, int32_t kind) {
  H().Log(Call("ListingOpen", scratch, Text(pattern), kind));
  const TavlekHandle listing = H().listing_open(pattern);
  // A zero handle means that the open failed, and it must not count as open, or a test that
  // compares opens with closes would see one too many.
  if (listing != 0) {
    ++H().open_listings;
    H().listing_position = 0;
  }
  return listing;
}
int32_t TAVLEK_CALL ListingClose(TavlekHandle listing) {
  H().Log(Call("ListingClose", listing));
  // Counts down whatever the handle is, so a close without a matching open shows as a negative
  // count.
  --H().open_listings;
  return 1;
}
// Yields the next entry and moves on, or returns null at the end with the buffer untouched. The
// position belongs to the host, not to a handle, so two listings open at once would share it.
const char* NextEntry(char* entry) {
  FakeHost& host = H();
  if (host.listing_position >= host.listing_entries.size()) return nullptr;
  return CopyOut(entry, host.listing_entries[host.listing_position++]);
}
const char* TAVLEK_CALL ListingFirst(TavlekHandle listing, char* entry) {
  H().Log(Call("ListingFirst", listing));
  // Starting over here lets a caller walk the same listing twice.
  H().listing_position = 0;
  return NextEntry(entry);
}
const char* TAVLEK_CALL ListingNext(TavlekHandle listing, char* entry) {
  H().Log(Call("ListingNext", listing));
  return NextEntry(entry);
}
TavlekHandle TAVLEK_CALL WindowForHandle(TavlekHandle caller) {
  H().Log(Call("WindowForHandle", caller));
  return H().window_for_handle(caller);
}
TavlekHandle TAVLEK_CALL StringListCreate(int32_t zero) {
  H().Log(Call("StringListCreate", zero));
  return H().string_list_create();
}
// The pointer returned points into the list's own storage, so it holds only until that list is
// appended to or destroyed. An unknown handle gets an empty list through operator[] and so yields
// null.
const char* TAVLEK_CALL StringListCurrent(TavlekHandle list) {
  H().Log(Call("StringListCurrent", list));
  // The override decides alone once it is set, even when it answers null.
  if (H().string_list_current_override) return H().string_list_current_override(list);
  FakeHost::StringList& entries = H().lists[list];
  if (entries.current >= entries.entries.size()) return nullptr;
  return entries.entries[entries.current].c_str();
}
int32_t TAVLEK_CALL StringListDestroy(TavlekHandle list) {
  H().Log(Call("StringListDestroy", list));
  H().lists.erase(list);
  // Recorded even if the handle was not in the map, so a list destroyed twice appears twice.
  H().destroyed_lists.push_back(list);
  return 1;
}
int32_t TAVLEK_CALL StringListRewind(TavlekHandle list) {
  H().Log(Call("StringListRewind", list));
  H().lists[list].current = 0;
  return 1;
}
// Asks the knob first, so a refused append leaves the list as it was. The current position does
// not move. The text must not be null, although the log line would cope with that.
int32_t TAVLEK_CALL StringListAppend(TavlekHandle list, const char* text) {
  H().Log(Call("StringListAppend", list, Text(text)));
  if (H().string_list_append(text) == 0) return 0;
  H().lists[list].entries.emplace_back(text);
  return 1;
}
int32_t TAVLEK_CALL StringListAdvance(TavlekHandle list) {
  H().Log(Call("StringListAdvance", list));
  FakeHost::StringList& entries = H().lists[list];
  // Adding one to the position, rather than taking one from the size, keeps an empty list from
  // wrapping round. With two entries the first call moves from 0 to 1, and the second returns 0
  // and stays on the last entry.
  if (entries.current + 1 >= entries.entries.size()) return 0;
  ++entries.current;
  return 1;
}
int32_t TAVLEK_CALL RecordEvent(int32_t code, const char* group, const char* item, int32_t a, int32_t b) {
  H().Log(Call("RecordEvent", code, Text(group), Text(item), a, b));
  // The flag keeps a null item apart from an empty one, since both are stored as empty text. A
  // null group is stored as "<null>", and the last two arguments appear in the log alone.
  H().events.push_back({code, Text(group), item != nullptr, item == nullptr ? "" : item});
  return 1;
}
int32_t TAVLEK_CALL JoinPath(char* link, const char* folder, const char* item) {
  H().Log(Call("JoinPath", Text(folder), Text(item)));
  // No separator is added, so the folder must already end in a backslash: "C:\Apps\" and "Run"
  // give "C:\Apps\Run". Joining in a separate string also lets the output buffer be the folder
  // buffer.
  std::string joined = std::string(folder) + item;
  CopyOut(link, joined);
  return 1;
}
int32_t TAVLEK_CALL CreateFolder(const char* folder) {
  H().Log(Call("CreateFolder", Text(folder)));
  return H().create_folder(folder);
}
int32_t TAVLEK_CALL LastPathComponent(const char* folder, char* out) {
  H().Log(Call("LastPathComponent", Text(folder)));
  // Trailing backslashes go first, or the last component would be empty: "C:\Apps\Games\" gives
  // "Games". A path without a backslash is returned whole.
  std::string path = folder;
  while (!path.empty() && path.back() == '\\') path.pop_back();
  const auto slash = path.rfind('\\');
  CopyOut(out, slash == std::string::npos ? path : path.substr(slash + 1));
  return 1;
}
int32_t TAVLEK_CALL SetTrailingBackslash(char* path, int32_t one) {
  H().Log(Call("SetTrailingBackslash", Text(path), one));
  const std::size_t length = std::strlen(path);
  // An empty path becomes a single backslash. The buffer needs one spare byte whenever the
  // backslash is missing.
  if (length == 0 || path[length - 1] != '\\') std::strcat(path, "\\");
  return 1;
}
// Copies the text up to the first delimiter and returns a pointer to that delimiter, not past it:
// "a;b" cut at ";" gives the piece "a" and returns ";b". Without a delimiter the result points at
// the terminator.
const char* TAVLEK_CALL TakePiece(const char* text, char* piece, const char* delimiters) {
  H().Log(Call("TakePiece", Text(text), Text(delimiters)));
  const std::size_t length = std::strcspn(text, delimiters);
  std::memcpy(piece, text, length);
  piece[length] = '\0';
  return text + length;
}
int32_t TAVLEK_CALL FileExtension(const char* item, char* out) {
  H().Log(Call("FileExtension", Text(item)));
  const char* dot = std::strrchr(item, '.');
  const char* slash = LastBackslash(item);
  // A dot counts only after the last backslash, so "Games.old\Run" has no extension. The dot
  // itself is left out: "Readme.txt" gives "txt".
  CopyOut(out, dot != nullptr && (slash == nullptr || dot > slash) ? dot + 1 : "");
  return 1;
}
int32_t TAVLEK_CALL HasDrive(const char* group) {
  H().Log(Call("HasDrive", Text(group)));
  return H().has_drive(group);
}
int32_t TAVLEK_CALL FolderIsEmpty(const char* folder) {
  H().Log(Call("FolderIsEmpty", Text(folder)));
  return H().folder_is_empty(folder);
}
int32_t TAVLEK_CALL FolderExists(const char* folder) {
  H().Log(Call("FolderExists", Text(folder)));
  return H().folder_exists(folder);
}
int32_t TAVLEK_CALL DeletionVeto(const char* group_or_folder) {
  H().Log(Call("DeletionVeto", Text(group_or_folder)));
  return H().deletion_veto(group_or_folder);
}
int32_t TAVLEK_CALL CommandLineForm(char* folder) {
  // Logged before the knob rewrites the buffer in place, so the log shows the text as the caller
  // passed it.
  H().Log(Call("CommandLineForm", Text(folder)));
  H().command_line_form(folder);
  return 1;
}
int32_t TAVLEK_CALL RemoveFolder(const char* folder) {
  H().Log(Call("RemoveFolder", Text(folder)));
  return H().remove_folder(folder);
}
int32_t TAVLEK_CALL RemoveTrailingBackslash(char* folder) {
  H().Log(Call("RemoveTrailingBackslash", Text(folder)));
  const std::size_t length = std::strlen(folder);
  // Takes off one backslash at most, and an empty string stays as it is.
  if (length > 0 && folder[length - 1] == '\\') folder[length - 1] = '\0';
  return 1;
}
int32_t TAVLEK_CALL NormalizeCommandText(char* command) {
  H().Log(Call("NormalizeCommandText", Text(command)));
  H().normalize_command_text(command);
  return 1;
}
int32_t TAVLEK_CALL SetHostOption(int32_t option, int32_t value) {
  H().Log(Call("SetHostOption", option, value));
  // Must be read before the new value is stored. An option that was never set reads as 0, because
  // operator[] creates it.
  const int32_t previous = H().options[option];
  H().options[option] = value;
  return previous;
}
int32_t TAVLEK_CALL ReadRegistryString(uint32_t root, const char* key, const char* value, int32_t* out1, int32_t* out2,
                                       char* buffer) {
  // Addresses differ from run to run, so the two out pointers are logged as "place" or "<null>" to
  // keep the line comparable. Neither of them is written to.
  H().Log(Call("ReadRegistryString", root, Text(key), Text(value), out1 != nullptr ? "place" : "<null>",
               out2 != nullptr ? "place" : "<null>"));
  return H().read_registry_string(buffer);
}
int32_t TAVLEK_CALL RegistryAvailable(intptr_t a, intptr_t b) {
  H().Log(Call("RegistryAvailable", a, b));
  return H().registry_available(a, b);
}
TavlekHandle TAVLEK_CALL ScratchCreate(int32_t size, int32_t flags) {
  H().Log(Call("ScratchCreate", size, flags));
  ++H().live_scratch_blocks;
  // The same handle each time; the count of live blocks is what shows whether creates and releases
  // balance.
  return 7;
}
int32_t TAVLEK_CALL ScratchRelease(TavlekHandle scratch) {
  H().Log(Call("ScratchRelease", scratch));
  --H().live_scratch_blocks;
  return 1;
}

}  // namespace

// Needs a living host, because the pointer is dereferenced without a check.
FakeHost& FakeHost::Current() {
  return *current_host;
}

FakeHost::FakeHost() {
  current_host = this;
  remove_folder_tree = [](const char*) { return 0; };
  // Creating succeeds by default while folder_exists goes on answering 0; a test that needs the
  // two to agree must replace both knobs.
  create_folder = [](const char*) { return 1; };
  folder_exists = [](const char*) { return 0; };
  folder_is_empty = [](const char*) { return 1; };
  remove_folder = [](const char*) { return 1; };
  deletion_veto = [](const char*) { return 0; };
  has_drive = [](const char* group) {
    // The second character is read only after a letter was found, so an empty group never reads
    // past its terminator. "C:\Apps" gives 1 and "\Apps" gives 0.
    return std::isalpha(static_cast<unsigned char>(group[0])) && group[1] == ':' ? 1 : 0;
  };
  command_line_form = [](char* folder) {
    if (std::strchr(folder, ' ') == nullptr) return;
    // The quoted copy is built apart because it overwrites its own source. It is two characters
    // longer, so the caller's buffer needs that room.
    const std::string quoted = "\"" + std::string(folder) + "\"";
    std::memcpy(folder, quoted.c_str(), quoted.size() + 1);
  };
  // Does nothing, but has to be set: calling an empty std::function throws. The override for the
  // current list entry may stay empty because it is tested before use.
  normalize_command_text = [](char*) {};
  window_for_handle = [](TavlekHandle caller) { return caller; };
  registry_available = [](intptr_t, intptr_t) { return 1; };
  read_registry_string = [](char*) { return 0; };
  string_list_create = [this] {
    const TavlekHandle handle = next_list_handle++;
    // operator[] is used for its effect of creating the empty list.
    lists[handle];
    return handle;
  };
  string_list_append = [](const std::string&) { return 1; };
  listing_open = [](const char*) { return TavlekHandle{5}; };

  table_.RemoveFolderTree = &RemoveFolderTree;
  table_.ListingOpen = &ListingOpen;
  table_.ListingClose = &ListingClose;
  table_.ListingFirst = &ListingFirst;
  table_.ListingNext = &ListingNext;
  // The two probe values differ so that the log shows their order: they print as 8738 here and
  // 4369 below.
  table_.ProbeValueB = 0x2222;
  table_.ProbeValueA = 0x1111;
  table_.WindowForHandle = &WindowForHandle;
  table_.StringListCreate = &StringListCreate;
  table_.StringListCurrent = &StringListCurrent;
  table_.StringListDestroy = &StringListDestroy;
  table_.StringListRewind = &StringListRewind;
  table_.StringListAppend = &StringListAppend;
  table_.StringListAdvance = &StringListAdvance;
  table_.RecordEvent = &RecordEvent;
  table_.Unused15 = nullptr;
  table_.JoinPath = &JoinPath;
  table_.CreateFolder = &CreateFolder;
  table_.LastPathComponent = &LastPathComponent;
  table_.SetTrailingBackslash = &SetTrailingBackslash;
  table_.TakePiece = &TakePiece;
  table_.FileExtension = &FileExtension;
  table_.HasDrive = &HasDrive;
  table_.FolderIsEmpty = &FolderIsEmpty;
  table_.FolderExists = &FolderExists;
  table_.DeletionVeto = &DeletionVeto;
  table_.CommandLineForm = &CommandLineForm;
  table_.RemoveFolder = &RemoveFolder;
  table_.RemoveTrailingBackslash = &RemoveTrailingBackslash;
  table_.NormalizeCommandText = &NormalizeCommandText;
  table_.SetHostOption = &SetHostOption;
  table_.ReadRegistryString = &ReadRegistryString;
  table_.RegistryAvailable = &RegistryAvailable;
  table_.ScratchCreate = &ScratchCreate;
  table_.ScratchRelease = &ScratchRelease;
}

FakeHost::~FakeHost() {
  // A newer host may have taken over in the meantime, and it must stay in force when an older one
  // goes.
  if (current_host == this) current_host = nullptr;
}

std::vector<std::string> FakeHost::CallsTo(const std::string& name) const {
  std::vector<std::string> matching;
  for (const std::string& call : calls) {
    // The parenthesis is part of the comparison, so "RemoveFolder" does not pick up calls to
    // "RemoveFolderTree".
    if (call.compare(0, name.size() + 1, name + "(") == 0) matching.push_back(call);
  }
  return matching;
}

std::vector<std::string> FakeHost::CallNames() const {
  std::vector<std::string> names;
  for (const std::string& call : calls) names.push_back(call.substr(0, call.find('(')));
  return names;
}

}  // namespace tavlek::testing
