#include "engine/Preferences.h"

#include <SDL.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"

namespace {
struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::string path;
};
Store store;

std::string DefaultDirectory() {
    char* base = SDL_GetPrefPath("Rubble", "Rubble");
    if (!base) return ".";
    std::string dir = base;
    SDL_free(base);
    return dir;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Opens the database at `path` and makes sure it is a readable store; false if it is not.
bool TryOpen(const std::string& path, Store& s) {
    if (sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_busy_timeout(s.db, 1000);
    sqlite3_stmt* check = nullptr;
    bool healthy = sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                   sqlite3_step(check) == SQLITE_ROW &&
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    healthy = healthy && Exec(s.db, "PRAGMA journal_mode=WAL") && Exec(s.db, "PRAGMA synchronous=NORMAL") &&
              Exec(s.db,
                   "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                   "WITHOUT ROWID") &&
              sqlite3_prepare_v2(s.db, "SELECT value FROM prefs WHERE key = ?1", -1, &s.select, nullptr) ==
                  SQLITE_OK &&
              sqlite3_prepare_v2(s.db,
                                 "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                 -1, &s.upsert, nullptr) == SQLITE_OK;
    if (!healthy) {
        sqlite3_finalize(s.select);
        sqlite3_finalize(s.upsert);
        sqlite3_close(s.db);
        s = Store{};
    }
    return healthy;
}

// Moves a damaged store (and its log files) to a name that does not exist yet.
std::string MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::string target;
    for (int n = 1;; ++n) {
        target = path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(target)) break;
    }
    std::error_code error;
    fs::rename(path, target, error);
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix)) fs::rename(path + suffix, target + suffix, error);
    }
    return target;
}
}  // namespace

void Preferences::Open(const std::string& directory) {
    Close();
    namespace fs = std::filesystem;
    const std::string dir = directory.empty() ? DefaultDirectory() : directory;
    std::error_code error;
    fs::create_directories(dir, error);
    const std::string path = (fs::path(dir) / kFileName).string();
    if (TryOpen(path, store)) {
        store.path = path;
        return;
    }
    if (fs::exists(path)) {
        const std::string moved = MoveAside(path);
        Debug::LogError("The preferences store " + path + " could not be read; it was moved to " + moved +
                        " and the game starts with empty preferences");
        if (TryOpen(path, store)) {
            store.path = path;
            return;
        }
    }
    Debug::LogError("The preferences store " + path + " could not be opened; preferences are kept in memory only");
    TryOpen(":memory:", store);
}

void Preferences::Close() {
    if (!store.db) return;
    sqlite3_finalize(store.select);
    sqlite3_finalize(store.upsert);
    sqlite3_close(store.db);
    store = Store{};
}

bool Preferences::IsOpen() { return store.db != nullptr; }
const std::string& Preferences::path() { return store.path; }

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) {
    if (!store.db) Open();
    sqlite3_bind_text(store.select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int32_t value = defaultValue;
    if (sqlite3_step(store.select) == SQLITE_ROW) value = sqlite3_column_int(store.select, 0);
    sqlite3_reset(store.select);
    return value;
}

void Preferences::SetInt(std::string_view key, int32_t value) {
    if (!store.db) Open();
    sqlite3_bind_text(store.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(store.upsert, 2, value);
    if (sqlite3_step(store.upsert) != SQLITE_DONE)
        Debug::LogError("Writing the preference '" + std::string(key) + "' failed: " + sqlite3_errmsg(store.db));
    sqlite3_reset(store.upsert);
}

bool Preferences::HasKey(std::string_view key) {
    if (!store.db) Open();
    sqlite3_bind_text(store.select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(store.select) == SQLITE_ROW;
    sqlite3_reset(store.select);
    return found;
}

void Preferences::DeleteAll() {
    if (!store.db) Open();
    Exec(store.db, "DELETE FROM prefs");
}
