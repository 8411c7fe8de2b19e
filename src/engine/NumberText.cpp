/*
 * Reads floating-point text through std::from_chars where the library offers it, and otherwise
 * through strtod behind checks that narrow it to the same format. Both ways parse into a local
 * value and assign the result only on success.
 */
#include "engine/NumberText.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

template <typename T>
bool Strtod(std::string_view text, T& out) {
    // strtod also skips leading spaces and reads '+' and hexadecimal, which from_chars does not.
    if (text.empty() || text[0] == ' ' || (text[0] >= '\t' && text[0] <= '\r') || text[0] == '+') return false;
    const std::string copy(text);  // strtod needs the terminating zero
    if (copy.find_first_of("xX") != std::string::npos) return false;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would refuse a
    // good number.
    errno = 0;
    char* end = nullptr;
    T value;
    // The range is that of T: 1e39 fits a double but is refused as a float.
    if constexpr (std::is_same_v<T, float>) {
        value = std::strtof(copy.c_str(), &end);
    } else {
        value = std::strtod(copy.c_str(), &end);
    }
    // Stopping short of the end, as in "1.5 " or "1.5abc", refuses the whole text.
    if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
    out = value;
    return true;
}

template <typename T>
bool Floating(std::string_view text, T& out) {
#if defined(__cpp_lib_to_chars)
    T value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
#else
    return Strtod(text, out);
#endif
}

}  // namespace

namespace NumberText {

bool Parse(std::string_view text, double& out) { return Floating(text, out); }
bool Parse(std::string_view text, float& out) { return Floating(text, out); }
bool ParseWithStrtod(std::string_view text, double& out) { return Strtod(text, out); }
bool ParseWithStrtod(std::string_view text, float& out) { return Strtod(text, out); }

}  // namespace NumberText
