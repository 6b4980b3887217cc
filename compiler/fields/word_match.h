// How the warnings compare what an author wrote with the words of the
// sources: letter case, blanks around a field, a slip of the keyboard.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace scenario {

// The letters A to Z made lower case; other bytes as they are.
std::string LowerCase(std::string_view text);
// Without the blanks and tabs around it.
std::string_view Trimmed(std::string_view text);
// The fewest letters put in, left out or changed that make `a` into `b`.
size_t EditDistance(std::string_view a, std::string_view b);
// Digits alone, a sign before them allowed, blanks around them too.
bool IsNumber(std::string_view field);
// Whether `word` is one of `words`, letter for letter.
bool IsOneOf(std::span<const char* const> words, std::string_view word);

// The keyword of `keywords` closest to `field` (letter case ignored), when
// one is close enough to be the one meant; empty otherwise.
std::string ClosestKeyword(std::string_view field, std::span<const char* const> keywords);

// The name inside a bracketed header field, lower case; empty when the field
// is no header.
std::string HeaderName(std::string_view field);

}  // namespace scenario
