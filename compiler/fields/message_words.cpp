#include "compiler/fields/message_words.h"

namespace scenario {

namespace {
// A text quoted in a message is cut to so many bytes.
constexpr size_t kMostQuoted = 40;
}  // namespace

std::string Quoted(std::string_view text) {
  if (text.size() <= kMostQuoted) return "'" + std::string(text) + "'";
  return "'" + std::string(text.substr(0, kMostQuoted)) + "...'";
}

std::string Metres(int64_t metres) { return std::to_string(metres) + " m"; }

std::string LineColumn(int line, int column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace scenario
