// DataFile: strict reading of the game's JSON content files. Every problem (a missing key, a
// wrong type, a value out of range, an unknown key) throws a DataError whose message names
// the file, the key path and the problem, e.g.
//   data/weapons.json: weapons.BombTsar.price: must be at least 0 (found -5)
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
    float Float(double min = -std::numeric_limits<double>::max(), double max = std::numeric_limits<double>::max()) const;
    bool Bool() const;
    std::string String(bool allowEmpty = false) const;
    glm::vec3 Vec3() const;  // [x, y, z]
    std::vector<DataNode> Array() const;
    bool IsObject() const { return value_->is_object(); }

    const std::string& path() const { return path_; }
    [[noreturn]] void Fail(const std::string& problem) const;

private:
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

// A parsed file that keeps its JSON alive for the nodes read from it.
class DataFile {
public:
    // Reads and parses the file; a DataError when it cannot be read or is not valid JSON.
    explicit DataFile(const std::string& path);
    DataNode root() const { return DataNode(json_, path_, ""); }

private:
    std::string path_;
    nlohmann::json json_;
};
