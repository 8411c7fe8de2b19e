#include "engine/Preferences.h"

#include <SDL.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/SaveStorage.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Store {
    bool open = false;
    std::string folder;
    std::string path;  // the database file; empty when the store lives in memory only
    sqlite3* db = nullptr;  // a connection that can write, or null
    sqlite3_stmt* upsert = nullptr;
    std::map<std::string, int32_t, std::less<>> values;   // everything the store holds, as the game sees it
    std::map<std::string, int32_t, std::less<>> pending;  // changes not yet on disk
    bool wipePending = false;   // DeleteAll not yet on disk
    int batchDepth = 0;
    bool failing = false;       // the last write did not reach the disk
    bool neverWrite = false;    // a damaged file that could not be moved aside: left alone
    Clock::time_point nextRetry{};
};
Store store;
FolderLock folderLock;  // held from Open to Close
std::vector<Preferences::Notice> notices;

std::string DefaultDirectory() {
    char* base = SDL_GetPrefPath("Rubble", "Rubble");
    if (!base) return ".";
    std::string dir = base;
    SDL_free(base);
    return dir;
}

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Why opening or writing failed, in the words SQLite gives for its code.
std::string Reason(int code) { return sqlite3_errstr(code); }

// The same for the player, from the system's own error where SQLite kept one.
std::string PlayerReason(int code, int systemError) {
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return "there is no room left on the disk";
        case EROFS:
        case EACCES:
        case EPERM: return "it is read-only";
        default: break;
    }
    switch (code & 0xff) {
        case SQLITE_FULL: return "there is no room left on the disk";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN: return "it is read-only or not ours to write";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "another program is using the save file";
        default: return "the disk refused to write (" + Reason(code) + ")";
    }
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

void CloseConnection() {
    sqlite3_finalize(store.upsert);
    sqlite3_close(store.db);
    store.upsert = nullptr;
    store.db = nullptr;
}

// The outcome of opening the file for writing.
struct Probe {
    int code = SQLITE_OK;  // SQLITE_OK: `db` is ready to write
    int systemError = 0;   // errno of the failing call, when the system reported one
    bool damaged = false;  // SQLite says the file is not a sound store
    std::string detail;    // what the integrity check reported
};

// Runs the integrity check; SQLITE_OK when it passes.
int QuickCheck(sqlite3* db, Probe& probe) {
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(check);
        if (code == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            const std::string result = text ? text : "";
            code = result == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
            if (code != SQLITE_OK) probe.detail = result.substr(0, 120);
        }
    }
    sqlite3_finalize(check);
    return code;
}

// Opens `path` for reading and writing and proves that it can be written, leaving the
// connection in `db`; or says why not, and whether the file itself is at fault.
Probe OpenForWriting(const std::string& path, sqlite3*& db, sqlite3_stmt*& upsert) {
    Probe probe;
    auto fail = [&](int code) {
        probe.code = code;
        probe.systemError = db ? sqlite3_system_errno(db) : 0;
        probe.damaged = IsDamage(code);
        sqlite3_finalize(upsert);
        sqlite3_close(db);
        upsert = nullptr;
        db = nullptr;
        return probe;
    };
    int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return fail(code);
    sqlite3_busy_timeout(db, 1000);
    sqlite3_extended_result_codes(db, 1);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY);
    if ((code = QuickCheck(db, probe)) != SQLITE_OK) return fail(code);
    if ((code = Exec(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(code);
    if ((code = Exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(code);
    if ((code = Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                         "WITHOUT ROWID")) != SQLITE_OK)
        return fail(code);
    // A write transaction needs the log files and the write lock: this is where a read-only
    // folder or a read-only file shows.
    if ((code = Exec(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(code);
    if ((code = Exec(db, "COMMIT")) != SQLITE_OK) {
        Exec(db, "ROLLBACK");
        return fail(code);
    }
    code = sqlite3_prepare_v2(db,
                              "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                              -1, &upsert, nullptr);
    if (code != SQLITE_OK) return fail(code);
    return probe;
}

// Reads every row of an open store into `values`.
int ReadValues(sqlite3* db, std::map<std::string, int32_t, std::less<>>& values) {
    sqlite3_stmt* select = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr);
    if (code == SQLITE_ERROR && sqlite3_errmsg(db) == std::string("no such table: prefs")) return SQLITE_OK;
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (key) values[key] = sqlite3_column_int(select, 1);
    }
    sqlite3_finalize(select);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Reads a store that cannot be written: as an ordinary reader first, and when even that needs
// files the folder will not take, as a file nothing else changes.
int ReadOnly(const std::string& path, std::map<std::string, int32_t, std::less<>>& values) {
    int code = SQLITE_CANTOPEN;
    for (const bool immutable : {false, true}) {
        sqlite3* db = nullptr;
        const std::string name = immutable ? "file:" + path + "?immutable=1" : path;
        code = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0), nullptr);
        if (code == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            std::map<std::string, int32_t, std::less<>> read;
            code = ReadValues(db, read);
            if (code == SQLITE_OK) values = std::move(read);
        }
        sqlite3_close(db);
        if (code == SQLITE_OK || IsDamage(code)) break;
    }
    return code;
}

// A name beside the store that is not taken yet.
std::string AsideName(const std::string& path) {
    for (int n = 1;; ++n) {
        const std::string target = path + ".corrupt-" + std::to_string(n);
        std::error_code error;
        if (!fs::exists(target, error) && !error) return target;
        if (n > 10000) return target;  // a folder full of them: the rename below says so
    }
}

void Tell(std::string header, std::string message) { notices.push_back({std::move(header), std::move(message)}); }

void StartFailing(int code, int systemError) {
    store.nextRetry = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(Preferences::kRetrySeconds));
    if (store.failing) return;
    store.failing = true;
    const std::string where = store.path.empty() ? store.folder : store.path;
    Debug::LogError("The preferences store " + where + " cannot be written (" + Reason(code) +
                    "): progress is kept in memory and saved as soon as the store can be written");
    Tell("Progress cannot be saved",
         "The save folder " + store.folder + " cannot be written: " + PlayerReason(code, systemError) +
             ". You can play on; the game keeps trying to save.");
}

// Moves a damaged store (and its log files) aside; true when it went, with `target` its new name.
bool MoveAside(const std::string& path, std::string& target, std::string& failure) {
    target = AsideName(path);
    std::error_code error;
    fs::rename(path, target, error);
    if (error) {
        failure = error.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
    }
    return true;
}

// Writes every pending change in one transaction; true when they are all on disk.
bool Persist(bool force) {
    if (store.pending.empty() && !store.wipePending) return true;
    if (!store.open || store.path.empty() || store.neverWrite) return false;
    if (!store.db) {
        if (!force && Clock::now() < store.nextRetry) return false;
        const Probe probe = OpenForWriting(store.path, store.db, store.upsert);
        if (probe.code != SQLITE_OK) {
            StartFailing(probe.code, probe.systemError);
            return false;
        }
    }
    int code = Exec(store.db, "BEGIN IMMEDIATE");
    if (code == SQLITE_OK && store.wipePending) code = Exec(store.db, "DELETE FROM prefs");
    for (auto it = store.pending.begin(); code == SQLITE_OK && it != store.pending.end(); ++it) {
        sqlite3_bind_text(store.upsert, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(store.upsert, 2, it->second);
        code = sqlite3_step(store.upsert);
        if (code == SQLITE_DONE) code = SQLITE_OK;
        sqlite3_reset(store.upsert);
    }
    if (code == SQLITE_OK) code = Exec(store.db, "COMMIT");
    if (code != SQLITE_OK) {
        const int systemError = sqlite3_system_errno(store.db);
        if (!sqlite3_get_autocommit(store.db)) Exec(store.db, "ROLLBACK");
        StartFailing(code, systemError);
        return false;
    }
    store.pending.clear();
    store.wipePending = false;
    SaveStorage::Written();
    if (store.failing) {
        store.failing = false;
        Debug::Log("The preferences store " + store.path + " is written again");
    }
    return true;
}

void EnsureOpen() {
    if (store.open) return;
    if (!Preferences::Open()) {
        // The platform's folder belongs to another running copy: this one keeps to memory.
        store.open = true;
        store.neverWrite = true;
        Debug::LogError(
            "The preferences folder is in use by another copy of the game; preferences are kept in memory only");
    }
}

void Change() {
    if (store.batchDepth == 0) Persist(false);
}
}  // namespace

std::string Preferences::FolderFor(const std::string& directory) {
    return directory.empty() ? DefaultDirectory() : directory;
}

bool Preferences::Open(const std::string& directory) {
    Close();
    notices.clear();
    const std::string dir = FolderFor(directory);
    std::error_code error;
    fs::create_directories(dir, error);
    if (folderLock.Acquire(dir) == FolderLock::Result::InUse) return false;
    store.open = true;
    store.folder = dir;
    const std::string path = (fs::path(dir) / kFileName).string();
    store.path = path;

    Probe probe = OpenForWriting(path, store.db, store.upsert);
    if (probe.code == SQLITE_OK) probe.code = ReadValues(store.db, store.values);
    if (probe.code == SQLITE_OK) return true;
    CloseConnection();
    store.values.clear();
    probe.damaged = probe.damaged || IsDamage(probe.code);

    if (!probe.damaged) {
        // The file may be sound and only the folder or the disk in the way: play from what it
        // holds. Only if reading shows damage does it go aside like any damaged store.
        const int read = fs::exists(path, error) ? ReadOnly(path, store.values) : SQLITE_OK;
        if (!IsDamage(read)) {
            StartFailing(probe.code, probe.systemError);
            return true;
        }
        store.values.clear();
        probe.code = read;
    }

    std::string target, failure;
    const std::string what = probe.detail.empty() ? Reason(probe.code) : probe.detail;
    if (!MoveAside(path, target, failure)) {
        store.neverWrite = true;
        Debug::LogError("The preferences store " + path + " is damaged (" + what + ") and could not be moved to " +
                        target + " (" + failure + "); it is left as it is and nothing is saved");
        Tell("Saved progress cannot be read",
             "The save file " + path + " is damaged, and moving it to " + target + " failed (" + failure +
                 "). The game starts anew and saves nothing, so the file stays as it was.");
        return true;
    }
    Debug::LogError("The preferences store " + path + " could not be read (" + what + "); it was moved to " + target +
                    " and the game starts with empty preferences");
    Tell("Saved progress was damaged",
         "The save file could not be read. It was moved to " + target + " and the game starts anew.");
    probe = OpenForWriting(path, store.db, store.upsert);
    if (probe.code != SQLITE_OK) StartFailing(probe.code, probe.systemError);
    return true;
}

void Preferences::Close() {
    if (!store.open) return;
    store.batchDepth = 0;
    Persist(true);
    CloseConnection();  // which folds the write-ahead log into the database file
    SaveStorage::Written();
    folderLock.Release();
    store = Store{};
}

bool Preferences::IsOpen() { return store.open; }
const std::string& Preferences::path() { return store.path; }
const std::string& Preferences::folder() { return store.folder; }

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) {
    EnsureOpen();
    auto it = store.values.find(key);
    return it == store.values.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int32_t value) {
    EnsureOpen();
    store.values.insert_or_assign(std::string(key), value);
    store.pending.insert_or_assign(std::string(key), value);
    Change();
}

bool Preferences::HasKey(std::string_view key) {
    EnsureOpen();
    return store.values.find(key) != store.values.end();
}

void Preferences::DeleteAll() {
    EnsureOpen();
    store.values.clear();
    store.pending.clear();
    store.wipePending = true;
    Change();
}

bool Preferences::IsSaving() { return store.open && !store.neverWrite && !store.failing && !store.path.empty(); }

void Preferences::RetryPending() {
    if (store.batchDepth == 0 && (store.failing || !store.pending.empty()) && Clock::now() >= store.nextRetry)
        Persist(true);
}

std::vector<Preferences::Notice> Preferences::TakeNotices() { return std::exchange(notices, {}); }

Preferences::Batch::Batch() {
    EnsureOpen();
    ++store.batchDepth;
}

Preferences::Batch::~Batch() {
    if (store.batchDepth > 0 && --store.batchDepth == 0) Persist(false);
}
