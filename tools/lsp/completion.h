// Completion: what may be written at the cursor. On a keyword field, the
// section headers of the file and the keywords of the section the line lies
// in; after a keyword, the value that comes next. The result says what to
// offer; feature_words gives each offer its label, details and snippet.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "compiler/fields/keyword_table.h"
#include "tools/lsp/source_code.h"
#include "tools/lsp/source_document.h"

namespace scenario::lsp {

enum class CompletionKind { Keyword, Section, Value };

struct CompletionOffer {
  CompletionKind kind = CompletionKind::Keyword;
  std::string header;                 // a section header, without brackets
  const KeywordSpec* spec = nullptr;  // the keyword offered, or the keyword whose value comes next
  std::string meaning;                // a keyword offered: what its name reads as
  std::string written;                // a value: the line's keyword field as written
  size_t value = 0;                   // a value: which of its keyword's
};

std::vector<CompletionOffer> CompletionOffersAt(const SourceDocument& document, TextPosition position);

}  // namespace scenario::lsp
