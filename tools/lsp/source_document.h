// A source as the editor holds it, and what the last check compiled of it:
// what every feature of the editor's help works on. No JSON here.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "compiler/fields/keyword_table.h"
#include "model/scenario_model.h"
#include "tools/authoring/line_account.h"
#include "tools/lsp/source_code.h"

namespace scenario::lsp {

// A source as the editor holds it.
struct SourceDocument {
  SourceDocument(SourceFile file, std::string text) : file(file), text(std::move(text)), lines(this->text) {}
  SourceFile file;
  std::string text;  // UTF-8
  LineTable lines;
};

// What the last check compiled: the route cells, the station table and
// the account of each line of the document that the reading came to.
struct CompiledCells {
  std::vector<rec_cella> percorso;
  std::array<rec_stazione, kNumeroStazioni> stazioni{};
  std::vector<tool::LineAccount> lines;
  // The same of the other source of the pair.
  std::vector<tool::LineAccount> partner_lines;
};

}  // namespace scenario::lsp
