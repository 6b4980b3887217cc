// Go-to: the lines of the other source that go with a line. From an item
// of the train service, the lines of the line description that built its
// cell (gradient, curve, board, indicator, mountain); from such a line of
// the line description, the items of the train service it reaches. Each
// line is read as the last check read it or, where the reading never came
// to it, as the keyword table reads its text.
#pragma once

#include <string>
#include <vector>

#include "compiler/fields/keyword_table.h"
#include "tools/authoring/line_account.h"
#include "tools/lsp/source_code.h"
#include "tools/lsp/source_document.h"

namespace scenario::lsp {

// One source of a pair as the editor or the disk holds it, and the accounts
// of its lines that the last check gave (none before a check).
struct PairSource {
  std::string path;
  const SourceDocument& document;
  const std::vector<tool::LineAccount>& accounts;
};

// A line that goes with the one asked about.
struct GoToPlace {
  std::string path;
  int line = 0;     // 0-based
  TextRange range;  // the whole line
};

// The places that go with line `line` (0-based) of the source `from`, in
// the order of the other source.
std::vector<GoToPlace> GoToPlaces(const PairSource& line_description, const PairSource& train_service, SourceFile from,
                                  int line);

}  // namespace scenario::lsp
