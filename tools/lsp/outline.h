// The outline of a source: its sections, and under each the items and
// settings its lines give, each as the compile read it or, for a line the
// reading never came to, as the keyword table reads its text.
// feature_words names each entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/fields/keyword_table.h"
#include "tools/lsp/source_code.h"
#include "tools/lsp/source_document.h"

namespace scenario::lsp {

enum class SymbolKind { Section, Station, Signal, Slowdown, Curve, Board, Item };

struct OutlineEntry {
  SymbolKind kind = SymbolKind::Item;
  std::string header;                 // a section: its header's name, lower case, without brackets
  std::string written;                // an item: its keyword field as written (UTF-8)
  const KeywordSpec* spec = nullptr;  // an item: the keyword it is read as
  std::string meaning;                // what the field says beyond the keyword's name
  std::optional<int64_t> metres;      // only for an item that stands at a place
  std::vector<std::string> values;    // as read, or as written
  TextRange range;                    // a section runs to the end of its last item
  TextRange selection;                // the header's line, or the item's keyword field
  std::vector<OutlineEntry> items;    // a section's
};

// The outline; `compiled`, when given, is the last check's, whose account
// of each line is taken where it is of the line as it stands.
std::vector<OutlineEntry> OutlineOf(const SourceDocument& document, const CompiledCells* compiled = nullptr);

}  // namespace scenario::lsp
