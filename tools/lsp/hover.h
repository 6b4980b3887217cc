// Hover: what the field under the cursor is. On a keyword, the keywords it
// is read as, each with its values; on a value, which value it is of its
// keyword; on a line the last check read, the values read and what the
// line wrote into the compiled route and station table. The result says
// what to tell, not how: feature_words puts it into words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/lsp/line_reading.h"
#include "tools/lsp/source_code.h"
#include "tools/lsp/source_document.h"
#include "tools/readback/author_units.h"
#include "tools/readback/route_features.h"

namespace scenario::lsp {

// A route cell as the compile left it.
struct CompiledCell {
  size_t cell = 0;
  int64_t from_metres = 0;                // where the cell begins
  uint8_t kind = 0;                       // its tipo_cella
  std::vector<tool::AuthorValue> values;  // what it holds, as the sources give it
  int speed_kmh = 0;
  int gradient_per_mille = 0;
  int adhesion = 0;
  bool changed = false;  // a later line or the compile's rules changed it
};

// A record of the station table as the compile left it.
struct CompiledRecord {
  size_t record = 0;
  tool::RecordRole role = tool::RecordRole::Unused;
  std::vector<tool::AuthorValue> values;
  bool changed = false;  // a later line changed it
};

// What a line wrote, as the compile left it.
struct CompiledWrites {
  // The route cells it wrote and the cells of its approach marks, in order,
  // at most kMostShownCells of them; `cells_more` tells how many more.
  static constexpr size_t kMostShownCells = 12;
  std::vector<CompiledCell> cells;
  size_t cells_more = 0;
  // Cells near the line's items that the compile's rules placed or changed.
  std::vector<CompiledCell> placed_near;
  std::vector<CompiledRecord> records;
};

struct HoverInfo {
  TextRange range;      // the field under the cursor
  std::string written;  // the line's keyword field as written (UTF-8)
  // The keywords the field is read as, at least one; the first is the one
  // whose value a value's hover tells.
  std::vector<KeywordReading> keywords;
  // Whether the compile read the line: then the keywords carry the values
  // it read, and `writes` what the line wrote.
  bool compiled = false;
  std::optional<size_t> value;  // the value under the cursor; none: the keyword
  CompiledWrites writes;
};

// The hover at `position`; nothing off a keyword or a value. `compiled`,
// when given, is the last check's, whose account of the line is taken
// where it is of the line as it stands.
std::optional<HoverInfo> HoverInfoAt(const SourceDocument& document, TextPosition position,
                                     const CompiledCells* compiled);

// What the line of `account` wrote, in the cells and records of `compiled`.
CompiledWrites WritesOf(const tool::LineAccount& account, const CompiledCells& compiled);

}  // namespace scenario::lsp
