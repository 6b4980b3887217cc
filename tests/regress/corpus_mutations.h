// The scenarios of the regression net: made-up scenarios, the slips of the
// mistake generator, and changes of the net's own that take the readers
// down their failure paths: a line given again after a good one of its
// kind with a value that fails, values that break their limits, lines left
// out, doubled, swapped or cut, line ends of every kind, a source missing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace scenario::testing_support {

struct CorpusEntry {
  std::string kind;  // what was made, for the net's table
  bool with_plan = true;
  std::string nome_linea;
  std::string numero_treno;
  std::optional<std::string> line_description;  // nothing: no such file
  std::optional<std::string> train_service;
};

// Scenario `index` of the corpus: the same index always gives the same
// scenario.
CorpusEntry MakeCorpusEntry(uint64_t index);

}  // namespace scenario::testing_support
