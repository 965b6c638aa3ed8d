#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <variant>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kFileVersion = 1;
constexpr const char* kFileName = "prefs.json";
constexpr const char* kTempName = "prefs.json.tmp";
constexpr const char* kAppFolder = "runner-race";
constexpr int kMaxCorruptCopies = 10000;  // prefs.json.corrupt-1 ... before giving up on a name

// JSON has no non-finite numbers; such floats are stored as these strings.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

using Value = std::variant<int, float, std::string>;

struct Store {
  Store() {
    // Log keeps its sinks in function-local statics; touching them now makes them outlive this
    // store, whose destructor may log while saving at exit.
    LogCapture touch;
  }
  ~Store();

  std::map<std::string, Value, std::less<>> values;
  fs::path dir;
  bool opened = false;
  bool memoryOnly = false;
  bool dirty = false;
  // Set when an unreadable file could not be moved aside: saving would destroy it.
  bool saveBlocked = false;
};

Store& TheStore() {
  static Store store;
  return store;
}

void EnsureOpen() {
  if (!TheStore().opened) Prefs::Open(Prefs::DefaultDirectory());
}

std::string ErrnoText() {
  return std::strerror(errno);
}

// --- file format ------------------------------------------------------------------------------

std::string Serialize(const Store& s) {
  JsonValue values = JsonValue::object();
  for (const auto& [key, value] : s.values) {
    JsonValue entry = JsonValue::object();
    if (const int* i = std::get_if<int>(&value)) {
      entry["type"] = "int";
      entry["value"] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      entry["type"] = "float";
      if (std::isnan(*f)) {
        entry["value"] = kNaN;
      } else if (std::isinf(*f)) {
        entry["value"] = *f > 0 ? kInfinity : kMinusInfinity;
      } else {
        entry["value"] = json_detail::FloatToJson(*f);
      }
    } else {
      entry["type"] = "string";
      entry["value"] = std::get<std::string>(value);
    }
    values[key] = std::move(entry);
  }
  JsonValue root = JsonValue::object();
  root["version"] = kFileVersion;
  root["values"] = std::move(values);
  return json_detail::Dump(root, 2) + "\n";
}

bool ParseEntry(const JsonValue& entry, Value& out, std::string& error) {
  if (!entry.is_object()) {
    error = "not an object";
    return false;
  }
  const auto type = entry.find("type");
  const auto value = entry.find("value");
  if (type == entry.end() || !type->is_string() || value == entry.end()) {
    error = "needs a string \"type\" and a \"value\"";
    return false;
  }
  const std::string& t = type->get_ref<const std::string&>();
  if (t == "int") {
    int i = 0;
    if (!json_detail::Codec<int>::Read(*value, i, "value", &error)) return false;
    out = i;
  } else if (t == "float") {
    float f = 0;
    if (value->is_string()) {
      const std::string& s = value->get_ref<const std::string&>();
      if (s == kNaN) {
        f = std::numeric_limits<float>::quiet_NaN();
      } else if (s == kInfinity) {
        f = std::numeric_limits<float>::infinity();
      } else if (s == kMinusInfinity) {
        f = -std::numeric_limits<float>::infinity();
      } else {
        return json_detail::Fail(&error, "value", "not a float");
      }
    } else if (!json_detail::Codec<float>::Read(*value, f, "value", &error)) {
      return false;
    }
    out = f;
  } else if (t == "string") {
    std::string s;
    if (!json_detail::Codec<std::string>::Read(*value, s, "value", &error)) return false;
    out = std::move(s);
  } else {
    return json_detail::Fail(&error, "type", "unknown type \"" + t + "\"");
  }
  return true;
}

// Fills values from the file text; false with the reason when the file is not a valid store.
// All or nothing: one bad entry rejects the file, which is then kept aside intact.
bool ParseFile(std::string_view text, std::map<std::string, Value, std::less<>>& values,
               std::string& error) {
  const JsonValue root = json_detail::Parse(text, &error);
  if (root.is_discarded()) return false;
  if (!root.is_object()) return json_detail::Fail(&error, "", "not a JSON object");
  int version = 0;
  const auto v = root.find("version");
  if (v == root.end()) return json_detail::Fail(&error, "version", "missing");
  if (!json_detail::Codec<int>::Read(*v, version, "version", &error)) return false;
  if (version != kFileVersion)
    return json_detail::Fail(&error, "version", "unsupported version " + std::to_string(version));
  const auto entries = root.find("values");
  if (entries == root.end() || !entries->is_object())
    return json_detail::Fail(&error, "values", "missing or not an object");
  for (const auto& [key, entry] : entries->items()) {
    Value value;
    std::string entryError;
    if (!ParseEntry(entry, value, entryError)) {
      error = "values[\"" + key + "\"] " + entryError;
      return false;
    }
    values.insert_or_assign(key, std::move(value));
  }
  return true;
}

// --- disk -------------------------------------------------------------------------------------

bool ReadWholeFile(const fs::path& file, std::string& text, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open: " + ErrnoText();
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad() || buffer.bad()) {
    error = "read failed";
    return false;
  }
  text = std::move(buffer).str();
  return true;
}

// Renames the bad file to the first free prefs.json.corrupt-<n>; returns the new path or empty.
fs::path MoveAside(const fs::path& file) {
  std::error_code ec;
  for (int n = 1; n <= kMaxCorruptCopies; ++n) {
    fs::path aside = file;
    aside += ".corrupt-" + std::to_string(n);
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    fs::rename(file, aside, ec);
    if (!ec) return aside;
    // Renaming may fail where copying works (e.g. odd mounts); the copy keeps the data too.
    fs::copy_file(file, aside, ec);
    if (!ec) return aside;
    return {};
  }
  return {};
}

void Load(Store& s) {
  const fs::path file = s.dir / kFileName;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file, ec);
  if (!fs::exists(status)) return;  // first run: nothing saved yet

  std::string text;
  std::string error;
  std::map<std::string, Value, std::less<>> values;
  if (ReadWholeFile(file, text, error) && ParseFile(text, values, error)) {
    s.values = std::move(values);
    return;
  }
  const fs::path aside = MoveAside(file);
  if (aside.empty()) {
    s.saveBlocked = true;
    Log::Error("Prefs: cannot read " + file.string() + " (" + error +
               ") and cannot move it aside; starting with defaults and not saving over it");
  } else {
    Log::Error("Prefs: cannot read " + file.string() + " (" + error + "); moved it to " +
               aside.string() + " and starting with defaults");
  }
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Write to a temporary file, make it durable, then rename over the old file: readers (and a
// crash at any point) see either the old complete file or the new complete one.
bool WriteAtomically(const fs::path& dir, std::string_view text, std::string& error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot create folder: " + ec.message();
    return false;
  }
  const fs::path temp = dir / kTempName;
  const fs::path file = dir / kFileName;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + temp.string() + ": " + ErrnoText();
    return false;
  }
  bool ok = WriteAll(fd, text);
  if (!ok) error = "write failed: " + ErrnoText();
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = "fsync failed: " + ErrnoText();
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = "close failed: " + ErrnoText();
  }
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
    ok = false;
    error = "rename failed: " + ErrnoText();
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Persist the rename itself; failure here only weakens durability, the file is already whole.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool SaveStore(Store& s) {
  if (s.memoryOnly || !s.dirty) return true;
  const fs::path file = s.dir / kFileName;
  if (s.saveBlocked) {
    Log::Error("Prefs: not saving over unreadable " + file.string());
    return false;
  }
  std::string error;
  if (!WriteAtomically(s.dir, Serialize(s), error)) {
    Log::Error("Prefs: cannot save " + file.string() + ": " + error);
    return false;
  }
  s.dirty = false;
  return true;
}

// Saves at normal process exit. Works on *this only: the static is mid-destruction here.
Store::~Store() {
  if (opened) SaveStore(*this);
}

template <class T>
const T* Find(std::string_view key) {
  EnsureOpen();
  const auto& values = TheStore().values;
  const auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Set(std::string_view key, Value value) {
  EnsureOpen();
  Store& s = TheStore();
  s.values.insert_or_assign(std::string(key), std::move(value));
  s.dirty = true;
}

std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

int Prefs::GetInt(std::string_view key, int def) {
  const int* v = Find<int>(key);
  return v ? *v : def;
}

float Prefs::GetFloat(std::string_view key, float def) {
  const float* v = Find<float>(key);
  return v ? *v : def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : std::string(def);
}

void Prefs::SetInt(std::string_view key, int value) {
  Set(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
  Set(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool Prefs::HasKey(std::string_view key) {
  EnsureOpen();
  return TheStore().values.find(key) != TheStore().values.end();
}

void Prefs::DeleteKey(std::string_view key) {
  EnsureOpen();
  Store& s = TheStore();
  const auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  s.dirty = true;
}

void Prefs::DeleteAll() {
  EnsureOpen();
  Store& s = TheStore();
  s.values.clear();
  s.dirty = true;
}

bool Prefs::Save() {
  EnsureOpen();
  return SaveStore(TheStore());
}

void Prefs::Open(std::filesystem::path dir) {
  Store& s = TheStore();
  if (s.opened) SaveStore(s);
  s.values.clear();
  s.dir = std::move(dir);
  s.opened = true;
  s.memoryOnly = false;
  s.dirty = false;
  s.saveBlocked = false;
  Load(s);
}

void Prefs::UseMemoryOnly() {
  Store& s = TheStore();
  if (s.opened) SaveStore(s);
  s.values.clear();
  s.dir.clear();
  s.opened = true;
  s.memoryOnly = true;
  s.dirty = false;
  s.saveBlocked = false;
}

std::filesystem::path Prefs::DefaultDirectory() {
  if (std::string dir = EnvOrEmpty("RR_DATA_DIR"); !dir.empty()) return dir;
  // The base directory convention ignores relative values.
  if (fs::path xdg = EnvOrEmpty("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / kAppFolder;
  fs::path home = EnvOrEmpty("HOME");
  if (home.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  if (home.empty()) {
    Log::Warning("Prefs: no home folder known; keeping preferences in the working folder");
    return fs::path(kAppFolder);
  }
  return home / ".local" / "share" / kAppFolder;
}

std::filesystem::path Prefs::FilePath() {
  const Store& s = TheStore();
  if (!s.opened) return DefaultDirectory() / kFileName;
  if (s.memoryOnly) return {};
  return s.dir / kFileName;
}

}  // namespace engine
