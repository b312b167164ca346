#pragma once
// The player's preferences: everything the game remembers between runs (money, progress, choices,
// settings) as a flat key–value store. Keys are case-sensitive strings; values are 32-bit ints,
// 32-bit floats or strings.
//
// Types: a key holds one value of one type; writing it with another type replaces value and type.
// A read with a type other than the stored one gives the caller's default, exactly as when the key is
// absent (GetInt on a key holding a float returns the default, not the float truncated).
//
// Keys are any byte string, the empty one included (unicode, quotes, spaces: all plain data, never
// part of SQL). Values are any string without embedded NULs. Floats come back bit for bit as written:
// -0.0 stays negative, and NaN (with its payload) and ±infinity are stored as given, not refused; the
// store keeps what the game wrote and the reading site decides what a value means.
//
// A store belongs to the game's main thread: no call is safe from two threads at once. Reads are
// served from memory and do not allocate (GetString copies the value it returns).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace oto {

enum class PrefType { Int, Float, String };

using PrefValue = std::variant<int32_t, float, std::string>;

// One value of a batch written with SetMany.
struct PrefWrite {
    std::string key;
    PrefValue value;
};

// The interface the game's Prefs facade talks to. Implementations: SqlitePrefsStore (the durable
// file, prefs.sqlite in the data folder) and MemoryPrefsStore (tests, and the stand-in for a run whose
// data folder cannot hold the file).
class PrefsStore {
  public:
    virtual ~PrefsStore() = default;

    virtual int32_t GetInt(const std::string& key, int32_t defaultValue) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    // Each write is committed before it returns: a crash or kill right after it never loses it.
    // A write that cannot reach the file (disk full, file removed) logs an error (once per kind of
    // failure and run) and the value still reads back for the rest of the run. Writes never throw.
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;

    // Writes that belong together (a garage purchase: the money down, the item's bought flag and the
    // selection) as one commit: after a crash or kill at any moment the file holds all of them or
    // none, never some. Later entries win over earlier ones with the same key. A batch that cannot
    // reach the file is kept for the run and written again, whole, by the next write that gets
    // through (as a single write is).
    virtual void SetMany(const std::vector<PrefWrite>& writes) = 0;

    // Every key in ascending byte order of the key (unsigned bytes: "Z" < "a" < "é"), with its type
    // and value (the runner's dump). `fn` sees a snapshot, so it may write to the store.
    virtual void forEach(const std::function<void(const std::string&, const PrefValue&)>& fn) const = 0;
};

std::unique_ptr<PrefsStore> makeMemoryPrefsStore();

// Opens (or creates) `dataDir`/prefs.sqlite. Never throws.
//
// A file is moved aside, as prefs.sqlite.corrupt-<UTC time>, only when SQLite itself finds it broken
// (SQLITE_CORRUPT, SQLITE_NOTADB, a failed quick_check) or it is not a store of ours (another schema,
// a directory in the way); one error line names both files and the game goes on with a fresh store.
// The -wal/-shm (and -journal) files of a broken file move with it, as <aside>-wal etc.; a second
// broken file within the same second gets <aside>-2, -3…, so no earlier copy is overwritten.
//
// Every other failure to open is the machine's, not the file's: the disk is full, descriptors have run
// out, the folder or file is read-only, another copy of the game holds it. Then the file is left
// exactly as it was (no copy, no -wal/-shm left behind by the attempt), one error line says why, and
// the run keeps its preferences in memory, starting from what the file holds when it can still be
// read (not when another copy of the game holds it).
//
// The -wal beside the store is checked before SQLite replays it: one whose commits SQLite would read
// only in part (a damaged frame with commits after it) is copied aside as <aside>-wal and reported,
// then the store opens with the commits before the damage; one that does not belong to the main file
// (its page size, or the main file is sound without it and broken with it) is moved aside as
// <aside>-wal and the store opens from its main file.
//
// A write that fails later (disk full) logs once per kind of failure and run, keeps the value for the
// run, and is written again, with every other unsaved change, by the next write that gets through.
// Rows that do not fit the type rules (written by other software) are logged, skipped and left in the
// file. Falls back to memory when the folder is unusable (also logged).
std::unique_ptr<PrefsStore> openSqlitePrefsStore(const std::string& dataDir);

}  // namespace oto
