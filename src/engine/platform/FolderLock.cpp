#include "engine/platform/FolderLock.h"

#include <filesystem>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

FolderLock::Result FolderLock::Acquire(const std::string& folder) {
    Release();
#ifdef __EMSCRIPTEN__
    (void)folder;
    return Result::Taken;
#else
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Result::Unavailable;
    // flock belongs to the open file, not the process: a second open of the file is refused
    // whether it comes from another process or from this one.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::InUse : Result::Unavailable;
    }
    fd_ = fd;
    return Result::Taken;
#endif
}

void FolderLock::Release() {
#ifndef __EMSCRIPTEN__
    if (fd_ >= 0) ::close(fd_);  // closing the file lets go of the lock
#endif
    fd_ = -1;
}
