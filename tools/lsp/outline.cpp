#include "tools/lsp/outline.h"

#include "tools/lsp/line_reading.h"

namespace scenario::lsp {

namespace {

SymbolKind KindOf(const KeywordSpec* spec) {
  if (spec->first == FirstValue::Setting) return SymbolKind::Item;
  if (spec == &keyword::kStazione) return SymbolKind::Station;
  if (spec == &keyword::kSegnale) return SymbolKind::Signal;
  if (spec == &keyword::kRallentamento) return SymbolKind::Slowdown;
  if (spec == &keyword::kCurva) return SymbolKind::Curve;
  if (spec == &keyword::kCartelloIndicatore || spec == &keyword::kIndicatoriVmax) return SymbolKind::Board;
  return SymbolKind::Item;
}

}  // namespace

std::vector<OutlineEntry> OutlineOf(const SourceDocument& document, const CompiledCells* compiled) {
  std::vector<OutlineEntry> entries;
  for (int line = 0; line < document.lines.line_count(); ++line) {
    DocumentLine read = ReadDocumentLine(document, line, compiled ? &compiled->lines : nullptr);
    const TextRange whole = WholeLineRange(document, line);
    if (!read.fields.header.empty()) {
      OutlineEntry section;
      section.kind = SymbolKind::Section;
      section.header = read.fields.header;
      section.range = section.selection = whole;
      entries.push_back(std::move(section));
      continue;
    }
    const KeywordSpec* spec = read.reading.spec();
    if (spec == nullptr) continue;
    KeywordReading& keyword = read.reading.keywords.front();
    OutlineEntry item;
    item.kind = KindOf(spec);
    item.written = read.fields.keyword_text;
    item.spec = spec;
    item.meaning = std::move(keyword.meaning);
    item.metres = read.reading.metres;
    for (LineValue& value : keyword.values) item.values.push_back(std::move(value.text));
    item.range = whole;
    item.selection = FieldRange(document, line, read.fields.keyword);
    if (entries.empty() || entries.back().kind != SymbolKind::Section) {
      entries.push_back(std::move(item));
    } else {
      entries.back().range.end = whole.end;
      entries.back().items.push_back(std::move(item));
    }
  }
  return entries;
}

}  // namespace scenario::lsp
