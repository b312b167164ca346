// The durable store: prefs.sqlite in the data folder, one table, one row per key.
//
//   CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)
//
//   type 0  int     value INTEGER, the int32 itself
//   type 1  float   value INTEGER, the IEEE-754 bit pattern of the float as 0..4294967295. A REAL column
//                   would go through double and SQLite turns NaN into NULL; the bits keep every float,
//                   -0.0 and NaN payloads included, exactly as the game wrote it.
//   type 2  string  value TEXT, the bytes as given (not checked for UTF-8)
//
// Every row is loaded into a PrefsCache at open and every write goes to both, so reads never touch
// SQLite. Keys and values only ever reach SQLite as bound parameters.
#include <sqlite3.h>

#include <bit>
#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs_cache.h"
#include "platform/prefs/prefs_store.h"

namespace oto {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.sqlite";
// SQLite's own side files of a database, moved together with it: the -wal holds the last commits of
// the broken file, and left in place it would be deleted by the fresh store (or replayed into it).
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};
// How long a write or the open waits for another process holding the file (a second copy of the game),
// in milliseconds (0..a few thousand: the game's main thread is blocked meanwhile).
constexpr int kBusyTimeoutMs = 1000;

enum TypeCode : int { kTypeInt = 0, kTypeFloat = 1, kTypeString = 2 };

constexpr const char* kCreateSql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// A key as it appears in a log line: quoted, with quotes, backslashes and control bytes escaped so that
// one entry is always one line. Other bytes (UTF-8 included) go through as they are.
std::string inQuotes(std::string_view key) {
    // Bytes of a key shown in full; past that, a log line shows the start and the length.
    constexpr size_t kShownBytes = 120;
    std::string out = "\"";
    for (const char c : key.substr(0, kShownBytes)) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20 || b == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    out += '"';
    if (key.size() > kShownBytes)
        out += "... (" + std::to_string(key.size()) + " bytes)";
    return out;
}

// One line of the log for SQLite's multi-line integrity report.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// Why an open failed, and whether the file itself is to blame (then it is moved aside) or the
// surroundings are (busy, out of memory, disk or descriptors, a read-only folder: the file is left
// alone and may work next run).
struct OpenFailure {
    bool fileAtFault = false;
    bool busy = false;  // another copy of the game holds it
    std::string reason;
};

// Only SQLite's own verdict on the bytes counts against the file: every other error (I/O, a -shm that
// cannot grow on a full disk, no descriptor left, a read-only folder) says nothing about what is in it.
bool isFileBroken(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(m_stmt); }
    void reset() {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    int prepare(sqlite3* db, const char* sql) {
        reset();
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    }
    sqlite3_stmt* get() const { return m_stmt; }

  private:
    sqlite3_stmt* m_stmt = nullptr;
};

// How a connection reads the file: to keep it (the game's store), only to read it (its values for a
// run that cannot write), or as a file nothing else touches (read-only without a -wal: SQLite then
// needs no -shm, which a full disk or a read-only folder could not hold).
enum class OpenMode { ReadWrite, ReadOnly, Immutable };

// "file:" URI of a path, every byte outside the unreserved set escaped (a folder name with '?' or
// '#' must not become URI parameters).
std::string fileUri(const std::string& path, const char* params) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out + "?" + params;
}

class SqlitePrefsStore final : public PrefsStore {
  public:
    explicit SqlitePrefsStore(std::string path) : m_path(std::move(path)) {}
    ~SqlitePrefsStore() override { close(); }

    // Opens m_path, checks it is a store of ours and loads it. On failure the connection is closed
    // and `failure` says why; a file that was not there before is never the one at fault (a folder
    // that refuses to hold it is). A read-only mode loads the values and closes the file again.
    bool open(OpenFailure& failure, OpenMode mode = OpenMode::ReadWrite) {
        const bool existed = pathExists(m_path);
        const bool ok = openChecked(failure, existed, mode);
        failure.fileAtFault = !ok && failure.fileAtFault && existed;
        if (ok && mode != OpenMode::ReadWrite)
            close();
        return ok;
    }

    // The values read, in a store of their own that keeps changes in memory only.
    std::unique_ptr<PrefsStore> valuesInMemory() const {
        auto memory = makeMemoryPrefsStore();
        m_cache.forEachSorted([&](const std::string& key, const PrefValue& v) {
            if (auto* i = std::get_if<int32_t>(&v))
                memory->SetInt(key, *i);
            else if (auto* f = std::get_if<float>(&v))
                memory->SetFloat(key, *f);
            else
                memory->SetString(key, std::get<std::string>(v));
        });
        return memory;
    }

    int32_t GetInt(const std::string& key, int32_t defaultValue) const override {
        return m_cache.getInt(key, defaultValue);
    }
    float GetFloat(const std::string& key, float defaultValue) const override {
        return m_cache.getFloat(key, defaultValue);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        return m_cache.getString(key, defaultValue);
    }
    bool HasKey(const std::string& key) const override { return m_cache.has(key); }

    void SetInt(const std::string& key, int32_t value) override {
        m_cache.set(key, value);
        save(key, kTypeInt, value);
    }
    void SetFloat(const std::string& key, float value) override {
        m_cache.set(key, value);
        save(key, kTypeFloat, std::bit_cast<uint32_t>(value));
    }
    void SetString(const std::string& key, const std::string& value) override {
        m_cache.set(key, value);
        save(key, kTypeString, value);
    }
    void DeleteKey(const std::string& key) override;
    void SetMany(const std::vector<PrefWrite>& writes) override;

    void forEach(const std::function<void(const std::string&, const PrefValue&)>& fn) const override {
        m_cache.forEachSorted(fn);
    }

  private:
    bool openChecked(OpenFailure& failure, bool existed, OpenMode mode);
    void close();
    std::string sqliteMessage() const { return m_db ? sqlite3_errmsg(m_db) : "out of memory"; }
    bool fail(OpenFailure& failure, int rc, const std::string& what);
    bool checkSchema(OpenFailure& failure, bool& empty);
    bool load(OpenFailure& failure);
    bool fileWasRemoved() const;
    template <typename T>
    void save(const std::string& key, int type, const T& value);
    template <typename T>
    int write(const std::string& key, int type, const T& value);
    int erase(const std::string& key);
    void afterWrite(const std::string& key, const char* action, int rc);
    void saveUnsaved();
    int commitFromCache(const std::set<std::string>& keys);
    void reportWriteFailure(const std::string& key, const char* action, int kind, const std::string& why);

    std::string m_path;
    sqlite3* m_db = nullptr;
    Statement m_upsert;
    Statement m_delete;
    PrefsCache m_cache;
    // Keys whose last change did not reach the file; written again after the next write that does
    // (a disk that was full has room again), so the run's changes are not lost for good.
    std::set<std::string> m_unsaved;
    // The kinds of write failure already logged this run (one line each, not one per write: a full
    // disk fails every write the game makes).
    std::set<std::pair<std::string, int>> m_reported;
};

// A kind of write failure that SQLite has no code for.
constexpr int kFileRemoved = -1;

void SqlitePrefsStore::close() {
    m_upsert.reset();
    m_delete.reset();
    // close_v2: a failed check may still hold a statement in a local; the connection goes as soon as
    // that is finalized instead of staying open (and holding the file's locks) for good.
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqlitePrefsStore::fail(OpenFailure& failure, int rc, const std::string& what) {
    failure.fileAtFault = isFileBroken(rc);
    failure.busy = isBusy(rc);
    failure.reason = what + ": " + sqliteMessage();
    close();
    return false;
}

// A store of ours holds exactly the prefs table (with the index SQLite makes for its primary key). A
// file with anything else is some other database, or one whose triggers could rewrite what we save.
bool SqlitePrefsStore::checkSchema(OpenFailure& failure, bool& empty) {
    Statement objects;
    int rc = objects.prepare(m_db, "SELECT type, name FROM sqlite_master");
    if (rc != SQLITE_OK)
        return fail(failure, rc, "cannot read its schema");
    bool hasTable = false;
    std::string unexpected;
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 0));
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 1));
        std::string t = type ? type : "", n = name ? name : "";
        if (t == "table" && n == "prefs")
            hasTable = true;
        else if (!(t == "index" && n == "sqlite_autoindex_prefs_1") && unexpected.empty())
            unexpected = t + " " + inQuotes(n);
    }
    if (rc != SQLITE_DONE)
        return fail(failure, rc, "cannot read its schema");
    empty = !hasTable && unexpected.empty();
    if (empty)
        return true;
    failure.fileAtFault = true;
    if (!unexpected.empty()) {
        failure.reason = "unexpected " + unexpected + " in its schema";
        close();
        return false;
    }

    Statement columns;
    rc = columns.prepare(m_db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
    if (rc != SQLITE_OK)
        return fail(failure, rc, "cannot read the prefs table's columns");
    std::vector<std::string> got;
    std::string described;
    bool keyIsPrimary = false, keyIsText = false, typeIsInteger = false;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
        const char* decl = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1));
        std::string n = name ? name : "";
        if (n == "key") {
            keyIsPrimary = sqlite3_column_int(columns.get(), 2) == 1;
            keyIsText = decl && sqlite3_stricmp(decl, "TEXT") == 0;
        }
        if (n == "type")
            typeIsInteger = decl && sqlite3_stricmp(decl, "INTEGER") == 0;
        got.push_back(n);
        described += (described.empty() ? "" : ", ") + n + (decl && *decl ? std::string(" ") + decl : "") +
                     (sqlite3_column_int(columns.get(), 2) ? " PRIMARY KEY" : "");
    }
    if (rc != SQLITE_DONE)
        return fail(failure, rc, "cannot read the prefs table's columns");
    if (got != std::vector<std::string>{"key", "type", "value"} || !keyIsPrimary || !keyIsText ||
        !typeIsInteger) {
        failure.reason = "the prefs table has columns (" + described +
                         ") instead of (key TEXT PRIMARY KEY, type INTEGER, value)";
        close();
        return false;
    }
    return true;
}

// Reads every row into the cache. A row that does not fit the type rules (written by something other
// than the game) is reported and skipped but left in the file, so nothing is lost by reading it.
bool SqlitePrefsStore::load(OpenFailure& failure) {
    Statement rows;
    int rc = rows.prepare(m_db, "SELECT key, type, value FROM prefs");
    if (rc != SQLITE_OK)
        return fail(failure, rc, "cannot read the prefs table");
    sqlite3_stmt* s = rows.get();
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            Log::error("prefs: " + m_path +
                       " holds an entry whose key is not text; it is ignored and left in "
                       "the file");
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
        const int type = sqlite3_column_type(s, 1) == SQLITE_INTEGER ? sqlite3_column_int(s, 1) : -1;
        const int storage = sqlite3_column_type(s, 2);
        const sqlite3_int64 number = sqlite3_column_int64(s, 2);
        if (type == kTypeInt && storage == SQLITE_INTEGER && number >= INT32_MIN && number <= INT32_MAX) {
            m_cache.set(key, int32_t(number));
        } else if (type == kTypeFloat && storage == SQLITE_INTEGER && number >= 0 && number <= UINT32_MAX) {
            m_cache.set(key, std::bit_cast<float>(uint32_t(number)));
        } else if (type == kTypeString && storage == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            m_cache.set(key, std::string(text, sqlite3_column_bytes(s, 2)));
        } else {
            static const char* const kStorage[] = {"?", "INTEGER", "REAL", "TEXT", "BLOB", "NULL"};
            Log::error("prefs: " + m_path + " holds an unreadable entry for key " + inQuotes(key) +
                       " (type code " + std::to_string(type) + " with a value of SQLite type " +
                       kStorage[storage >= 1 && storage <= 5 ? storage : 0] +
                       "); it is ignored and left in the file until the key is written again");
        }
    }
    if (rc != SQLITE_DONE)
        return fail(failure, rc, "cannot read the prefs table");
    return true;
}

bool SqlitePrefsStore::openChecked(OpenFailure& failure, bool existed, OpenMode mode) {
    failure = {};
    m_cache = {};
    std::error_code ec;
    if (existed && !fs::is_regular_file(m_path, ec)) {
        failure.fileAtFault = true;
        failure.reason = "it is not a regular file";
        return false;
    }
    if (mode != OpenMode::ReadWrite && !existed) {
        failure.reason = "there is no file to read";
        return false;
    }
    // NOMUTEX: the store belongs to the game's main thread, like the rest of the engine.
    int rc = SQLITE_OK;
    if (mode == OpenMode::ReadWrite)
        rc = sqlite3_open_v2(m_path.c_str(), &m_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    else
        rc = sqlite3_open_v2(fileUri(m_path, mode == OpenMode::Immutable ? "immutable=1" : "mode=ro").c_str(),
                             &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        return fail(failure, rc, "cannot open it");
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // Until the file has proved to be a store of ours, closing must not checkpoint: that would copy the
    // -wal into the main file and delete it, and a broken file is to be set aside exactly as found.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A file the game may read but not write (its own permissions, a read-only mount) opens read-only
    // without a word from SQLite; every write would then fail. Said once, here, instead.
    if (mode == OpenMode::ReadWrite && sqlite3_db_readonly(m_db, "main") == 1) {
        failure.reason = "the file is read-only";
        close();
        return false;
    }

    bool empty = false;
    if (!checkSchema(failure, empty))
        return false;

    // quick_check walks every page: a truncated or partly overwritten file shows up here rather than as
    // a half-loaded store.
    if (!empty) {
        Statement check;
        rc = check.prepare(m_db, "PRAGMA quick_check(1)");
        if (rc != SQLITE_OK)
            return fail(failure, rc, "cannot check it");
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW)
            return fail(failure, rc, "cannot check it");
        const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::strcmp(verdict, "ok") != 0) {
            failure.fileAtFault = true;
            failure.reason = "damaged: " + oneLine(verdict ? verdict : "no verdict");
            close();
            return false;
        }
    }

    if (mode != OpenMode::ReadWrite) {
        if (!empty && !load(failure))
            return false;
        return true;
    }

    // WAL: a write appends to the log instead of rewriting pages, so a commit costs one write() and no
    // rollback-journal dance.
    // synchronous=NORMAL rather than FULL: in WAL mode a commit is in the OS once the write returns, so a
    // crash or kill of the game (the case a phone sees, the OS killing an app in the background) never
    // loses it. Only a power cut or kernel crash can drop the last commits, and even then the file stays
    // consistent. FULL would add an fsync to every coin and option the player buys: milliseconds each on
    // flash, and flash wear.
    {
        Statement journal;
        rc = journal.prepare(m_db, "PRAGMA journal_mode=WAL");
        if (rc != SQLITE_OK)
            return fail(failure, rc, "cannot switch it to WAL");
        rc = sqlite3_step(journal.get());
        if (rc != SQLITE_ROW)
            return fail(failure, rc, "cannot switch it to WAL");
        const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
        if (!mode || sqlite3_stricmp(mode, "wal") != 0)
            Log::warning("prefs: " + m_path + " cannot use WAL here (journal mode stays " +
                         (mode ? mode : "unknown") + "); writes are still committed one by one");
    }
    rc = sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return fail(failure, rc, "cannot set its sync mode");

    if (empty) {
        rc = sqlite3_exec(m_db, kCreateSql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return fail(failure, rc, "cannot create the prefs table");
    } else if (!load(failure)) {
        return false;
    }

    rc = m_upsert.prepare(m_db, kUpsertSql);
    if (rc != SQLITE_OK)
        return fail(failure, rc, "cannot prepare writes");
    rc = m_delete.prepare(m_db, kDeleteSql);
    if (rc != SQLITE_OK)
        return fail(failure, rc, "cannot prepare deletes");
    // A good store: the usual close again, which folds the log into the file and removes it.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

// SQLite keeps writing to a file that was deleted or replaced under it, and reports success: the
// writes would vanish at exit. One stat() per write catches it.
bool SqlitePrefsStore::fileWasRemoved() const {
    int moved = 0;
    return sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

void SqlitePrefsStore::reportWriteFailure(const std::string& key, const char* action, int kind,
                                          const std::string& why) {
    if (!m_reported.emplace(action, kind).second)
        return;
    Log::error(std::string("prefs: could not ") + action + " key " + inQuotes(key) + " in " + m_path + " (" +
               why +
               "); the game keeps the new value for this run only (further failures of this kind "
               "are not logged; the values are written again once a write gets through)");
}

template <typename T>
int SqlitePrefsStore::write(const std::string& key, int type, const T& value) {
    sqlite3_stmt* s = m_upsert.get();
    // SQLITE_STATIC: key and value outlive the step, and nothing is copied on the way in.
    int rc = sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int(s, 2, type);
    if (rc == SQLITE_OK) {
        if constexpr (std::is_same_v<T, std::string>)
            rc = sqlite3_bind_text(s, 3, value.data(), int(value.size()), SQLITE_STATIC);
        else
            rc = sqlite3_bind_int64(s, 3, sqlite3_int64(value));
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
}

int SqlitePrefsStore::erase(const std::string& key) {
    sqlite3_stmt* s = m_delete.get();
    int rc = sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
}

void SqlitePrefsStore::afterWrite(const std::string& key, const char* action, int rc) {
    if (rc == SQLITE_DONE) {
        m_unsaved.erase(key);
        if (!m_unsaved.empty())
            saveUnsaved();
        return;
    }
    m_unsaved.insert(key);
    reportWriteFailure(key, action, rc, sqliteMessage());
}

// Writes `keys` from the cache (which holds each key's latest value, or no entry for a deleted key) in
// one transaction: all of them get through or none. SQLITE_DONE when committed.
int SqlitePrefsStore::commitFromCache(const std::set<std::string>& keys) {
    int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = SQLITE_DONE;
    for (const std::string& key : keys) {
        const PrefValue* v = m_cache.find(key);
        if (!v)
            rc = erase(key);
        else if (auto* i = std::get_if<int32_t>(v))
            rc = write(key, kTypeInt, *i);
        else if (auto* f = std::get_if<float>(v))
            rc = write(key, kTypeFloat, std::bit_cast<uint32_t>(*f));
        else
            rc = write(key, kTypeString, std::get<std::string>(*v));
        if (rc != SQLITE_DONE)
            break;
    }
    if (rc == SQLITE_DONE) {
        rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return SQLITE_DONE;
    }
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

// Writes what earlier failed, in one transaction (the disk that was full may be full again).
void SqlitePrefsStore::saveUnsaved() {
    if (commitFromCache(m_unsaved) != SQLITE_DONE)
        return;
    Log::info("prefs: " + std::to_string(m_unsaved.size()) +
              " value(s) that could not be written earlier are now in " + m_path);
    m_unsaved.clear();
}

// The batch and anything still unsaved from earlier go in one transaction, so a kill or a failure
// leaves the file with either none of the batch or all of it.
void SqlitePrefsStore::SetMany(const std::vector<PrefWrite>& writes) {
    if (writes.empty())
        return;
    for (const PrefWrite& w : writes)
        m_cache.set(w.key, w.value);
    const std::string& first = writes.front().key;
    if (fileWasRemoved()) {
        reportWriteFailure(first, "save", kFileRemoved,
                           "the file was removed or replaced while the game was running");
        return;
    }
    const bool hadUnsaved = !m_unsaved.empty();
    std::set<std::string> keys = m_unsaved;
    for (const PrefWrite& w : writes)
        keys.insert(w.key);
    const int rc = commitFromCache(keys);
    if (rc != SQLITE_DONE) {
        m_unsaved = std::move(keys);
        reportWriteFailure(first, "save", rc, sqliteMessage());
        return;
    }
    if (hadUnsaved)
        Log::info("prefs: " + std::to_string(m_unsaved.size()) +
                  " value(s) that could not be written earlier are now in " + m_path);
    m_unsaved.clear();
}

template <typename T>
void SqlitePrefsStore::save(const std::string& key, int type, const T& value) {
    if (fileWasRemoved()) {
        reportWriteFailure(key, "save", kFileRemoved,
                           "the file was removed or replaced while the game was running");
        return;
    }
    afterWrite(key, "save", write(key, type, value));
}

void SqlitePrefsStore::DeleteKey(const std::string& key) {
    m_cache.erase(key);
    if (fileWasRemoved()) {
        reportWriteFailure(key, "delete", kFileRemoved,
                           "the file was removed or replaced while the game was running");
        return;
    }
    afterWrite(key, "delete", erase(key));
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

// prefs.sqlite.corrupt-<UTC time>, or with "-2", "-3"… when a copy of that second (or one of its side
// files) is already there: no earlier copy is ever overwritten.
std::string freeAsideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + utcStamp();
    std::string aside = base;
    auto taken = [](const std::string& p) {
        for (const char* side : kSideFiles)
            if (pathExists(p + side))
                return true;
        return pathExists(p);
    };
    for (int n = 2; taken(aside); ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

// Renames the broken file (and its side files) to a free aside name. Returns the new name, or an
// empty string (and `error`) when the file could not be moved.
std::string moveAside(const std::string& path, std::string& error) {
    const std::string aside = freeAsideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* side : kSideFiles) {
        if (!pathExists(path + side))
            continue;
        fs::rename(path + side, aside + side, ec);
        if (ec)
            error += std::string(error.empty() ? "" : "; ") + "could not move " + path + side + ": " +
                     ec.message();
    }
    return aside;
}

// Which side files are there, so that an open that fails can take away exactly those it made (an
// empty -wal and -shm beside a file the game could not use are litter, and a -shm would even be
// moved along with a broken file later).
struct SideFiles {
    bool present[std::size(kSideFiles)] = {};
};

SideFiles sideFilesOf(const std::string& path) {
    SideFiles f;
    for (size_t i = 0; i < std::size(kSideFiles); ++i)
        f.present[i] = pathExists(path + kSideFiles[i]);
    return f;
}

void removeNewSideFiles(const std::string& path, const SideFiles& before) {
    for (size_t i = 0; i < std::size(kSideFiles); ++i) {
        std::error_code ec;
        if (!before.present[i] && pathExists(path + kSideFiles[i]))
            fs::remove(path + kSideFiles[i], ec);
    }
}

uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    const uintmax_t n = fs::file_size(path, ec);
    return ec ? 0 : n;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// What the -wal beside the store holds, read the way SQLite reads it (its file format: a 32-byte
// header with the page size, two salts and a checksum; then frames of a 24-byte header and one page,
// each checksummed over everything before it). SQLite replays frames up to the last commit before the
// first frame that fails its checksum, and says nothing about what follows. A killed game only ever
// leaves an unfinished last transaction there, which was never reported saved; commits behind a bad
// frame, or a log that does not fit the main file, mean the log itself is damaged or not ours.
struct WalReport {
    bool foreign = false;  // it cannot belong to the main file
    int lostCommits = 0;   // commits SQLite would skip
    std::string why;
};

WalReport inspectWal(const std::string& path) {
    WalReport r;
    const std::string walPath = path + "-wal";
    if (sizeOf(walPath) == 0)
        return r;
    const std::string bytes = readBytes(walPath);
    const auto* d = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    if (n < 32)
        return r;  // a header cut short: SQLite reads no frame, and none was ever complete
    const uint32_t magic = be32(d);
    const uint32_t pageSize = be32(d + 8);
    const bool validPageSize = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    const bool bigEndianWords = (magic & 1) != 0;
    auto checksum = [&](const uint8_t* a, size_t len, uint32_t& s1, uint32_t& s2) {
        for (size_t i = 0; i + 8 <= len; i += 8) {
            uint32_t x0, x1;
            if (bigEndianWords) {
                x0 = be32(a + i);
                x1 = be32(a + i + 4);
            } else {
                std::memcpy(&x0, a + i, 4);
                std::memcpy(&x1, a + i + 4, 4);
                if constexpr (std::endian::native == std::endian::big) {
                    x0 = __builtin_bswap32(x0);
                    x1 = __builtin_bswap32(x1);
                }
            }
            s1 += x0 + s2;
            s2 += x1 + s1;
        }
    };
    uint32_t s1 = 0, s2 = 0;
    checksum(d, 24, s1, s2);
    const bool headerOk = (magic == 0x377f0682 || magic == 0x377f0683) && be32(d + 4) == 3007000 &&
                          validPageSize && s1 == be32(d + 24) && s2 == be32(d + 28);
    if (!headerOk) {
        // SQLite takes such a log as empty. It holds something only if a whole frame fits after it.
        if (n >= 32 + 24 + 512) {
            r.lostCommits = 1;
            r.why = "its header is damaged, so none of its " + std::to_string(n) + " bytes are read";
        }
        return r;
    }
    // The main file's page size (header bytes 16-17, 1 meaning 65536); a log of another size is not its.
    const std::string head = readBytes(path).substr(0, 100);
    if (head.size() >= 100 && head.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0) {
        const auto* h = reinterpret_cast<const uint8_t*>(head.data());
        uint32_t mainPage = (uint32_t(h[16]) << 8) | h[17];
        if (mainPage == 1)
            mainPage = 65536;
        if (mainPage != pageSize) {
            r.foreign = true;
            r.why = "its pages are " + std::to_string(pageSize) + " bytes and the store's " +
                    std::to_string(mainPage);
            return r;
        }
    }
    const uint32_t salt1 = be32(d + 16), salt2 = be32(d + 20);
    const size_t frame = 24 + size_t(pageSize);
    size_t off = 32;
    for (; off + frame <= n; off += frame) {
        const uint8_t* f = d + off;
        if (be32(f + 8) != salt1 || be32(f + 12) != salt2)
            break;
        uint32_t c1 = s1, c2 = s2;
        checksum(f, 8, c1, c2);
        checksum(f + 24, pageSize, c1, c2);
        if (c1 != be32(f + 16) || c2 != be32(f + 20))
            break;
        s1 = c1;
        s2 = c2;
    }
    const size_t damagedAt = off;
    for (; off + frame <= n; off += frame) {
        const uint8_t* f = d + off;
        if (be32(f + 8) == salt1 && be32(f + 12) == salt2 && be32(f + 4) != 0)
            ++r.lostCommits;
    }
    if (r.lostCommits)
        r.why = "the frame at byte " + std::to_string(damagedAt) + " is damaged and " +
                std::to_string(r.lostCommits) + " commit(s) from there on cannot be read";
    return r;
}

// Moves the -wal (and its -shm index) of a sound main file aside as <aside>-wal: the store goes on
// from its main file, and the log is kept for whoever wants to look at it.
std::string moveLogAside(const std::string& path, std::string& error) {
    const std::string aside = freeAsideName(path);
    std::error_code ec;
    fs::rename(path + "-wal", aside + "-wal", ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    if (pathExists(path + "-shm"))
        fs::rename(path + "-shm", aside + "-shm", ec);
    return aside + "-wal";
}

std::unique_ptr<PrefsStore> memoryFallback(const std::string& where, const std::string& why) {
    Log::error("prefs: cannot keep preferences in " + where + " (" + why +
               "); this run keeps them in memory only and they are lost when the game quits");
    return makeMemoryPrefsStore();
}

// The file is fine but cannot be written now (full disk, no descriptors, read-only folder or file):
// the run shows what it holds and keeps changes in memory; the file is not touched.
std::unique_ptr<PrefsStore> readOnlyFallback(const std::string& path, const OpenFailure& failure,
                                             const SideFiles& before) {
    if (failure.busy || !pathExists(path))
        return memoryFallback(path, failure.reason + "; the file is left as it is");
    // Without a -wal nothing but the main file holds values, and SQLite can read it as immutable: no
    // -shm needed, nothing created.
    const bool log = sizeOf(path + "-wal") > 0;
    SqlitePrefsStore reader(path);
    OpenFailure readFailure;
    const bool read = reader.open(readFailure, log ? OpenMode::ReadOnly : OpenMode::Immutable);
    removeNewSideFiles(path, before);
    if (!read)
        return memoryFallback(path, failure.reason + "; it could not be read either (" + readFailure.reason +
                                        ") and is left as it is");
    Log::error("prefs: cannot write to " + path + " (" + failure.reason +
               "); this run shows the saved preferences and keeps changes in memory only, the file is left "
               "as it is");
    return reader.valuesInMemory();
}

}  // namespace

std::unique_ptr<PrefsStore> openSqlitePrefsStore(const std::string& dataDir) {
    if (dataDir.empty())
        return memoryFallback("the data folder", "no data folder was given");
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir, ec))
        return memoryFallback(dataDir, ec ? ec.message() : "it is not a folder");
    const std::string path = (fs::path(dataDir) / kFileName).string();

    // A log that SQLite would read only in part, or that is not the main file's: kept aside before
    // SQLite replays (and on close deletes) it.
    if (pathExists(path)) {
        const WalReport wal = inspectWal(path);
        std::string error;
        if (wal.foreign) {
            const std::string aside = moveLogAside(path, error);
            if (!aside.empty())
                Log::error("prefs: " + path + "-wal does not belong to " + path + " (" + wal.why +
                           "); moved it to " + aside + " and opened the store without it");
        } else if (wal.lostCommits) {
            const std::string aside = freeAsideName(path) + "-wal";
            fs::copy_file(path + "-wal", aside, ec);
            Log::error("prefs: " + path + "-wal is damaged (" + wal.why +
                       "); the store opens with the commits before " +
                       "the damage, and the whole log is kept as " +
                       (ec ? "nothing (" + ec.message() + ")" : aside));
        }
    }

    SideFiles before = sideFilesOf(path);
    auto store = std::make_unique<SqlitePrefsStore>(path);
    OpenFailure failure;
    if (store->open(failure))
        return store;
    removeNewSideFiles(path, before);

    // Broken with its log, sound without it: the log is what is wrong (one from another store, or
    // damaged where its checksums do not show it). The main file stays; the log goes aside.
    if (failure.fileAtFault && sizeOf(path + "-wal") > 0) {
        SqlitePrefsStore alone(path);
        OpenFailure aloneFailure;
        std::string error;
        if (alone.open(aloneFailure, OpenMode::Immutable)) {
            const std::string aside = moveLogAside(path, error);
            if (!aside.empty()) {
                Log::error("prefs: " + path + "-wal does not fit " + path + " (" + failure.reason +
                           "); moved it to " + aside + " and opened the store without it");
                before = sideFilesOf(path);
                if (store->open(failure))
                    return store;
                removeNewSideFiles(path, before);
            }
        }
    }
    if (!failure.fileAtFault)
        return readOnlyFallback(path, failure, before);

    std::string moveError;
    const std::string aside = moveAside(path, moveError);
    if (aside.empty())
        return memoryFallback(
            path, failure.reason + "; it could not be moved aside (" + moveError + ") and is left untouched");
    Log::error("prefs: " + path + " is not a usable preferences store (" + failure.reason +
               "); moved it to " + aside + (moveError.empty() ? "" : " (" + moveError + ")") +
               " and started a fresh store");

    before = sideFilesOf(path);
    if (store->open(failure))
        return store;
    removeNewSideFiles(path, before);
    return memoryFallback(path, failure.reason);
}

}  // namespace oto
