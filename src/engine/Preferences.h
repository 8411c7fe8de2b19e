// The key-value preferences store: 32-bit integers under string keys, kept in SQLite.
// Every write goes to the database at once (write-ahead log, synchronous=NORMAL).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class Preferences {
public:
    // Opens (or creates) the store in `directory`, or under the platform's preferences path
    // when it is empty. A store that cannot be read is moved aside, never overwritten, an
    // error naming it is logged, and the game goes on with an empty store.
    static void Open(const std::string& directory = "");
    static void Close();
    static bool IsOpen();
    // The path of the database file, or empty while closed or kept only in memory.
    static const std::string& path();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static bool HasKey(std::string_view key);
    static void DeleteAll();

    static constexpr const char* kFileName = "preferences.db";
};
