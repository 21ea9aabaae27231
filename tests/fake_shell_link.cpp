/*
 * Stands in for the link object that the platform layer creates, so tests can see each setter,
 * load, save and release and can make chosen steps fail. While a FakeShellLinks lives, its Create
 * is the factory; the objects it makes are owned by the fake and expose two interfaces over one
 * shared content. Load and Save move that content through Parse and Serialize to a real file.
 * Logging and forced failures go through a file-wide pointer to the newest fake, so fakes must be
 * destroyed in the reverse order of their construction.
 */
#include "fake_shell_link.h"

#include <cstring>
#include <sstream>

#include "platform/files.h"

namespace tavlek::testing {
namespace {

using platform::ComResult;
using platform::InterfaceId;
using platform::kOk;
using platform::WideChar;

// Parse refuses a text whose first line is anything else, which is how a foreign file is told
// apart.
constexpr char kMagic[] = "fake shell link";

// Needed because the factory is a static function without an object. While one fake stands in for
// another, calls on the older one's objects are logged by the newer one too.
FakeShellLinks* current = nullptr;

// Test paths are ASCII.
std::string Narrow(const WideChar* wide) {
  // Characters from 0x80 up turn into a question mark, so a path that holds them would name
  // another file.
  std::string text;
  for (; *wide != 0; ++wide) text.push_back(*wide < 0x80 ? static_cast<char>(*wide) : '?');
  return text;
}

// Cuts text that is too long and still reports success: "Notepad" with a capacity of 4 gives
// "Not". Without any capacity the buffer is not touched.
ComResult CopyOut(const std::string& text, char* out, int capacity) {
  if (capacity <= 0) return platform::kInvalidArgument;
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
  return kOk;
}

// Writes one key and value a line, so values must not contain line breaks. An equals sign in a
// value does no harm, because Parse splits at the first one.
std::string Serialize(const FakeLinkContent& c) {
  std::ostringstream text;
  text << kMagic << "\npath=" << c.path << "\narguments=" << c.arguments
       << "\nworking_directory=" << c.working_directory << "\ndescription=" << c.description << "\nhotkey=" << c.hotkey
       << "\nshow_command=" << c.show_command << "\nicon_file=" << c.icon_file << "\nicon_index=" << c.icon_index
       << "\n";
  return text.str();
}

// Fills a local content and hands it over only at the end, so a refused text leaves the caller's
// content alone. Keys may come in any order, and a missing one keeps its default, such as 1 for
// show_command. An unknown key or a line without an equals sign refuses the whole text.
bool Parse(const std::string& text, FakeLinkContent* c) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kMagic) return false;
  FakeLinkContent parsed;
  while (std::getline(lines, line)) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) return false;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "path")
      parsed.path = value;
    else if (key == "arguments")
      parsed.arguments = value;
    else if (key == "working_directory")
      parsed.working_directory = value;
    else if (key == "description")
      parsed.description = value;
    else if (key == "hotkey")
      parsed.hotkey = static_cast<std::uint16_t>(std::stoul(value));
    else if (key == "show_command")
      parsed.show_command = std::stoi(value);
    else if (key == "icon_file")
      parsed.icon_file = value;
    else if (key == "icon_index")
      parsed.icon_index = std::stoi(value);
    else
      return false;
  }
  *c = parsed;
  return true;
}

template <typename... Args>
void Log(const char* name, const Args&... args) {
  std::ostringstream line;
  line << name << "(";
  // A call without arguments, such as the one in Create, never reads the separator, hence the
  // attribute.
  [[maybe_unused]] const char* separator = "";
  ((line << separator << args, separator = ", "), ...);
  line << ")";
  current->calls.push_back(line.str());
}

}  // namespace

// A new field has to be added here, in Serialize and in Parse alike, or it would be lost on disk
// or ignored by comparisons.
bool FakeLinkContent::operator==(const FakeLinkContent& o) const {
  return path == o.path && arguments == o.arguments && working_directory == o.working_directory &&
         description == o.description && hotkey == o.hotkey && show_command == o.show_command &&
         icon_file == o.icon_file && icon_index == o.icon_index;
}

// One link object: its content and its two interfaces, each counting its own
// references. Objects stay with the FakeShellLinks after their last release so
// that tests can look at them.
struct FakeShellLinks::Object {
  // Shared by both interfaces: what the setters of Link change here is what Save of Persist
  // writes.
  FakeLinkContent content;

  // Supplies the three basic calls for either interface. The count is signed and nothing is freed
  // at zero, so a release too many stays visible as a negative number. Release is logged and
  // AddRef is not.
  template <typename Interface>
  struct Counted : Interface {
    explicit Counted(Object* object, const char* name) : object(object), name(name) {}
    ComResult QueryInterface(InterfaceId id, void** out) override { return object->Query(id, out); }
    std::uint32_t AddRef() override { return static_cast<std::uint32_t>(++references); }
    std::uint32_t Release() override {
      Log("Release", name);
      return static_cast<std::uint32_t>(--references);
    }
    Object* object;
    const char* name;
    // Starts at zero; Create and Query add the first reference when they hand the interface out.
    int references = 0;
  };

  // The setters are logged and the getters are not, so reading a link back does not disturb a
  // test's expected list of calls.
  struct Link : Counted<platform::ShellLink> {
    using Counted::Counted;
    FakeLinkContent& c() { return object->content; }
    ComResult GetPath(char* out, int capacity, std::uint32_t) override { return CopyOut(c().path, out, capacity); }
    ComResult SetPath(const char* path) override { return Set("SetPath", &c().path, path); }
    ComResult GetArguments(char* out, int capacity) override { return CopyOut(c().arguments, out, capacity); }
    ComResult SetArguments(const char* arguments) override { return Set("SetArguments", &c().arguments, arguments); }
    ComResult GetWorkingDirectory(char* out, int capacity) override {
      return CopyOut(c().working_directory, out, capacity);
    }
    ComResult SetWorkingDirectory(const char* directory) override {
      return Set("SetWorkingDirectory", &c().working_directory, directory);
    }
    ComResult GetDescription(char* out, int capacity) override { return CopyOut(c().description, out, capacity); }
    ComResult SetDescription(const char* description) override {
      return Set("SetDescription", &c().description, description);
    }
    ComResult GetHotkey(std::uint16_t* hotkey) override {
      *hotkey = c().hotkey;
      return kOk;
    }
    ComResult SetHotkey(std::uint16_t hotkey) override {
      Log("SetHotkey", hotkey);
      c().hotkey = hotkey;
      return kOk;
    }
    ComResult GetShowCmd(int* show_command) override {
      *show_command = c().show_command;
      return kOk;
    }
    ComResult SetShowCmd(int show_command) override {
      Log("SetShowCmd", show_command);
      c().show_command = show_command;
      return kOk;
    }
    ComResult GetIconLocation(char* out, int capacity, int* index) override {
      *index = c().icon_index;
      return CopyOut(c().icon_file, out, capacity);
    }
    ComResult SetIconLocation(const char* icon_file, int index) override {
      Log("SetIconLocation", icon_file, index);
      c().icon_file = icon_file;
      c().icon_index = index;
      return kOk;
    }
    ComResult Resolve(platform::WindowHandle owner, std::uint32_t flags) override {
      Log("Resolve", owner, flags);
      // The hook runs before the result is read, so it may also change fail.resolve for this very
      // call.
      if (current->during_resolve) current->during_resolve();
      return current->fail.resolve;
    }

   private:
    static ComResult Set(const char* name, std::string* field, const char* value) {
      Log(name, value);
      *field = value;
      return kOk;
    }
  };

  struct Persist : Counted<platform::PersistFile> {
    using Counted::Counted;
    // Tries the forced failure first, then the file, then its form, and replaces the content only
    // once all three have passed.
    ComResult Load(const WideChar* path, std::uint32_t mode) override {
      Log("Load", Narrow(path), mode);
      if (current->fail.load != kOk) return current->fail.load;
      std::vector<unsigned char> bytes;
      if (!platform::ReadWholeFile(Narrow(path).c_str(), &bytes)) return platform::kFileNotFound;
      FakeLinkContent loaded;
      if (!Parse(std::string(bytes.begin(), bytes.end()), &loaded)) return platform::kFail;
      object->content = loaded;
      return kOk;
    }
    ComResult Save(const WideChar* path, bool remember) override {
      // A bool would be logged as 1 or 0, so it is spelled out. The flag has no other effect.
      Log("Save", Narrow(path), remember ? "true" : "false");
      // Leaves before the file is opened, so a forced failure keeps the old file intact.
      if (current->fail.save != kOk) return current->fail.save;
      return WriteLinkFile(Narrow(path), object->content) ? kOk : platform::kPathNotFound;
    }
  };

  // Both interfaces keep a pointer back to this object, so it must not move once it is built.
  Link link{this, "IShellLinkA"};
  Persist persist{this, "IPersistFile"};

  // An id other than kPersistFile gets the link interface. The out pointer is cleared before a
  // forced failure, and a success adds one reference that the caller has to release.
  ComResult Query(InterfaceId id, void** out) {
    const bool persist_wanted = id == InterfaceId::kPersistFile;
    Log("QueryInterface", persist_wanted ? "IPersistFile" : "IShellLinkA");
    *out = nullptr;
    if (current->fail.query_interface != kOk) return current->fail.query_interface;
    if (persist_wanted) {
      persist.AddRef();
      *out = static_cast<platform::PersistFile*>(&persist);
    } else {
      link.AddRef();
      *out = static_cast<platform::ShellLink*>(&link);
    }
    return kOk;
  }
};

// The former fake is saved in the initializer, before the pointer is overwritten in the body.
FakeShellLinks::FakeShellLinks() : previous_fake_(current) {
  current = this;
  previous_factory_ = platform::ReplaceShellLinkFactory(&FakeShellLinks::Create);
}

// Link pointers handed out by this fake end here as well, because it owns their objects.
FakeShellLinks::~FakeShellLinks() {
  platform::ReplaceShellLinkFactory(previous_factory_);
  current = previous_fake_;
}

ComResult FakeShellLinks::Create(platform::ShellLink** out) {
  Log("CoCreateInstance");
  *out = nullptr;
  if (current->fail.create != kOk) return current->fail.create;
  // Held by pointer, so the growth of the vector moves no object while callers still hold its
  // interfaces.
  current->objects_.push_back(std::make_unique<Object>());
  Object& object = *current->objects_.back();
  object.link.AddRef();
  *out = &object.link;
  return kOk;
}

std::vector<std::string> FakeShellLinks::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> matching;
  for (const std::string& call : calls) {
    // A bare prefix match, so "Set" finds all setters. A prefix longer than the call does not
    // match.
    if (call.compare(0, prefix.size(), prefix) == 0) matching.push_back(call);
  }
  return matching;
}

// This is a sum, so a count of 1 and one of -1 add up to 0; AnyOverRelease tells that case from a
// balanced one.
int FakeShellLinks::LiveReferences() const {
  int live = 0;
  for (const auto& object : objects_) live += object->link.references + object->persist.references;
  return live;
}

bool FakeShellLinks::AnyOverRelease() const {
  for (const auto& object : objects_) {
    if (object->link.references < 0 || object->persist.references < 0) return true;
  }
  return false;
}

const FakeLinkContent& FakeShellLinks::content(int object) const {
  // at() throws for an index without an object, which ends the test with a message rather than a
  // wild read.
  return objects_.at(object)->content;
}

// Uses no fake state, so a test can prepare files before a fake exists. Save goes through it too.
bool FakeShellLinks::WriteLinkFile(const std::string& path, const FakeLinkContent& content) {
  const std::string text = Serialize(content);
  return platform::WriteWholeFile(path.c_str(), std::vector<unsigned char>(text.begin(), text.end()));
}

bool FakeShellLinks::ReadLinkFile(const std::string& path, FakeLinkContent* content) {
  std::vector<unsigned char> bytes;
  return platform::ReadWholeFile(path.c_str(), &bytes) && Parse(std::string(bytes.begin(), bytes.end()), content);
}

}  // namespace tavlek::testing
