// The words of the editor's help: each feature's result (hover.h,
// completion.h, signature_help.h, outline.h) as the client is sent it,
// markdown and labels, made here and nowhere else. The protocol side of the
// features: the glue turns these into the protocol's messages.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/lsp/completion.h"
#include "tools/lsp/hover.h"
#include "tools/lsp/outline.h"
#include "tools/lsp/signature_help.h"
#include "tools/lsp/source_code.h"

namespace scenario::lsp {

struct HoverText {
  std::string markdown;
  TextRange range;
};

struct Completion {
  std::string label;
  CompletionKind kind = CompletionKind::Keyword;
  std::string detail;
  std::string documentation;
  std::string insert;  // a snippet: ${1:name} placeholders
};

struct Signature {
  std::string label;
  // Each value's place in the label, in UTF-16 units: [start, end).
  std::vector<std::pair<int, int>> parameters;
  std::string documentation;
  int active = 0;
};

struct Symbol {
  std::string name;
  std::string detail;
  SymbolKind kind = SymbolKind::Item;
  TextRange range;
  TextRange selection;
  std::vector<Symbol> children;
};

HoverText HoverWords(const HoverInfo& hover);
Completion CompletionWords(const CompletionOffer& offer);
Signature SignatureWords(const SignatureInfo& signature);
std::vector<Symbol> OutlineWords(const std::vector<OutlineEntry>& outline);

}  // namespace scenario::lsp
