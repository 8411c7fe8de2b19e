// The key-value preferences store: 32-bit integers under string keys, kept in SQLite.
//
// The store is small (a few dozen keys), so it is read whole when it opens and every read is
// served from memory. A change goes to the database at once, in one transaction with every
// other change not yet on disk; changes made inside a Batch go together, all or nothing.
//
// A store SQLite calls damaged (not a database, or failing its integrity check) is moved
// aside, never overwritten. Anything else that keeps the store from being written (a full
// disk, a read-only folder) keeps the file as it is: the game plays from what could be read,
// keeps its changes in memory, tries again now and then, and says so once in a Notice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Preferences {
public:
    // Opens (or creates) the store in `directory`, or under the platform's preferences path
    // when it is empty. False, with nothing opened, when another running copy of the game
    // holds that folder (see FolderLock); true otherwise, even when the store can only be read.
    static bool Open(const std::string& directory = "");
    // Writes what is still pending (one last try), closes the store and lets go of the folder.
    static void Close();
    static bool IsOpen();
    // The path of the database file, or empty while closed or kept only in memory.
    static const std::string& path();
    // The folder the store lives in (empty while closed).
    static const std::string& folder();
    // The folder Open(directory) uses: `directory`, or the platform's preferences path.
    static std::string FolderFor(const std::string& directory);

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static bool HasKey(std::string_view key);
    static void DeleteAll();

    // Whether every change so far is on disk.
    static bool IsSaving();
    // Writes pending changes again when the last try failed; does nothing more often than
    // every kRetrySeconds. The frame loop calls it every frame.
    static void RetryPending();
    static constexpr double kRetrySeconds = 5.0;

    // What the player should be told about the saves, once each: a store moved aside, or
    // progress that cannot be saved. Taken (and so cleared) by the screen that shows it.
    struct Notice {
        std::string header;
        std::string message;
    };
    static std::vector<Notice> TakeNotices();

    // Changes made while a Batch lives are written together when the outermost one ends:
    // a process killed in between leaves the store as it was before the batch.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    static constexpr const char* kFileName = "preferences.db";
};
