// Saved preferences: a small typed key-value store (gold, season, records...) kept in one file,
// <folder>/prefs.json. The store opens DefaultDirectory() on first use unless Open() or
// UseMemoryOnly() came first. Changes are written by Save() and, if any are unsaved, when the
// process exits normally or the store is pointed at another folder.
//
// Values are typed: a key holds an int, a float or a string, and reading it as another type gives
// the default (an int key read with GetFloat too) with a warning naming the key, once until the
// key is set again. Setting a key replaces its value and type.
// Keys are plain map keys, never paths: "../x" or "a/b" is just a key.
//
// Saving is atomic: a crash mid-save leaves the previous file or the new one, never a torn one.
// Several processes may use one folder: a save locks <folder>/prefs.json.lock, reads the file
// again and writes only the keys this process changed since it last read or wrote the file
// (setting the value it read is no change), so another process's changes are kept. A key both
// changed keeps this save's value, with a warning naming it, unless it was set with SetCount or
// SetMergedString. Afterwards the file as written is this process's view (see ViewVersion). A
// save with nothing to write takes no lock and writes nothing. A lock another process holds is
// waited for, with one notice after a second (SetWaitNotice), for at most $RR_SAVE_LOCK_WAIT
// seconds (default 30); then that save fails and writes nothing. The lock file needs no write
// access, and a link at its place that leads nowhere is not followed.
// A file that cannot be read or parsed is renamed to prefs.json.corrupt-<n> (kept for recovery),
// an error naming it is logged, and the store starts empty. A file with some unreadable entries
// keeps the others: each bad entry is logged and reads as absent, and the file is first copied,
// byte for byte, to prefs.json.corrupt-<n>. Loading and saving are linear in the number of keys.
//
// A prefs.json that is a symbolic link stays one: saves replace the file it points to, and lock
// <that file>.lock, so folders linked to one file take turns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  static int GetInt(std::string_view key, int def = 0);
  // A stored value outside min..max reads as the nearest end, with a warning naming the key, the
  // stored value and the value used (once until the key is set again).
  static int GetInt(std::string_view key, int def, int min, int max);
  static float GetFloat(std::string_view key, float def = 0);
  static std::string GetString(std::string_view key, std::string_view def = "");
  static void SetInt(std::string_view key, int value);
  // SetInt for a running count (gold, games played): when another process changed the count
  // too, a save adds this process's change to the stored value, so both changes are kept. `def`
  // is what the count reads as while it is not stored.
  static void SetCount(std::string_view key, int value, int def = 0);
  // How a text another process changed too is saved: (stored, loaded, mine) -> the text saved,
  // where stored is what the file holds now and loaded what this process last read or wrote.
  using TextMerge = std::function<std::string(const std::string& stored, const std::string& loaded,
                                              const std::string& mine)>;
  // SetString for a text whose changes merge: when another process changed it too, a save
  // writes merge(stored, loaded, value) instead of this process's value.
  static void SetMergedString(std::string_view key, std::string_view value, TextMerge merge);
  // Any float, including NaN and infinities, reads back bit-identical (NaN payloads aside).
  static void SetFloat(std::string_view key, float value);
  // Strings are stored as UTF-8; invalid byte sequences are saved as U+FFFD.
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes unsaved changes. Returns false (and logs why) when the file could not be written; the
  // changes stay pending and are tried again by the next Save or at exit.
  static bool Save();

  // Runs `change` holding the save lock, on the file as it is now: what other processes saved,
  // with this process's unsaved changes over it. When `change` returns true its result (and
  // every unsaved change) is saved before the lock is let go; when false nothing is written.
  // Returns false when the file could not be read or written: `change` then ran on this
  // process's own values and what it did stays pending, as after a failed Save. Save called
  // from `change` waits for the update's own save.
  static bool Update(const std::function<bool()>& change);
  // Changes whenever this process's values took in what the file holds (at a save or Update
  // that met other processes' changes). Who keeps a value read from the store reads it again.
  static std::uint64_t ViewVersion();
  // Who hears "waiting for another run to finish saving to <folder>" (default: a warning).
  static void SetWaitNotice(std::function<void(const std::string&)> notice);

  // Points the store at a folder and loads its file (a missing file is an empty store). Unsaved
  // changes of the previous folder are saved first. The folder is created on the first save.
  static void Open(std::filesystem::path dir);
  // For tests: an empty store that never touches the disk, until the next Open().
  static void UseMemoryOnly();

  // $RR_DATA_DIR if set, else $XDG_DATA_HOME/runner-race, else $HOME/.local/share/runner-race.
  static std::filesystem::path DefaultDirectory();
  // The file the store reads and writes; empty while memory-only.
  static std::filesystem::path FilePath();
};

}  // namespace engine
