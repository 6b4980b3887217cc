#include "tools/lsp/source_features.h"

namespace scenario::lsp {

std::optional<HoverText> HoverAt(const SourceDocument& document, TextPosition position, const CompiledCells* compiled) {
  const std::optional<HoverInfo> hover = HoverInfoAt(document, position, compiled);
  if (!hover) return std::nullopt;
  return HoverWords(*hover);
}

std::vector<Completion> CompletionsAt(const SourceDocument& document, TextPosition position) {
  std::vector<Completion> completions;
  for (const CompletionOffer& offer : CompletionOffersAt(document, position))
    completions.push_back(CompletionWords(offer));
  return completions;
}

std::optional<Signature> SignatureAt(const SourceDocument& document, TextPosition position) {
  const std::optional<SignatureInfo> signature = SignatureInfoAt(document, position);
  if (!signature) return std::nullopt;
  return SignatureWords(*signature);
}

std::vector<Symbol> SymbolsOf(const SourceDocument& document, const CompiledCells* compiled) {
  return OutlineWords(OutlineOf(document, compiled));
}

}  // namespace scenario::lsp
