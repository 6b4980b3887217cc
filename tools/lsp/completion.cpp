#include "tools/lsp/completion.h"

#include "tools/lsp/line_reading.h"

namespace scenario::lsp {

namespace {

// The header of the section that line `line` lies in, lower case; empty
// above the first.
std::string SectionAt(const SourceDocument& document, int line) {
  for (int above = line - 1; above >= 0; --above) {
    const LineFields fields = ReadLineFields(document.lines.Line(document.text, above), document.file);
    if (!fields.header.empty()) return fields.header;
  }
  return "";
}

}  // namespace

std::vector<CompletionOffer> CompletionOffersAt(const SourceDocument& document, TextPosition position) {
  std::vector<CompletionOffer> offers;
  const std::optional<LineAtCursor> at = LineAt(document, position);
  if (!at) return offers;
  if (at->value >= 0) {
    // After a keyword: the next value. A line being written has not been
    // compiled as it stands: the table reads it.
    const KeywordSpec* spec = TableReading(at->fields).spec();
    if (spec == nullptr) return offers;
    const size_t k = static_cast<size_t>(at->value);
    if (k >= spec->values.size()) return offers;
    CompletionOffer value;
    value.kind = CompletionKind::Value;
    value.spec = spec;
    value.written = at->fields.keyword_text;
    value.value = k;
    offers.push_back(std::move(value));
    return offers;
  }
  const std::span<const char* const> headers = SectionHeaders(document.file);
  for (const char* header : headers) offers.push_back({CompletionKind::Section, header, nullptr, "", "", 0});
  // Nothing is written above the first header, nor below the last, which
  // ends the file.
  const std::string section = SectionAt(document, position.line);
  if (section.empty() || section == headers.back()) return offers;
  for (const KeywordSpec* spec : AllKeywords()) {
    if (spec->file != document.file || section != spec->section) continue;
    offers.push_back({CompletionKind::Keyword, "", spec, KeywordMeaning(*spec, spec->keyword), "", 0});
  }
  return offers;
}

}  // namespace scenario::lsp
