#include "tools/lsp/hover.h"

#include <algorithm>

namespace scenario::lsp {

namespace {

bool Has(const std::vector<size_t>& list, size_t k) { return std::find(list.begin(), list.end(), k) != list.end(); }

CompiledCell CellOf(size_t cell, const rec_cella& content, bool changed) {
  CompiledCell compiled;
  compiled.cell = cell;
  compiled.from_metres = 50 * (static_cast<int64_t>(cell) - 1);
  compiled.kind = content.tipo_cella;
  compiled.values = tool::CellInSources(static_cast<int64_t>(cell), content);
  compiled.speed_kmh = tool::SpeedKmh(content.velocita_limite);
  compiled.gradient_per_mille = tool::GradientPerMille(content.pendenza);
  compiled.adhesion = content.aderenza;
  compiled.changed = changed;
  return compiled;
}

}  // namespace

CompiledWrites WritesOf(const tool::LineAccount& account, const CompiledCells& compiled) {
  CompiledWrites writes;
  std::vector<size_t> cells = account.cells;
  for (size_t k : account.marks)
    if (!Has(cells, k)) cells.push_back(k);
  std::sort(cells.begin(), cells.end());
  for (size_t k : cells) {
    if (k >= compiled.percorso.size()) continue;
    if (writes.cells.size() == CompiledWrites::kMostShownCells) {
      writes.cells_more = cells.size() - CompiledWrites::kMostShownCells;
      break;
    }
    writes.cells.push_back(
        CellOf(k, compiled.percorso[k], Has(account.cells_changed, k) || Has(account.marks_changed, k)));
  }
  for (size_t k : account.rules_near)
    if (k < compiled.percorso.size()) writes.placed_near.push_back(CellOf(k, compiled.percorso[k], false));
  const std::vector<tool::RecordRole> roles =
      tool::RecordRoles(std::vector<rec_stazione>(compiled.stazioni.begin(), compiled.stazioni.end()));
  for (size_t i : account.records) {
    if (i >= compiled.stazioni.size()) continue;
    writes.records.push_back(
        {i, roles[i], tool::RecordInSources(roles[i], compiled.stazioni[i]), Has(account.records_changed, i)});
  }
  return writes;
}

std::optional<HoverInfo> HoverInfoAt(const SourceDocument& document, TextPosition position,
                                     const CompiledCells* compiled) {
  const std::optional<LineAtCursor> at = LineAt(document, position);
  if (!at) return std::nullopt;
  const LineFields& fields = at->fields;
  const tool::LineAccount* account =
      compiled == nullptr ? nullptr : CurrentAccount(compiled->lines, position.line, fields.keyword_text);
  LineReading reading = ReadingOf(fields, account);
  // A field the compile read as no keyword is still told by the entry the
  // table takes it for.
  if (reading.keywords.empty()) reading = TableReading(fields);
  const KeywordSpec* spec = reading.spec();
  if (spec == nullptr) return std::nullopt;

  HoverInfo hover;
  hover.written = fields.keyword_text;
  if (at->value < 0) {
    if (at->offset < fields.keyword.start) return std::nullopt;
    hover.range = FieldRange(document, position.line, fields.keyword);
  } else {
    const size_t k = static_cast<size_t>(at->value);
    if (k >= fields.values.size() || k >= spec->values.size() || at->offset < fields.values[k].start)
      return std::nullopt;
    hover.value = k;
    hover.range = FieldRange(document, position.line, fields.values[k]);
  }
  hover.compiled = reading.compiled();
  if (hover.compiled) hover.writes = WritesOf(*reading.account, *compiled);
  hover.keywords = std::move(reading.keywords);
  return hover;
}

}  // namespace scenario::lsp
