// Stand-ins for the file-system troubles a player's device can have, for as long as one of
// these objects lives, without privileges or mounts:
// - FileSizeLimit: no file may grow past a size (the disk is full);
// - ReadOnlyFolder: a folder that cannot be written, even by root (the process gives up, for
//   the calling thread, the right to ignore file permissions).
#pragma once

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) reduced[0].effective &= ~(1u << cap);
        syscall(SYS_capset, &header_, reduced);
        chmod(folder_.c_str(), 0555);
    }
    ~ReadOnlyFolder() {
        chmod(folder_.c_str(), 0755);
        syscall(SYS_capset, &header_, saved_);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Whether the folder really refuses new files here (it would not on a file system that
    // ignores permissions).
    bool holds() const {
        const std::filesystem::path probe = folder_ / "probe";
        FILE* f = std::fopen(probe.c_str(), "w");
        if (!f) return true;
        std::fclose(f);
        std::filesystem::remove(probe);
        return false;
    }

private:
    std::filesystem::path folder_;
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
};
