/*
 * Loads a JSON file under fixed limits and hands out nodes that check a value's type and range as
 * it is read. DataFile tests the file's kind and size before reading it, parses the text and keeps
 * the tree; root() gives the first node, and operator[] and Array() give nodes for deeper values.
 * A node holds a pointer into that tree plus the file name and key path, so the DataFile must
 * outlive its nodes and stay in place. Node refusals end in Fail(), which throws a DataError built
 * from those two names.
 */
#include "engine/DataFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
namespace fs = std::filesystem;

// At most `limit` characters of `text` for a message: printable ASCII as it is, anything else
// (control characters, the bytes of other scripts, broken UTF-8) as '?', so that a message
// stays one readable line whatever the file holds.
std::string Excerpt(std::string_view text, size_t limit = 40) {
    std::string out;
    for (size_t i = 0; i < text.size() && out.size() < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    // The dots come on top of the limit, so a cut text of limit 40 gives 43 characters.
    if (text.size() > limit) out += "...";
    return out;
}

// A short description of a value that was refused: never the whole of a large value.
std::string Describe(const nlohmann::json& v) {
    if (v.is_object()) return "an object of " + std::to_string(v.size()) + " keys";
    if (v.is_array()) return "a list of " + std::to_string(v.size()) + " items";
    if (v.is_string()) return "\"" + Excerpt(v.get_ref<const std::string&>()) + "\"";
    return v.dump();  // a number, true/false or null: short
}

std::string TypeName(const nlohmann::json& v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return "a list";
    if (v.is_string()) return "text";
    if (v.is_boolean()) return "true/false";
    if (v.is_number()) return "a number";
    return "null";
}

// Stream formatting keeps six significant digits and no trailing zeros: 0.5 gives "0.5", where
// std::to_string would give "0.500000".
std::string Number(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}

// At the top level there is no parent to join, so "weapons" stays "weapons" with no leading dot.
std::string ChildPath(const std::string& path, std::string_view key) {
    const std::string name = Excerpt(key);
    return path.empty() ? name : path + "." + name;
}

// The parser's own words for what went wrong, without its prefix and with what it last read
// cut short: "syntax error while parsing value - invalid literal; last read: 'tru,'".
std::string ParserReason(const std::string& what) {
    std::string reason = what;
    if (const size_t bracket = reason.find("] "); reason.rfind("[json.exception.", 0) == 0 && bracket != std::string::npos)
        reason = reason.substr(bracket + 2);
    if (const size_t at = reason.find("parse error at line "); at == 0)
        if (const size_t colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
    return Excerpt(reason, 100);
}

// Line and column (from 1) of a byte offset of the text.
std::string Where(const std::string& text, size_t byte) {
    // An offset past the end is pulled back, so the loop cannot read beyond the text.
    byte = std::min(byte, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Thrown out of the parser's callback; a type of its own lets the catch tell excess depth from bad
// syntax.
struct TooDeep {};
}  // namespace

DataNode::DataNode(const nlohmann::json& value, std::string file, std::string path)
    : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

void DataNode::Fail(const std::string& problem) const {
    throw DataError(file_ + ": " + (path_.empty() ? "(top level)" : path_) + ": " + problem);
}

DataNode DataNode::operator[](const std::string& key) const {
    if (!value_->is_object()) Fail("must be an object (found " + TypeName(*value_) + ")");
    auto it = value_->find(key);
    const std::string child = ChildPath(path_, key);
    // The temporary node exists only to put the missing key's path in the message. Fail() does not
    // return, so the end iterator is never dereferenced below.
    if (it == value_->end()) DataNode(*value_, file_, child).Fail("missing");
    return DataNode(*it, file_, child);
}

// A value that is not an object answers false here, where operator[] would throw.
bool DataNode::Has(const std::string& key) const { return value_->is_object() && value_->contains(key); }

void DataNode::AllowOnly(std::initializer_list<const char*> keys) const {
    if (!value_->is_object()) Fail("must be an object (found " + TypeName(*value_) + ")");
    for (const auto& [key, v] : value_->items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        // Reports the first unknown key under its own path, not the path of the object that holds
        // it.
        if (!known) DataNode(v, file_, ChildPath(path_, key)).Fail("unknown key");
    }
}

std::vector<std::string> DataNode::Keys() const {
    if (!value_->is_object()) Fail("must be an object (found " + TypeName(*value_) + ")");
    std::vector<std::string> keys;
    // nlohmann::json keeps object members sorted by key, so this is alphabetical order and not the
    // order in the file.
    for (const auto& [key, v] : value_->items()) keys.push_back(key);
    return keys;
}

int32_t DataNode::Int(int64_t min, int64_t max) const {
    // A number written as 5.0 is parsed as floating point and is refused, although its value is
    // whole.
    if (!value_->is_number_integer()) Fail("must be a whole number (found " + Describe(*value_) + ")");
    // Above the largest signed 64-bit number only the unsigned reading holds the value.
    if (value_->is_number_unsigned() && value_->get<uint64_t>() > static_cast<uint64_t>(max))
        Fail("must be at most " + std::to_string(max) + " (found " + value_->dump() + ")");
    const int64_t v = value_->get<int64_t>();
    if (v < min) Fail("must be at least " + std::to_string(min) + " (found " + std::to_string(v) + ")");
    if (v > max) Fail("must be at most " + std::to_string(max) + " (found " + std::to_string(v) + ")");
    // Exact for the default bounds; a caller that passes its own must keep them within int32_t.
    return static_cast<int32_t>(v);
}

float DataNode::Float(double min, double max) const {
    if (!value_->is_number()) Fail("must be a number (found " + Describe(*value_) + ")");
    const double v = value_->get<double>();
    // Must come before the range checks: comparisons with NaN are false, so NaN would pass both of
    // them.
    if (!std::isfinite(v)) Fail("must be a finite number");
    if (v < min) Fail("must be at least " + Number(min) + " (found " + Number(v) + ")");
    if (v > max) Fail("must be at most " + Number(max) + " (found " + Number(v) + ")");
    return static_cast<float>(v);
}

bool DataNode::Bool() const {
    if (!value_->is_boolean()) Fail("must be true or false (found " + Describe(*value_) + ")");
    return value_->get<bool>();
}

std::string DataNode::String(bool allowEmpty) const {
    if (!value_->is_string()) Fail("must be text (found " + Describe(*value_) + ")");
    const std::string& s = value_->get_ref<const std::string&>();
    if (!allowEmpty && s.empty()) Fail("must not be empty");
    // size() counts bytes, so a letter that takes two bytes in UTF-8 uses up two of the 256.
    if (s.size() > kMaxTextLength)
        Fail("must be at most " + std::to_string(kMaxTextLength) + " characters (found " + Describe(*value_) + ")");
    // Refuses tabs and line breaks. Without the cast, bytes from 0x80 up would be negative where
    // char is signed, and accented text would be refused as well.
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20) Fail("must be one line of text (found " + Describe(*value_) + ")");
    return s;
}

std::string DataNode::PathIn(const std::string& folder) const {
    const std::string given = String();
    const fs::path relative(given);
    const std::string outside = "must be a file inside the content folder (found \"" + Excerpt(given) + "\")";
    // Tested before the join below, since joining an absolute path to the folder would discard the
    // folder.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) Fail(outside);
    // Compares whole path parts, so a name such as "a..b" is still accepted.
    for (const fs::path& part : relative)
        if (part == "..") Fail(outside);
    const fs::path full = fs::path(folder) / relative;
    // A link inside the folder may still lead out of it.
    std::error_code error;
    // weakly_canonical resolves links in the part of the path that exists, so a file that is not
    // there yet does not fail here.
    const fs::path base = fs::weakly_canonical(folder, error);
    // Skipped when the first call failed, which keeps that first error for the message.
    const fs::path resolved = error ? fs::path() : fs::weakly_canonical(full, error);
    if (error) Fail("cannot be resolved (" + error.message() + ")");
    // Compares part by part, so the base must be a full prefix. With base /data/content, the path
    // /data/content2/a differs at the last base part and is refused, where a plain text prefix
    // would match.
    const auto [baseEnd, resolvedEnd] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    if (baseEnd != base.end()) Fail(outside);
    return full.string();
}

glm::vec3 DataNode::Vec3() const {
    if (!value_->is_array() || value_->size() != 3) Fail("must be a list of three numbers [x, y, z]");
    glm::vec3 v;
    // Each number is read through a node of its own, so a bad y in "spawn" is reported as
    // "spawn.1".
    for (int i = 0; i < 3; ++i) v[i] = DataNode((*value_)[static_cast<size_t>(i)], file_, path_ + "." + std::to_string(i)).Float();
    return v;
}

std::vector<DataNode> DataNode::Array(size_t maxItems) const {
    if (!value_->is_array()) Fail("must be a list (found " + TypeName(*value_) + ")");
    // Checked before the nodes are built, because each one carries its own copy of the file name
    // and path.
    if (value_->size() > maxItems)
        Fail("must have at most " + std::to_string(maxItems) + " items (found " + std::to_string(value_->size()) + ")");
    std::vector<DataNode> items;
    for (size_t i = 0; i < value_->size(); ++i) items.emplace_back((*value_)[i], file_, path_ + "." + std::to_string(i));
    return items;
}

DataFile::DataFile(const std::string& path) : path_(path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) throw DataError(path + ": cannot be read (there is no such file)");
    // A folder reads as nothing, and a device or a pipe may never end.
    if (!fs::is_regular_file(status)) throw DataError(path + ": cannot be read (it is not a plain file)");
    const uintmax_t size = fs::file_size(path, error);
    if (error) throw DataError(path + ": cannot be read (" + error.message() + ")");
    // Refused before the buffer of that size is allocated.
    if (size > kMaxBytes)
        throw DataError(path + ": is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MB (" +
                        std::to_string(size) + " bytes)");
    std::string text(static_cast<size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    // Reading fewer bytes than the size taken above, as when the file shrinks in between, counts
    // as a failure.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size())))
        throw DataError(path + ": cannot be read");
    // Gives a file of no bytes or only white space a plainer message than the parser would.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) throw DataError(path + ": is empty");
    try {
        // The callback sees the depth while parsing, so a throw here stops the work early;
        // returning true keeps the value.
        json_ = nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > kMaxDepth) throw TooDeep{};
            return true;
        });
    } catch (const TooDeep&) {
        throw DataError(path + ": nests lists and objects more than " + std::to_string(kMaxDepth) + " deep");
    } catch (const nlohmann::json::parse_error& e) {
        // parse_error derives from the general exception below, so it has to be caught first; only
        // it carries a byte offset.
        throw DataError(path + ": not valid JSON (" + Where(text, e.byte) + ": " + ParserReason(e.what()) + ")");
    } catch (const nlohmann::json::exception& e) {
        // Other refusals of the parser, such as a number too large for any number type (1e400).
        throw DataError(path + ": not valid JSON (" + ParserReason(e.what()) + ")");
    }
}
