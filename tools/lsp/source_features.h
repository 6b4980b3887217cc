// The editor's help on one document, as the client is sent it: each
// feature's result (hover.h, completion.h, signature_help.h, outline.h) put
// into the words of feature_words.h, for callers that hold a document
// rather than a server's open files. No JSON here.
#pragma once

#include <optional>
#include <vector>

#include "tools/lsp/feature_words.h"
#include "tools/lsp/line_reading.h"
#include "tools/lsp/source_code.h"
#include "tools/lsp/source_document.h"

namespace scenario::lsp {

std::optional<HoverText> HoverAt(const SourceDocument& document, TextPosition position, const CompiledCells* compiled);
std::vector<Completion> CompletionsAt(const SourceDocument& document, TextPosition position);
std::optional<Signature> SignatureAt(const SourceDocument& document, TextPosition position);
// The outline; `compiled`, when given, names each line as the compile read
// it, and the text stands in for lines the reading never came to.
std::vector<Symbol> SymbolsOf(const SourceDocument& document, const CompiledCells* compiled = nullptr);

}  // namespace scenario::lsp
