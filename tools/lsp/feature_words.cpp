#include "tools/lsp/feature_words.h"

#include <cstdio>

#include "tools/readback/author_units.h"
#include "tools/readback/route_features.h"

namespace scenario::lsp {

namespace {

std::string FileTitle(SourceFile file) {
  return file == SourceFile::LineDescription ? "line description" : "train service";
}

// The keyword `written` (as the line has it, or as the table names it) and
// what the readers make of it: "**curvad4** — a right curve of class 4".
std::string KeywordHeading(std::string_view written, const std::string& meaning) {
  std::string heading = "**" + std::string(written) + "**";
  if (!meaning.empty()) heading += " — " + meaning;
  return heading;
}

// A value as the reader read it: a text in quotes, a number as it is.
std::string ReadText(const LineValue& value) { return value.is_text ? "\"" + value.text + "\"" : value.text; }

// A keyword's entry: what the line does, and its values; with `read`, the
// values the compile read for the line.
std::string KeywordWords(const KeywordSpec& spec, std::string_view written, const std::string& meaning,
                         const KeywordReading* read) {
  std::string text = KeywordHeading(written, meaning) + " — " + FileTitle(spec.file) + ", under `[" + spec.section +
                     "]`\n\n" + spec.summary + "\n\n";
  text += read ? "| # | Value | Read | Unit | Range | Stored as |\n|---|---|---|---|---|---|\n"
               : "| # | Value | Unit | Range | Stored as |\n|---|---|---|---|---|\n";
  for (size_t k = 0; k < spec.values.size(); ++k) {
    const ValueSpec& value = spec.values[k];
    text += "| " + std::to_string(k + 1) + " | " + value.name + " | ";
    if (read) {
      const LineValue* given = read->ValueAt(k);
      text += (given ? ReadText(*given) : "—") + " | ";
    }
    text += std::string(value.unit) + " | " + value.range + " | " + value.stored + " |\n";
  }
  return text;
}

// One value of a keyword: its name, unit and range, where it is stored,
// and with `read`, the value the compile read.
std::string ValueWords(const KeywordSpec& spec, size_t k, std::string_view written, const std::string& meaning,
                       const LineValue* read) {
  const ValueSpec& value = spec.values[k];
  std::string text = "**" + std::string(value.name) + "** — value " + std::to_string(k + 1) + " of " +
                     std::to_string(spec.values.size()) + " of `" + std::string(written) + "`";
  if (!meaning.empty()) text += " (" + meaning + ")";
  if (*value.unit) text += ", in " + std::string(value.unit);
  if (read) text += "\n\nRead: " + ReadText(*read);
  text += "\n\nRange: " + std::string(value.range) + " (read as " + SizeText(value.type) + ")";
  if (*value.stored) text += "\n\nStored: " + std::string(value.stored);
  return text;
}

std::string Joined(const std::vector<tool::AuthorValue>& values) {
  std::string text;
  for (const tool::AuthorValue& value : values) text += (text.empty() ? "" : ", ") + tool::AuthorText(value);
  return text;
}

std::string CellLine(const CompiledCell& cell) {
  std::string text = "- cell " + std::to_string(cell.cell) + " (from " + std::to_string(cell.from_metres) +
                     " m): " + tool::CellKindName(cell.kind);
  const std::string values = Joined(cell.values);
  if (!values.empty()) text += " — " + values;
  text += "; speed " + std::to_string(cell.speed_kmh) + " km/h, gradient " + std::to_string(cell.gradient_per_mille) +
          " ‰, adhesion " + std::to_string(cell.adhesion);
  if (cell.changed) text += " (changed after this line)";
  return text + "\n";
}

// What the line wrote, as the compile left it.
std::string CompiledWords(const CompiledWrites& writes) {
  std::string text;
  for (const CompiledCell& cell : writes.cells) text += CellLine(cell);
  if (writes.cells_more > 0) text += "- and " + std::to_string(writes.cells_more) + " cells more\n";
  std::string near;
  for (const CompiledCell& cell : writes.placed_near) near += CellLine(cell);
  if (!near.empty()) text += "\nPlaced near it by the compile's rules:\n\n" + near;
  for (const CompiledRecord& record : writes.records) {
    const std::string values = Joined(record.values);
    text += "- record " + std::to_string(record.record) + " (" + tool::RoleName(record.role) + ")" +
            (values.empty() ? "" : ": " + values) + (record.changed ? " (changed after this line)" : "") + "\n";
  }
  if (text.empty()) return "";
  return "\n\n**Compiled** (as the compile left it):\n\n" + text;
}

// The line a keyword offered writes, with a placeholder for each value; a
// curve offers its side and class to choose.
std::string Snippet(const KeywordSpec& spec) {
  std::string snippet = spec.keyword;
  if (&spec == &keyword::kCurva) snippet = "curva${1|s,d|}${2|1,2,3,4,5,6|}";
  const int first = &spec == &keyword::kCurva ? 3 : 1;
  for (size_t k = 0; k < spec.values.size(); ++k)
    snippet += ", ${" + std::to_string(first + static_cast<int>(k)) + ":" + spec.values[k].placeholder + "}";
  return snippet;
}

Symbol SymbolWords(const OutlineEntry& entry) {
  if (entry.kind == SymbolKind::Section) {
    Symbol section{"[" + entry.header + "]", "", SymbolKind::Section, entry.range, entry.selection, {}};
    for (const OutlineEntry& item : entry.items) section.children.push_back(SymbolWords(item));
    return section;
  }
  const KeywordSpec& spec = *entry.spec;
  Symbol symbol{entry.written, entry.meaning, entry.kind, entry.range, entry.selection, {}};
  // Only an item that stands at a place is named by its metres; a setting
  // of the whole scenario shows its values instead.
  if (entry.metres) symbol.name += " at " + std::to_string(*entry.metres) + " m";
  if (spec.first == FirstValue::Setting) {
    std::string values;
    for (const std::string& value : entry.values) values += (values.empty() ? "" : ", ") + value;
    symbol.detail = entry.meaning.empty() ? values : values.empty() ? entry.meaning : entry.meaning + ": " + values;
  } else if (entry.kind == SymbolKind::Station) {
    // A station is named by its name, its last value, once it has them all.
    if (entry.values.size() == spec.values.size()) symbol.name = entry.values.back();
    char km[32];
    std::snprintf(km, sizeof km, "km %.3f", static_cast<double>(entry.metres.value_or(0)) / 1000.0);
    symbol.detail = km;
  } else if (entry.kind == SymbolKind::Slowdown) {
    if (entry.values.size() > 1) symbol.detail = entry.values[1] + " km/h";
  } else if (&spec == &keyword::kCartelloIndicatore) {
    // A board's caption.
    if (entry.values.size() > 1) symbol.detail = entry.values[1];
  }
  return symbol;
}

}  // namespace

HoverText HoverWords(const HoverInfo& hover) {
  std::string markdown;
  const KeywordReading& first = hover.keywords.front();
  if (!hover.value) {
    for (const KeywordReading& read : hover.keywords) {
      if (!markdown.empty()) markdown += "\n\nThe same field is read again, as another keyword:\n\n";
      markdown += KeywordWords(*read.spec, hover.written, read.meaning, hover.compiled ? &read : nullptr);
    }
  } else {
    markdown = ValueWords(*first.spec, *hover.value, hover.written, first.meaning,
                          hover.compiled ? first.ValueAt(*hover.value) : nullptr);
  }
  if (hover.compiled) markdown += CompiledWords(hover.writes);
  return {markdown, hover.range};
}

Completion CompletionWords(const CompletionOffer& offer) {
  switch (offer.kind) {
    case CompletionKind::Section:
      return {"[" + offer.header + "]", CompletionKind::Section, "section header", "", "[" + offer.header + "]"};
    case CompletionKind::Keyword:
      return {offer.spec->keyword, CompletionKind::Keyword, offer.spec->summary,
              KeywordWords(*offer.spec, offer.spec->keyword, offer.meaning, nullptr), Snippet(*offer.spec)};
    case CompletionKind::Value:
      break;
  }
  const KeywordSpec& spec = *offer.spec;
  const ValueSpec& value = spec.values[offer.value];
  return {value.name, CompletionKind::Value,
          "value " + std::to_string(offer.value + 1) + " of " + std::to_string(spec.values.size()) + " of '" +
              offer.written + "'" + (*value.unit ? ", " + std::string(value.unit) : "") + ": " + value.range,
          *value.stored ? "Stored: " + std::string(value.stored) : "", "${1:" + std::string(value.placeholder) + "}"};
}

Signature SignatureWords(const SignatureInfo& info) {
  const KeywordSpec& spec = *info.spec;
  Signature signature;
  // The keyword as written, which may hold letters of more than one byte:
  // the places of the values are counted in UTF-16 units.
  signature.label = info.written;
  std::vector<std::pair<size_t, size_t>> bytes;
  for (const ValueSpec& value : spec.values) {
    signature.label += ", ";
    const size_t start = signature.label.size();
    signature.label += value.placeholder;
    bytes.emplace_back(start, signature.label.size());
  }
  const LineTable label_lines(signature.label);
  const auto units = [&](size_t byte) { return PositionOfLineByte(signature.label, label_lines, 0, byte).character; };
  for (const auto& [start, end] : bytes) signature.parameters.emplace_back(units(start), units(end));
  signature.documentation =
      info.meaning.empty() ? spec.summary : "The keyword reads as " + info.meaning + ". " + spec.summary;
  signature.active = info.active;
  return signature;
}

std::vector<Symbol> OutlineWords(const std::vector<OutlineEntry>& outline) {
  std::vector<Symbol> symbols;
  for (const OutlineEntry& entry : outline) symbols.push_back(SymbolWords(entry));
  return symbols;
}

}  // namespace scenario::lsp
