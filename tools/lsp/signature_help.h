// Signature help: the values the keyword of the line under the cursor
// reads, and the one the cursor is at. feature_words writes the label and
// marks each value's place in it.
#pragma once

#include <optional>
#include <string>

#include "compiler/fields/keyword_table.h"
#include "tools/lsp/source_code.h"
#include "tools/lsp/source_document.h"

namespace scenario::lsp {

struct SignatureInfo {
  std::string written;                // the line's keyword field as written (UTF-8)
  const KeywordSpec* spec = nullptr;  // the keyword it is read as
  std::string meaning;                // what the field says beyond the keyword's name
  int active = 0;                     // the value under the cursor
};

// Nothing on a keyword field, or on a line that no keyword begins.
std::optional<SignatureInfo> SignatureInfoAt(const SourceDocument& document, TextPosition position);

}  // namespace scenario::lsp
