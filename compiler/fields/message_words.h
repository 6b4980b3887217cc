// The small pieces every message of the readers is put together from: a
// text quoted as messages quote it, a distance in metres, a number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scenario {

// A text as a message quotes it, in single quotes; one longer than 40 bytes
// is cut there and ends with "...".
std::string Quoted(std::string_view text);
// "1250 m".
std::string Metres(int64_t metres);
// "line 12, column 5".
std::string LineColumn(int line, int column);
// A number in digits.
inline std::string N(int64_t value) { return std::to_string(value); }

}  // namespace scenario
