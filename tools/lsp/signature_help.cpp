#include "tools/lsp/signature_help.h"

#include <algorithm>

#include "tools/lsp/line_reading.h"

namespace scenario::lsp {

std::optional<SignatureInfo> SignatureInfoAt(const SourceDocument& document, TextPosition position) {
  const std::optional<LineAtCursor> at = LineAt(document, position);
  if (!at || at->value < 0) return std::nullopt;
  // A line being written has not been compiled as it stands: the table
  // reads it.
  LineReading reading = TableReading(at->fields);
  const KeywordSpec* spec = reading.spec();
  if (spec == nullptr) return std::nullopt;
  SignatureInfo signature;
  signature.written = at->fields.keyword_text;
  signature.spec = spec;
  signature.meaning = std::move(reading.keywords.front().meaning);
  signature.active = std::min(at->value, static_cast<int>(spec->values.size()) - 1);
  return signature;
}

}  // namespace scenario::lsp
