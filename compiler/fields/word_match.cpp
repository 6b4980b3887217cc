#include "compiler/fields/word_match.h"

#include <algorithm>
#include <vector>

namespace scenario {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = Lower(c);
  return lower;
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool IsNumber(std::string_view field) {
  field = Trimmed(field);
  if (!field.empty() && (field[0] == '+' || field[0] == '-')) field.remove_prefix(1);
  return !field.empty() && std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsOneOf(std::span<const char* const> words, std::string_view word) {
  return std::any_of(words.begin(), words.end(), [&](const char* known) { return word == known; });
}

std::string ClosestKeyword(std::string_view field, std::span<const char* const> keywords) {
  const std::string lower = LowerCase(Trimmed(field));
  std::string best;
  size_t best_distance = 0;
  for (const char* keyword : keywords) {
    const std::string_view candidate(keyword);
    // Close enough to be a slip of the keyboard: at most two edits, and
    // fewer than a third of the keyword's letters. Lengths further apart
    // than two take more edits than that, and a long field is not compared
    // letter by letter with every keyword.
    const size_t longer = std::max(lower.size(), candidate.size());
    const size_t shorter = std::min(lower.size(), candidate.size());
    if (longer - shorter > 2) continue;
    const size_t distance = EditDistance(lower, candidate);
    if (distance > 2 || distance * 3 >= candidate.size()) continue;
    if (best.empty() || distance < best_distance) {
      best = keyword;
      best_distance = distance;
    }
  }
  return best;
}

std::string HeaderName(std::string_view field) {
  field = Trimmed(field);
  const size_t open = field.find('[');
  const size_t close = field.find(']');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
  return LowerCase(Trimmed(field.substr(open + 1, close - open - 1)));
}

}  // namespace scenario
