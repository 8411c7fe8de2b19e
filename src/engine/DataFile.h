// DataFile: strict reading of the game's JSON content files. Every problem (a missing key, a
// wrong type, a value out of range, an unknown key, a file that is not JSON at all) throws a
// DataError whose one-line message names the file, the key path and the problem, e.g.
//   data/weapons.json: weapons.BombTsar.price: must be at least 0 (found -5)
// A message quotes at most a short excerpt of the value it refuses, and reading is bounded
// (file size, nesting, list lengths, text lengths), so no file can crash or stall the game.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataNode {
public:
    DataNode(const nlohmann::json& value, std::string file, std::string path);

    // The member `key` of this object; a DataError when it is missing.
    DataNode operator[](const std::string& key) const;
    bool Has(const std::string& key) const;
    // Refuses members other than these.
    void AllowOnly(std::initializer_list<const char*> keys) const;
    std::vector<std::string> Keys() const;

    int32_t Int(int64_t min = std::numeric_limits<int32_t>::min(),
                int64_t max = std::numeric_limits<int32_t>::max()) const;
    float Float(double min = -std::numeric_limits<float>::max(), double max = std::numeric_limits<float>::max()) const;
    bool Bool() const;
    // One line of text, at most kMaxTextLength characters.
    std::string String(bool allowEmpty = false) const;
    // A path inside `folder`, given relative to it; refused when it would lead anywhere else
    // (an absolute path, "..", a link out of the folder). Returns the path with the folder.
    std::string PathIn(const std::string& folder) const;
    glm::vec3 Vec3() const;  // [x, y, z]
    std::vector<DataNode> Array(size_t maxItems = kMaxItems) const;
    bool IsObject() const { return value_->is_object(); }

    const std::string& path() const { return path_; }
    [[noreturn]] void Fail(const std::string& problem) const;

    static constexpr size_t kMaxItems = 10000;
    static constexpr size_t kMaxTextLength = 256;

private:
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

// A parsed file that keeps its JSON alive for the nodes read from it.
class DataFile {
public:
    // Reads and parses the file; a DataError when it is not a plain file, is larger than
    // kMaxBytes, is not valid JSON or nests deeper than kMaxDepth.
    explicit DataFile(const std::string& path);
    static constexpr uintmax_t kMaxBytes = 8 * 1024 * 1024;
    static constexpr int kMaxDepth = 32;
    DataNode root() const { return DataNode(json_, path_, ""); }

private:
    std::string path_;
    nlohmann::json json_;
};
