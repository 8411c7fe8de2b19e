// A path under the system's temporary folder that belongs to this test process alone, so that
// test runs side by side (several checkouts, parallel CI jobs) never share a file. The process
// number goes before the extension: "shot.png" becomes "shot-1234.png".
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path TempPath(const std::string& name) {
    const std::filesystem::path given(name);
    const std::string own = given.stem().string() + "-" + std::to_string(::getpid()) + given.extension().string();
    return std::filesystem::temp_directory_path() / given.parent_path() / own;
}
