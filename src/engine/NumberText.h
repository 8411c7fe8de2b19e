// Numbers read from text (command lines, script lines): the whole text, in the C locale's
// format, no leading spaces or '+', as std::from_chars reads them. A text that is refused
// leaves the number as it was.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace NumberText {

// A floating-point number; false when the text is not one or is out of range.
bool Parse(std::string_view text, double& out);
bool Parse(std::string_view text, float& out);

// A whole number; false when the text is not one or does not fit.
template <typename T>
    requires std::is_integral_v<T>
bool Parse(std::string_view text, T& out) {
    T value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

// What Parse uses where the C++ library has no floating-point from_chars (the browser build's):
// strtod, held to the same format. On every platform, so that tests compare the two.
bool ParseWithStrtod(std::string_view text, double& out);
bool ParseWithStrtod(std::string_view text, float& out);

}  // namespace NumberText
