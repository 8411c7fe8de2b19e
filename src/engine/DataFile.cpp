#include "engine/DataFile.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {
std::string Describe(const nlohmann::json& v) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string TypeName(const nlohmann::json& v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return "a list";
    if (v.is_string()) return "text";
    if (v.is_boolean()) return "true/false";
    if (v.is_number()) return "a number";
    return "null";
}
}  // namespace

DataNode::DataNode(const nlohmann::json& value, std::string file, std::string path)
    : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

void DataNode::Fail(const std::string& problem) const {
    throw DataError(file_ + ": " + (path_.empty() ? "(top level)" : path_) + ": " + problem);
}

DataNode DataNode::operator[](const std::string& key) const {
    if (!value_->is_object()) Fail("must be an object (found " + TypeName(*value_) + ")");
    auto it = value_->find(key);
    const std::string child = path_.empty() ? key : path_ + "." + key;
    if (it == value_->end()) DataNode(*value_, file_, child).Fail("missing");
    return DataNode(*it, file_, child);
}

bool DataNode::Has(const std::string& key) const { return value_->is_object() && value_->contains(key); }

void DataNode::AllowOnly(std::initializer_list<const char*> keys) const {
    if (!value_->is_object()) Fail("must be an object (found " + TypeName(*value_) + ")");
    for (const auto& [key, v] : value_->items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) DataNode(v, file_, path_.empty() ? key : path_ + "." + key).Fail("unknown key");
    }
}

std::vector<std::string> DataNode::Keys() const {
    if (!value_->is_object()) Fail("must be an object (found " + TypeName(*value_) + ")");
    std::vector<std::string> keys;
    for (const auto& [key, v] : value_->items()) keys.push_back(key);
    return keys;
}

int32_t DataNode::Int(int64_t min, int64_t max) const {
    if (!value_->is_number_integer()) Fail("must be a whole number (found " + Describe(*value_) + ")");
    const int64_t v = value_->get<int64_t>();
    if (v < min) Fail("must be at least " + std::to_string(min) + " (found " + std::to_string(v) + ")");
    if (v > max) Fail("must be at most " + std::to_string(max) + " (found " + std::to_string(v) + ")");
    return static_cast<int32_t>(v);
}

float DataNode::Float(double min, double max) const {
    if (!value_->is_number()) Fail("must be a number (found " + Describe(*value_) + ")");
    const double v = value_->get<double>();
    std::ostringstream found;
    found << v;
    if (!std::isfinite(v)) Fail("must be a finite number");
    if (v < min) {
        std::ostringstream bound;
        bound << min;
        Fail("must be at least " + bound.str() + " (found " + found.str() + ")");
    }
    if (v > max) {
        std::ostringstream bound;
        bound << max;
        Fail("must be at most " + bound.str() + " (found " + found.str() + ")");
    }
    return static_cast<float>(v);
}

bool DataNode::Bool() const {
    if (!value_->is_boolean()) Fail("must be true or false (found " + Describe(*value_) + ")");
    return value_->get<bool>();
}

std::string DataNode::String(bool allowEmpty) const {
    if (!value_->is_string()) Fail("must be text (found " + Describe(*value_) + ")");
    std::string s = value_->get<std::string>();
    if (!allowEmpty && s.empty()) Fail("must not be empty");
    return s;
}

glm::vec3 DataNode::Vec3() const {
    if (!value_->is_array() || value_->size() != 3) Fail("must be a list of three numbers [x, y, z]");
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) v[i] = DataNode((*value_)[static_cast<size_t>(i)], file_, path_ + "." + std::to_string(i)).Float();
    return v;
}

std::vector<DataNode> DataNode::Array() const {
    if (!value_->is_array()) Fail("must be a list (found " + TypeName(*value_) + ")");
    std::vector<DataNode> items;
    for (size_t i = 0; i < value_->size(); ++i) items.emplace_back((*value_)[i], file_, path_ + "." + std::to_string(i));
    return items;
}

DataFile::DataFile(const std::string& path) : path_(path) {
    std::ifstream in(path);
    if (!in) throw DataError(path + ": cannot be read");
    try {
        json_ = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(path + ": not valid JSON (" + std::string(e.what()) + ")");
    }
}
