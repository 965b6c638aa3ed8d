#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kFileVersion = 1;
constexpr const char* kFileName = "prefs.json";
// Temp files are prefs.json.tmp-<pid>-<n>: two processes on one folder never share one.
constexpr const char* kTempPrefix = "prefs.json.tmp";
// Saves from several processes take turns holding the lock of <saved file>.lock (prefs.json.lock,
// or beside the file a linked prefs.json names); it is never removed, so every process locks the
// same file.
constexpr const char* kLockSuffix = ".lock";
// How long a save waits for another run's lock before giving up, unless RR_SAVE_LOCK_WAIT says
// (seconds); the longest save measured, of a 200,000-key file, takes well under a second.
constexpr double kDefaultLockWaitSeconds = 30;
constexpr double kLockNoticeSeconds = 1;
constexpr int kMaxSymlinkHops = 40;
constexpr const char* kAppFolder = "runner-race";
constexpr int kMaxCorruptCopies = 10000;  // prefs.json.corrupt-1 ... before giving up on a name

// JSON has no non-finite numbers; such floats are stored as these strings.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

struct Store {
  Store() {
    // Log keeps its sinks in function-local statics; touching them now makes them outlive this
    // store, whose destructor may log while saving at exit.
    LogCapture touch;
  }
  ~Store();

  Values values;
  // The values as this process last read or wrote them: a save writes only what changed since.
  Values base;
  // Keys set with SetCount, with the value each reads as while absent: when another process
  // changed one too, the changes add up.
  std::map<std::string, int, std::less<>> counts;
  // Keys set with SetMergedString, with the merge a save uses when another process changed it too.
  std::map<std::string, Prefs::TextMerge, std::less<>> merges;
  // Raised whenever `values` took in what the file holds (see Prefs::ViewVersion).
  std::uint64_t viewVersion = 0;
  // Set while Update's change runs: the update saves once the change is done.
  bool inUpdate = false;
  // What merges found that another run changed too, told by the next save (a change made by
  // Update is not a save the caller hears about).
  std::vector<std::string> notices;
  // Set when a save gave up waiting for another process's lock: the save at exit, after the
  // failure was told, tries once instead of waiting all over again.
  bool lockGaveUp = false;
  std::function<void(const std::string&)> waitNotice;
  fs::path dir;
  bool opened = false;
  bool memoryOnly = false;
  bool dirty = false;
  // Set when an unreadable file could not be moved aside: saving would destroy it.
  bool saveBlocked = false;
  // The unreadable entries the file had when loaded, already told and copied aside.
  std::vector<std::string> badEntries;
  // Keys whose stored value was already reported as unusable since it was last set.
  std::set<std::string, std::less<>> reported;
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

std::string JsonText(const JsonValue& j) {
  return json_detail::Dump(j);
}

// Written entry by entry, in the store's sorted order: linear in the number of keys. The layout
// is that of an indented JSON dump.
std::string Serialize(const Values& values) {
  std::string out = "{\n  \"version\": " + std::to_string(kFileVersion) + ",\n  \"values\": {";
  bool first = true;
  for (const auto& [key, value] : values) {
    std::string type;
    std::string text;
    if (const int* i = std::get_if<int>(&value)) {
      type = "int";
      text = std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
      type = "float";
      if (std::isnan(*f)) {
        text = JsonText(kNaN);
      } else if (std::isinf(*f)) {
        text = JsonText(*f > 0 ? kInfinity : kMinusInfinity);
      } else {
        text = JsonText(json_detail::FloatToJson(*f));
      }
    } else {
      type = "string";
      text = JsonText(std::get<std::string>(value));
    }
    out += first ? "\n    " : ",\n    ";
    first = false;
    out += JsonText(key);
    out += ": {\n      \"type\": \"" + type + "\",\n      \"value\": " + text + "\n    }";
  }
  out += first ? "}\n}\n" : "\n  }\n}\n";
  return out;
}

// The file is parsed into the sorted-map JSON type: lookups and inserts stay logarithmic, where
// the insertion-ordered one is linear per key.
using FileJson = nlohmann::json;

bool ReadInt(const FileJson& j, int& out, std::string& error) {
  if (j.is_number_integer() || j.is_number_unsigned()) {
    if (j.is_number_unsigned()
            ? j.get<std::uint64_t>() > std::uint64_t(INT32_MAX)
            : (j.get<std::int64_t>() < INT32_MIN || j.get<std::int64_t>() > INT32_MAX))
      return json_detail::Fail(&error, "value", "integer out of range");
    out = static_cast<int>(j.get<std::int64_t>());
    return true;
  }
  if (j.is_number_float()) {
    const double v = j.get<double>();
    if (!(v >= INT32_MIN && v < 2147483648.0))
      return json_detail::Fail(&error, "value", "integer out of range");
    if (std::trunc(v) != v)
      return json_detail::Fail(&error, "value", "expected integer, got float");
    out = static_cast<int>(v);
    return true;
  }
  return json_detail::Fail(&error, "value", std::string("expected integer, got ") + j.type_name());
}

bool ParseEntry(const FileJson& entry, Value& out, std::string& error) {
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
    if (!ReadInt(*value, i, error)) return false;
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
    } else if (!value->is_number()) {
      return json_detail::Fail(&error, "value",
                               std::string("expected number, got ") + value->type_name());
    } else if (!json_detail::ToFloat(value->get<double>(), f)) {
      return json_detail::Fail(&error, "value", "number out of range for float");
    }
    out = f;
  } else if (t == "string") {
    if (!value->is_string())
      return json_detail::Fail(&error, "value",
                               std::string("expected string, got ") + value->type_name());
    out = value->get<std::string>();
  } else {
    return json_detail::Fail(&error, "type", "unknown type \"" + t + "\"");
  }
  return true;
}

// Fills values from the file text; false with the reason when the file is not a store at all.
// An entry that cannot be read is left out and named in badEntries; the others are kept.
bool ParseFile(std::string_view text, Values& values, std::vector<std::string>& badEntries,
               std::string& error) {
  FileJson root;
  try {
    root = FileJson::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {  // syntax errors and number overflow
    error = e.what();
    return false;
  }
  if (!root.is_object()) return json_detail::Fail(&error, "", "not a JSON object");
  const auto v = root.find("version");
  if (v == root.end()) return json_detail::Fail(&error, "version", "missing");
  int version = 0;
  if (!ReadInt(*v, version, error)) {
    error = "version: " + error;
    return false;
  }
  if (version != kFileVersion)
    return json_detail::Fail(&error, "version", "unsupported version " + std::to_string(version));
  const auto entries = root.find("values");
  if (entries == root.end() || !entries->is_object())
    return json_detail::Fail(&error, "values", "missing or not an object");
  auto hint = values.end();
  for (const auto& [key, entry] : entries->items()) {
    Value value;
    std::string entryError;
    if (!ParseEntry(entry, value, entryError)) {
      badEntries.push_back("\"" + key + "\" (" + entryError + ")");
      continue;
    }
    // The keys come sorted: each insert lands at the end.
    hint = values.insert_or_assign(hint, key, std::move(value));
    ++hint;
  }
  return true;
}

// --- disk -------------------------------------------------------------------------------------

bool ReadWholeFile(const fs::path& file, std::string& text, std::string& error) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (fs::is_directory(status)) {
    error = "it is a folder, not a file";
    return false;
  }
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    error = "not a regular file";
    return false;
  }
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

// The first free prefs.json.corrupt-<n> beside the file; empty when there is none.
fs::path FreeAsideName(const fs::path& file) {
  std::error_code ec;
  for (int n = 1; n <= kMaxCorruptCopies; ++n) {
    fs::path aside = file;
    aside += ".corrupt-" + std::to_string(n);
    if (!fs::exists(fs::symlink_status(aside, ec))) return aside;
  }
  return {};
}

// Renames the bad file to the first free prefs.json.corrupt-<n>; returns the new path or empty.
fs::path MoveAside(const fs::path& file) {
  const fs::path aside = FreeAsideName(file);
  if (aside.empty()) return {};
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (!ec) return aside;
  // Renaming may fail where copying works (e.g. odd mounts); the copy keeps the data too.
  fs::copy_file(file, aside, ec);
  if (!ec) return aside;
  return {};
}

// Copies the file, byte for byte, to the first free prefs.json.corrupt-<n>; empty on failure.
fs::path CopyAside(const fs::path& file) {
  const fs::path aside = FreeAsideName(file);
  if (aside.empty()) return {};
  std::error_code ec;
  fs::copy_file(file, aside, ec);
  return ec ? fs::path() : aside;
}

void Load(Store& s) {
  const fs::path file = s.dir / kFileName;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file, ec);
  if (!fs::exists(status)) return;  // first run: nothing saved yet
  if (fs::is_symlink(status) && !fs::exists(fs::status(file, ec))) return;  // dangling link

  std::string text;
  std::string error;
  Values values;
  std::vector<std::string> badEntries;
  if (ReadWholeFile(file, text, error) && ParseFile(text, values, badEntries, error)) {
    s.values = std::move(values);
    s.base = s.values;
    if (badEntries.empty()) return;
    s.badEntries = badEntries;
    for (const std::string& entry : badEntries)
      Log::Error("Prefs: cannot read the entry " + entry + " of " + file.string() +
                 "; it takes its default");
    const fs::path aside = CopyAside(file);
    if (aside.empty()) {
      s.saveBlocked = true;
      Log::Error("Prefs: cannot keep a copy of " + file.string() +
                 "; not saving over it, so its unreadable entries stay as they are");
    } else {
      Log::Error("Prefs: kept the file as it was in " + aside.string() +
                 "; every other entry is read");
    }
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

// The file a save replaces: prefs.json itself, or what it links to, so a link is kept.
fs::path SaveTarget(const fs::path& file) {
  std::error_code ec;
  fs::path target = file;
  for (int hop = 0; hop < kMaxSymlinkHops && fs::is_symlink(fs::symlink_status(target, ec));
       ++hop) {
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

// Creates a temp file no other process uses (O_EXCL), beside the target.
int CreateTemp(const fs::path& dir, fs::path& temp, std::string& error) {
  static int counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = dir / (std::string(kTempPrefix) + "-" + std::to_string(::getpid()) + "-" +
                  std::to_string(++counter));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  error = "cannot create " + temp.string() + ": " + ErrnoText();
  return -1;
}

// Temp files of processes that died mid-save; those of live processes are still being written.
void RemoveStaleTemps(const fs::path& dir) {
  std::error_code ec;
  const std::string prefix = std::string(kTempPrefix) + "-";
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const int pid = std::atoi(name.c_str() + prefix.size());
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    fs::remove(it->path(), ignored);
  }
}

// Write to a temporary file, make it durable, then rename over the old file: readers (and a
// crash at any point) see either the old complete file or the new complete one.
bool WriteAtomically(const fs::path& dir, std::string_view text, std::string& error) {
  const fs::path file = SaveTarget(dir / kFileName);
  const fs::path fileDir = file.parent_path();
  fs::path temp;
  const int fd = CreateTemp(fileDir, temp, error);
  if (fd < 0) return false;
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
  const int dirFd = ::open(fileDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  RemoveStaleTemps(fileDir);
  return true;
}

// The data folder, created when missing. A link to a place that does not exist is said as such,
// not as the "file exists" of creating a folder over the link.
bool PrepareFolder(const fs::path& dir, std::string& error) {
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(dir, ec)) && !fs::exists(fs::status(dir, ec))) {
    error =
        "the folder is a link to " + fs::read_symlink(dir, ec).string() + ", which does not exist";
    return false;
  }
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot create folder: " + ec.message();
    return false;
  }
  return true;
}

// The lock file saves of `file` take turns on: beside the file a linked prefs.json names, so
// folders whose prefs.json link to one file share one lock.
fs::path LockPath(const fs::path& file) {
  fs::path lock = SaveTarget(file);
  lock += kLockSuffix;
  return lock;
}

double LockWaitSeconds() {
  if (const char* text = std::getenv("RR_SAVE_LOCK_WAIT")) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end != text && *end == '\0' && std::isfinite(v) && v >= 0) return v;
  }
  return kDefaultLockWaitSeconds;
}

// Opens the lock file, made when missing. flock needs no write access, so a lock file this user
// cannot write is opened for reading; a link at its place is followed only to a file that exists,
// never to make one elsewhere.
int OpenLockFile(const fs::path& file, std::string& error) {
  constexpr int kFlags = O_CLOEXEC | O_NONBLOCK;
  for (int attempt = 0; attempt < 10; ++attempt) {
    int fd = ::open(file.c_str(), O_RDWR | kFlags);
    if (fd >= 0) return fd;
    if (errno == EACCES || errno == EPERM || errno == EROFS) {
      fd = ::open(file.c_str(), O_RDONLY | kFlags);
      if (fd >= 0) return fd;
      error = "cannot open the lock file " + file.string() + ": " + ErrnoText();
      return -1;
    }
    if (errno != ENOENT) {
      error = "cannot open the lock file " + file.string() + ": " + ErrnoText();
      return -1;
    }
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(file, ec))) {
      error = "the lock file " + file.string() + " is a link to " +
              fs::read_symlink(file, ec).string() + ", which does not exist";
      return -1;
    }
    // O_EXCL never follows a link: one put there meanwhile is met by the next attempt.
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | kFlags, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      error = "cannot create the lock file " + file.string() + ": " + ErrnoText();
      return -1;
    }
  }
  error = "cannot open the lock file " + file.string() + ": it keeps changing";
  return -1;
}

// Holds the save lock while it lives; the kernel lets go of it if the process dies. A lock
// another process keeps (one stopped mid-save, say) is waited for only so long.
class FolderLock {
 public:
  bool Take(Store& s, std::string& error, bool atExit) {
    const fs::path file = LockPath(s.dir / kFileName);
    fd_ = OpenLockFile(file, error);
    if (fd_ < 0) return false;
    using Clock = std::chrono::steady_clock;
    const double bound = atExit && s.lockGaveUp ? 0 : LockWaitSeconds();
    const Clock::time_point start = Clock::now();
    bool told = false;
    auto pause = std::chrono::milliseconds(1);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) {
        error = "cannot lock " + file.string() + ": " + ErrnoText();
        return false;
      }
      const double waited = std::chrono::duration<double>(Clock::now() - start).count();
      if (waited >= bound) {
        s.lockGaveUp = true;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", bound);
        error = "another run kept the lock of " + file.string() + " for " + seconds +
                " s; nothing was written";
        return false;
      }
      if (!told && waited >= kLockNoticeSeconds) {
        told = true;
        const std::string notice = "waiting for another run to finish saving to " + s.dir.string();
        if (s.waitNotice)
          s.waitNotice(notice);
        else
          Log::Warning("Prefs: " + notice);
      }
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    s.lockGaveUp = false;
    return true;
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
  }

 private:
  int fd_ = -1;
};

// What the file holds now, maybe written by another process since this one loaded it. A file
// that cannot be read is moved aside and this process's own view stands in for it.
bool ReadBack(const Store& s, Values& disk, bool& rewrite, std::string& error) {
  const fs::path file = s.dir / kFileName;
  std::error_code ec;
  if (!fs::exists(fs::status(file, ec))) return true;  // none yet, or a dangling link
  std::string text;
  std::vector<std::string> badEntries;
  if (ReadWholeFile(file, text, error) && ParseFile(text, disk, badEntries, error)) {
    if (badEntries.empty() || badEntries == s.badEntries) return true;
    const fs::path aside = CopyAside(file);
    if (aside.empty()) {
      error = "it has unreadable entries and no copy of it could be kept";
      return false;
    }
    for (const std::string& entry : badEntries)
      Log::Error("Prefs: cannot read the entry " + entry + " of " + file.string() +
                 "; kept the file as it was in " + aside.string());
    return true;
  }
  const fs::path aside = MoveAside(file);
  if (aside.empty()) {
    error = "it cannot be read (" + error + ") and cannot be moved aside";
    return false;
  }
  Log::Error("Prefs: cannot read " + file.string() + " (" + error + "); moved it to " +
             aside.string() + " and writing this run's values");
  disk.clear();
  rewrite = true;
  return true;
}

// Floats are compared bit for bit: a NaN read and written back is no change.
bool Same(const Value& a, const Value& b) {
  const float* fa = std::get_if<float>(&a);
  const float* fb = std::get_if<float>(&b);
  if (fa && fb) return std::memcmp(fa, fb, sizeof(float)) == 0;
  return a == b;
}

const Value* Lookup(const Values& values, const std::string& key) {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : &it->second;
}

bool Same(const Value* a, const Value* b) {
  return a == b || (a && b && Same(*a, *b));
}

// The file's values with this process's changes applied: each key whose value this process
// changed since it last read or wrote the file (set to another value, or deleted). A count both
// changed takes both changes; any other key both changed takes this save's value and is named.
// Returns whether anything changed.
bool Merge(Store& s, Values& disk) {
  bool changed = false;
  const auto apply = [&](const std::string& key, const Value* mine, const Value* loaded) {
    if (Same(mine, loaded)) return;
    const Value* stored = Lookup(disk, key);
    const bool theyChanged = !Same(stored, loaded);
    const auto count = s.counts.find(key);
    if (theyChanged && count != s.counts.end() && mine) {
      const int absent = count->second;
      const int* m = std::get_if<int>(mine);
      const int* l = loaded ? std::get_if<int>(loaded) : &absent;
      const int* t = stored ? std::get_if<int>(stored) : &absent;
      if (m && l && t) {
        const std::int64_t sum = std::int64_t(*t) + (std::int64_t(*m) - *l);
        disk.insert_or_assign(key, int(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX)));
        changed = true;
        return;
      }
    }
    if (const auto merge = s.merges.find(key); theyChanged && merge != s.merges.end() && mine) {
      const std::string* m = std::get_if<std::string>(mine);
      const std::string* l = loaded ? std::get_if<std::string>(loaded) : nullptr;
      const std::string* t = stored ? std::get_if<std::string>(stored) : nullptr;
      if (m && (l || !loaded) && (t || !stored)) {
        Value merged = merge->second(t ? *t : std::string(), l ? *l : std::string(), *m);
        if (!Same(stored, &merged)) {
          disk.insert_or_assign(key, std::move(merged));
          changed = true;
        }
        return;
      }
    }
    if (Same(stored, mine)) return;
    changed = true;
    if (theyChanged) {
      // An update may meet the key before the save that tells it meets it again: told once.
      std::string notice = "Prefs: \"" + key +
                           "\" was changed by another run since this one loaded it; keeping this "
                           "run's value";
      if (std::find(s.notices.begin(), s.notices.end(), notice) == s.notices.end())
        s.notices.push_back(std::move(notice));
    }
    if (mine)
      disk.insert_or_assign(key, *mine);
    else
      disk.erase(key);
  };
  // Both maps are sorted by key: one walk through the two meets every key once, in key order.
  auto v = s.values.begin(), b = s.base.begin();
  while (v != s.values.end() || b != s.base.end()) {
    if (b == s.base.end() || (v != s.values.end() && v->first < b->first)) {
      apply(v->first, &v->second, nullptr);
      ++v;
    } else if (v == s.values.end() || b->first < v->first) {
      apply(b->first, nullptr, &b->second);
      ++b;
    } else {
      apply(v->first, &v->second, &b->second);
      ++v;
      ++b;
    }
  }
  return changed;
}

bool SameValues(const Values& a, const Values& b) {
  if (a.size() != b.size()) return false;
  for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
    if (x->first != y->first || !Same(x->second, y->second)) return false;
  return true;
}

// The process's values become `view`, what the file holds (with any changes not yet saved);
// those who keep a value read from the store see by the version that they should read again.
void TakeView(Store& s, Values view) {
  if (!SameValues(s.values, view)) ++s.viewVersion;
  s.values = std::move(view);
}

// Under the lock: the file as it is now, maybe written by another process since this one read
// it. False (with the reason) when it cannot be locked or read.
bool LockAndRead(Store& s, FolderLock& lock, Values& disk, bool& rewrite, std::string& error,
                 bool atExit = false) {
  if (!PrepareFolder(s.dir, error) || !lock.Take(s, error, atExit) ||
      !ReadBack(s, disk, rewrite, error))
    return false;
  // The file was moved aside: until one is written again every value of this run's is one to
  // write, also after an update that writes nothing or a write that fails.
  if (rewrite) s.base.clear();
  return true;
}

// Several processes may save into one folder: under the folder's lock, the file is read again,
// this process's changes are applied to it and the result replaces it. Nothing another process
// saved in the meantime is lost. A save with nothing to write takes no lock and writes nothing.
bool SaveStore(Store& s, bool atExit = false) {
  struct Tell {
    Store& s;
    ~Tell() {
      for (const std::string& notice : s.notices) Log::Warning(notice);
      s.notices.clear();
    }
  } tell{s};
  if (s.memoryOnly || !s.dirty) return true;
  // Nothing this process changed since it last read or wrote the file.
  if (SameValues(s.values, s.base)) {
    s.dirty = false;
    return true;
  }
  const fs::path file = s.dir / kFileName;
  if (s.saveBlocked) {
    Log::Error("Prefs: not saving over unreadable " + file.string());
    return false;
  }
  std::string error;
  FolderLock lock;
  Values disk;
  bool rewrite = false;
  const bool ok = LockAndRead(s, lock, disk, rewrite, error, atExit) &&
                  ((!Merge(s, disk) && !rewrite) || WriteAtomically(s.dir, Serialize(disk), error));
  if (!ok) {
    Log::Error("Prefs: cannot save " + file.string() + ": " + error);
    return false;
  }
  // The file as written is this process's view from now on.
  s.base = disk;
  TakeView(s, std::move(disk));
  s.dirty = false;
  return true;
}

// Saves at normal process exit. Works on *this only: the static is mid-destruction here.
Store::~Store() {
  if (opened) SaveStore(*this, true);
}

const char* TypeName(const Value& v) {
  return std::holds_alternative<int>(v)     ? "an int"
         : std::holds_alternative<float>(v) ? "a float"
                                            : "a string";
}

std::string Describe(const Value& v) {
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return JsonText(json_detail::FloatToJson(*f));
  constexpr size_t kShown = 40;  // a long text is cut in the log line
  const std::string& text = std::get<std::string>(v);
  return "the text " + JsonText(text.size() > kShown ? text.substr(0, kShown) + "..." : text);
}

// One warning per key until the key is set again, however often the game reads it.
void ReportOnce(std::string_view key, const std::string& stored, const std::string& used) {
  Store& s = TheStore();
  if (s.reported.find(key) != s.reported.end()) return;
  s.reported.emplace(key);
  Log::Warning("Prefs: \"" + std::string(key) + "\" holds " + stored + "; using " + used);
}

// The value of the key when it holds a T; a value of another type is reported and reads as
// absent.
template <class T>
const T* Find(std::string_view key, const char* wanted, const std::string& def) {
  EnsureOpen();
  const auto& values = TheStore().values;
  const auto it = values.find(key);
  if (it == values.end()) return nullptr;
  if (const T* v = std::get_if<T>(&it->second)) return v;
  ReportOnce(key, Describe(it->second) + " (" + TypeName(it->second) + ", not " + wanted + ")",
             def);
  return nullptr;
}

void Set(std::string_view key, Value value) {
  EnsureOpen();
  Store& s = TheStore();
  if (const auto r = s.reported.find(key); r != s.reported.end()) s.reported.erase(r);
  s.values.insert_or_assign(std::string(key), std::move(value));
  s.dirty = true;
}

std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

int Prefs::GetInt(std::string_view key, int def) {
  const int* v = Find<int>(key, "an int", std::to_string(def));
  return v ? *v : def;
}

int Prefs::GetInt(std::string_view key, int def, int min, int max) {
  const int* v = Find<int>(key, "an int", std::to_string(def));
  if (!v) return def;
  if (*v >= min && *v <= max) return *v;
  const int used = *v < min ? min : max;
  ReportOnce(key,
             std::to_string(*v) + ", out of " + std::to_string(min) + ".." + std::to_string(max),
             std::to_string(used));
  return used;
}

float Prefs::GetFloat(std::string_view key, float def) {
  const float* v = Find<float>(key, "a float", Describe(def));
  return v ? *v : def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
  const std::string* v = Find<std::string>(key, "a string", Describe(std::string(def)));
  return v ? *v : std::string(def);
}

void Prefs::SetInt(std::string_view key, int value) {
  Set(key, value);
}
void Prefs::SetCount(std::string_view key, int value, int def) {
  Set(key, value);
  TheStore().counts.insert_or_assign(std::string(key), def);
}
void Prefs::SetMergedString(std::string_view key, std::string_view value, TextMerge merge) {
  Set(key, std::string(value));
  TheStore().merges.insert_or_assign(std::string(key), std::move(merge));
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
  s.reported.erase(std::string(key));
  s.dirty = true;
}

void Prefs::DeleteAll() {
  EnsureOpen();
  Store& s = TheStore();
  s.values.clear();
  s.reported.clear();
  s.dirty = true;
}

bool Prefs::Save() {
  EnsureOpen();
  Store& s = TheStore();
  if (s.inUpdate) return true;  // the update saves when its change is done
  return SaveStore(s);
}

bool Prefs::Update(const std::function<bool()>& change) {
  EnsureOpen();
  Store& s = TheStore();
  struct Running {
    Store& s;
    explicit Running(Store& store) : s(store) { s.inUpdate = true; }
    ~Running() { s.inUpdate = false; }
  };
  if (s.memoryOnly || s.inUpdate) {
    change();
    return true;
  }
  const fs::path file = s.dir / kFileName;
  std::string error;
  FolderLock lock;
  Values disk;
  bool rewrite = false;
  if (s.saveBlocked) {
    error = "it is unreadable and kept as it is";
  } else if (LockAndRead(s, lock, disk, rewrite, error)) {
    // What other runs saved, with this run's unsaved changes over it.
    Values view = disk;
    Merge(s, view);
    s.base = disk;
    TakeView(s, std::move(view));
    if (rewrite) s.dirty = true;
    bool done = false;
    {
      Running running(s);
      done = change();
    }
    if (!done) return true;
    s.dirty = true;
    Values out = std::move(disk);
    if ((!Merge(s, out) && !rewrite) || WriteAtomically(s.dir, Serialize(out), error)) {
      s.base = out;
      TakeView(s, std::move(out));
      s.dirty = false;
      return true;
    }
    Log::Error("Prefs: cannot save " + file.string() + ": " + error +
               "; the change is kept and saved later");
    return false;
  }
  // Without the file the change is made on this run's own values and saved later, as a change
  // whose save failed.
  Log::Error("Prefs: cannot read " + file.string() + " again before a change (" + error +
             "); the change is kept and saved later");
  {
    Running running(s);
    change();
  }
  s.dirty = true;
  return false;
}

std::uint64_t Prefs::ViewVersion() {
  return TheStore().viewVersion;
}

void Prefs::SetWaitNotice(std::function<void(const std::string&)> notice) {
  TheStore().waitNotice = std::move(notice);
}

void Prefs::Open(std::filesystem::path dir) {
  Store& s = TheStore();
  if (s.opened) SaveStore(s);
  s.values.clear();
  s.base.clear();
  s.dir = std::move(dir);
  s.opened = true;
  s.memoryOnly = false;
  s.dirty = false;
  s.saveBlocked = false;
  s.badEntries.clear();
  s.reported.clear();
  Load(s);
}

void Prefs::UseMemoryOnly() {
  Store& s = TheStore();
  if (s.opened) SaveStore(s);
  s.values.clear();
  s.base.clear();
  s.dir.clear();
  s.opened = true;
  s.memoryOnly = true;
  s.dirty = false;
  s.saveBlocked = false;
  s.reported.clear();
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
