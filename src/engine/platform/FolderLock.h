// FolderLock: an exclusive hold on a save folder for as long as one copy of the game runs,
// so that two copies never write one store over each other. It is a lock on a small file in
// the folder, which the system lets go of when the process ends, however it ends. A platform
// without file locks (the browser, where one page owns its storage) grants every request.
#pragma once

#include <string>

class FolderLock {
public:
    enum class Result {
        Taken,        // this process holds the folder now
        InUse,        // another process holds it
        Unavailable,  // the lock file cannot be made (a read-only folder): nobody can write there
    };

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Result Acquire(const std::string& folder);
    void Release();
    bool held() const { return fd_ >= 0; }

    static constexpr const char* kFileName = "preferences.lock";

private:
    int fd_ = -1;
};
